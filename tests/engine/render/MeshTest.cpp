/*
 * Checks generated geometry: triangle winding against normals, merging of meshes with their
 * colours, and meshes built on demand. A shared helper walks the index list and compares the
 * geometric front of the triangles with their stored normals; it is applied to the plain builders
 * and again to a merged mesh. The lazy mesh test counts calls of its builder to show when the work
 * happens.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/LazyMesh.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Every triangle's front side, cross(b - a, c - a), agrees with its vertex normals.
void expectConsistent(const Mesh& m)
{
    // A failed ASSERT leaves just this helper; the calling test goes on with its next case.
    ASSERT_EQ(m.positions.size(), m.normals.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_FALSE(m.indices.empty());
    int degenerate = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        // Must come before the positions are read, as a bad index would read past the array.
        ASSERT_LT(std::max({a, b, c}), m.positions.size());
        glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // A triangle without area has no front side, and normalizing its zero cross product would
        // give NaN.
        if (glm::length(face) < 1e-9f) {
            ++degenerate;
            continue;
        }
        glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // A dot product of 0.2 allows about 78 degrees between face and averaged normal: enough
        // for coarse curved shapes, while a reversed triangle gives a negative value.
        ASSERT_GT(glm::dot(glm::normalize(face), glm::normalize(n)), 0.2f) << "triangle " << i / 3;
    }
    // Bounds the skipped triangles so that a collapsed mesh cannot pass. A quad (2 triangles) may
    // have none, a box (12) at most 3.
    EXPECT_LT(degenerate, static_cast<int>(m.triangleCount()) / 4 + 1);
    for (const auto& n : m.normals)
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

}  // namespace

TEST(Mesh, BuildersWindFrontSidesAlongTheirNormals)
{
    struct Case {
        const char* name;
        Mesh mesh;
    };
    const Case cases[] = {
        {"box", Mesh::box({1, 2, 3})},
        {"cylinder", Mesh::cylinder(0.5f, 2.0f, 12)},
        {"frustum", Mesh::cylinder(0.5f, 0.2f, 1.0f, 9)},
        {"cone", Mesh::cone(0.5f, 1.0f, 10)},
        {"ellipsoid", Mesh::ellipsoid({1, 0.5f, 2}, 12, 8)},
        {"disc", Mesh::disc(1.0f, 16)},
        {"plane", Mesh::plane(4, 2, 3, 5)},
        {"quad", Mesh::quad(2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectConsistent(c.mesh);
    }
    // The documented facing of the flat builders.
    EXPECT_EQ(Mesh::plane(1, 1).normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(Mesh::disc(1).normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(Mesh::quad(1, 1).normals[0], glm::vec3(0, 0, -1));
}

TEST(Mesh, AppendMovesShapesAndKeepsWindingUnderMirroring)
{
    Mesh m = Mesh::box({1, 1, 1});
    // A turn of +90 degrees about z takes +y to -x, so the tip at height 1 ends at 5 - 1 = 4.
    m.append(Mesh::cone(0.2f, 1.0f), {5, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // Stretched and mirrored in x.
    m.append(Mesh::ellipsoid({1, 1, 1}, 8, 6), glm::scale(glm::mat4(1.0f), glm::vec3(-2, 1, 0.5f)));
    expectConsistent(m);
    Bounds b = m.bounds();
    EXPECT_NEAR(b.max.x, 5.0f, 1e-4f);  // the cone's base; its tip turns to x = 4
    EXPECT_NEAR(b.min.x, -2.0f, 1e-4f);
}

TEST(Mesh, ColoursStayInStepWhenMerging)
{
    Mesh plain = Mesh::box({1, 1, 1});
    Mesh tinted = Mesh::box({1, 1, 1});
    tinted.tint({1, 0, 0, 1});
    Mesh m = plain;
    m.append(tinted, glm::mat4(1.0f));
    ASSERT_EQ(m.colors.size(), m.positions.size());
    // The box that came first was never tinted, so its vertices must be filled in as white when
    // coloured ones join.
    EXPECT_EQ(m.colors.front(), glm::vec4(1.0f));
    EXPECT_EQ(m.colors.back(), glm::vec4(1, 0, 0, 1));
    m.append(plain, glm::mat4(1.0f));
    // The reverse case: appending an uncoloured mesh must extend the colour list too.
    EXPECT_EQ(m.colors.size(), m.positions.size());

    // Into an empty mesh: the tint comes along.
    Mesh fresh;
    fresh.append(tinted, glm::mat4(1.0f));
    ASSERT_EQ(fresh.colors.size(), fresh.positions.size());
    EXPECT_EQ(fresh.colors.front(), glm::vec4(1, 0, 0, 1));
}

TEST(LazyMesh, BuildsOnTheFirstReadOnly)
{
    int builds = 0;
    // The builder holds a reference to the counter, which therefore has to outlive the lazy mesh.
    LazyMesh lazy = LazyMesh::deferred([&builds] {
        ++builds;
        return Mesh::box(glm::vec3(1.0f));
    });
    // Testing for a mesh must not trigger the build; a pending builder already counts as present.
    EXPECT_TRUE(lazy);
    EXPECT_FALSE(lazy.built());
    EXPECT_EQ(builds, 0);
    // The first access through the arrow runs the builder: six faces of two triangles.
    EXPECT_EQ(lazy->triangleCount(), 12u);
    const std::shared_ptr<const Mesh>& first = lazy;
    EXPECT_EQ(first.get(), lazy.get().get());
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(lazy.built());

    // Assigning a finished mesh replaces the built one without calling the old builder again.
    lazy = std::make_shared<Mesh>(Mesh::quad(1.0f, 1.0f));
    EXPECT_EQ(lazy->triangleCount(), 2u);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(LazyMesh());
    EXPECT_FALSE(LazyMesh(nullptr));
}
