/*
 * Builds triangle meshes for basic shapes and merges them. The builders push vertices and
 * triangles through small helpers, ordering each triangle so that its front side agrees with its
 * normals. Round shapes repeat their first column of vertices at the full turn, so n segments take
 * n + 1 columns. Geometry is moved in the matrix form of append(), which the other append(),
 * transformed() and cone() go through. Builders leave the colours empty until tint() or append()
 * fills them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr float pi = 3.14159265358979f;

// Pushes position and normal together so both arrays stay the same length, and returns the new
// vertex's index for use in triangles.
std::uint32_t addVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n)
{
    m.positions.push_back(p);
    m.normals.push_back(n);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void addTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Flat cap at height y, facing +y (up) or -y.
void addCap(Mesh& m, float radius, float y, int segments, bool up)
{
    glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    std::uint32_t center = addVertex(m, glm::vec3(0.0f, y, 0.0f), n);
    std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
    // Runs to i == segments, so the last triangle can use a + 1 without wrapping back to the first
    // rim vertex.
    for (int i = 0; i <= segments; ++i) {
        float t = 2.0f * pi * static_cast<float>(i) / static_cast<float>(segments);
        addVertex(m, glm::vec3(radius * std::cos(t), y, radius * std::sin(t)), n);
    }
    for (int i = 0; i < segments; ++i) {
        std::uint32_t a = first + static_cast<std::uint32_t>(i);
        // The angle turns from +x towards +z, and cross(z, x) is +y, so the upward cap takes the
        // later rim vertex first.
        if (up)
            addTriangle(m, center, a + 1, a);
        else
            addTriangle(m, center, a, a + 1);
    }
}

}  // namespace

// An empty mesh gives the default zero-sized box at the origin.
Bounds Mesh::bounds() const
{
    Bounds b;
    if (positions.empty())
        return b;
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    b.min = b.max = positions.front();
    for (const auto& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// `other` must be a different mesh, because the loops reread its sizes while this one grows.
void Mesh::append(const Mesh& other, const glm::mat4& transform)
{
    // Taken before any vertex is added: with 4 vertices already here, index 2 of `other` becomes
    // 6.
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale, where
    // the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A negative determinant, as from scale (-1, 1, 1), turns triangles inside out; swapping two
    // corners below restores the winding.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Colours stay in step with the positions once either mesh has them (white where missing).
    const bool withColors = !colors.empty() || !other.colors.empty();
    if (withColors)
        colors.resize(positions.size(), glm::vec4(1.0f));

    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        glm::vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : glm::vec3(0, 1, 0);
        float len = glm::length(n);
        // Scale changes a normal's length, so it is made unit again; one too short to divide by
        // becomes +y.
        normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
        if (withColors)
            colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
    }
    // The i + 2 bound leaves out an incomplete triple at the end.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        std::uint32_t a = base + other.indices[i];
        std::uint32_t b = base + other.indices[i + 1];
        std::uint32_t c = base + other.indices[i + 2];
        if (mirrored)
            std::swap(b, c);
        addTriangle(*this, a, b, c);
    }
}

void Mesh::append(const Mesh& other, const glm::vec3& offset, const glm::quat& rotation, const glm::vec3& scale)
{
    // Applied right to left: scale, then rotation, then offset, so the offset is neither scaled
    // nor turned.
    glm::mat4 m =
        glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
    append(other, m);
}

Mesh Mesh::transformed(const glm::mat4& transform) const
{
    Mesh out;
    out.append(*this, transform);
    return out;
}

// Replaces earlier colours and covers just the vertices present now; returns the mesh so that
// calls can be chained.
Mesh& Mesh::tint(const glm::vec4& color)
{
    colors.assign(positions.size(), color);
    return *this;
}

// Faces share no vertices, which keeps the edges sharp: 6 faces of 4 give 24 vertices and 12
// triangles.
Mesh Mesh::box(const glm::vec3& size)
{
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    // Each face: normal n and axes u, v with cross(u, v) = n.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        // Multiplying by the half size per component picks out one axis: normal +x with size (2,
        // 4, 6) puts the face centre at (1, 0, 0).
        glm::vec3 c = f.n * h;
        glm::vec3 u = f.u * h;
        glm::vec3 v = f.v * h;
        std::uint32_t i0 = addVertex(m, c - u - v, f.n);
        std::uint32_t i1 = addVertex(m, c + u - v, f.n);
        std::uint32_t i2 = addVertex(m, c + u + v, f.n);
        std::uint32_t i3 = addVertex(m, c - u + v, f.n);
        // The corners run counter-clockwise seen from outside, so both triangles face along f.n.
        addTriangle(m, i0, i1, i2);
        addTriangle(m, i0, i2, i3);
    }
    return m;
}

// The side and the caps have separate vertices, so the rim stays a hard edge. Two caps at 16
// segments give 34 + 18 + 18 = 70 vertices.
Mesh Mesh::cylinder(float bottomRadius, float topRadius, float height, int segments)
{
    segments = std::max(segments, 3);
    Mesh m;
    const float y0 = -height * 0.5f;
    const float y1 = height * 0.5f;
    // Tilt of the side normal: radii 2 and 1 over height 1 give slope 1, so normals lean up by 45
    // degrees. A height of 0 or less skips the division.
    const float slope = height > 0.0f ? (bottomRadius - topRadius) / height : 0.0f;
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int i = 0; i <= segments; ++i) {
        float t = 2.0f * pi * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(t), s = std::sin(t);
        glm::vec3 n = glm::normalize(glm::vec3(c, slope, s));
        addVertex(m, glm::vec3(bottomRadius * c, y0, bottomRadius * s), n);
        addVertex(m, glm::vec3(topRadius * c, y1, topRadius * s), n);
    }
    for (int i = 0; i < segments; ++i) {
        // Each column adds its bottom vertex, then its top one, so column i starts at 2 * i and
        // the next at 2 * i + 2.
        std::uint32_t b0 = first + static_cast<std::uint32_t>(2 * i);
        std::uint32_t t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        if (topRadius > 0.0f)
            addTriangle(m, b0, t0, t1);
        // At radius 0 the two vertices of that end coincide, so the triangle with its edge there
        // would have no area and is left out.
        if (bottomRadius > 0.0f)
            addTriangle(m, b0, t1, b1);
    }
    if (topRadius > 0.0f)
        addCap(m, topRadius, y1, segments, true);
    if (bottomRadius > 0.0f)
        addCap(m, bottomRadius, y0, segments, false);
    return m;
}

Mesh Mesh::cone(float radius, float height, int segments)
{
    // The cylinder spans -height/2 to +height/2; raising it by half the height puts the base at y
    // = 0.
    Mesh c = cylinder(radius, 0.0f, height, segments);
    return c.transformed(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, height * 0.5f, 0.0f)));
}

// Rows run from the bottom pole to the top one, each with segments + 1 vertices; the defaults give
// 11 * 17 = 187. The radii must not be 0, since the normals divide by them.
Mesh Mesh::ellipsoid(const glm::vec3& radii, int segments, int rings)
{
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh m;
    for (int j = 0; j <= rings; ++j) {
        float phi = -0.5f * pi + pi * static_cast<float>(j) / static_cast<float>(rings);
        float cp = std::cos(phi), sp = std::sin(phi);
        for (int i = 0; i <= segments; ++i) {
            float t = 2.0f * pi * static_cast<float>(i) / static_cast<float>(segments);
            glm::vec3 unit(cp * std::cos(t), sp, cp * std::sin(t));
            // Dividing by the radii gives the true surface direction: with radii (2, 1, 1), the
            // normal on the long flank leans away from x.
            addVertex(m, unit * radii, glm::normalize(unit / radii));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            std::uint32_t p00 = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            std::uint32_t p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
            // The first row starts at the bottom pole, the last ends at the top pole.
            if (j < rings - 1)
                addTriangle(m, p00, p01, p11);
            if (j > 0)
                addTriangle(m, p00, p11, p10);
        }
    }
    return m;
}

Mesh Mesh::disc(float radius, int segments)
{
    Mesh m;
    addCap(m, radius, 0.0f, std::max(segments, 3), true);
    return m;
}

Mesh Mesh::plane(float sizeX, float sizeZ, int cellsX, int cellsZ)
{
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    Mesh m;
    const glm::vec3 up(0, 1, 0);
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i)
            addVertex(m,
                      glm::vec3(-0.5f * sizeX + sizeX * static_cast<float>(i) / static_cast<float>(cellsX), 0.0f,
                                -0.5f * sizeZ + sizeZ * static_cast<float>(j) / static_cast<float>(cellsZ)),
                      up);
    const auto row = static_cast<std::uint32_t>(cellsX + 1);
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i) {
            // With 4 cells along x a row holds 5 vertices, so cell i = 2, j = 1 has corners 7, 8,
            // 12 and 13.
            std::uint32_t p00 = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            std::uint32_t p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
            addTriangle(m, p00, p01, p11);
            addTriangle(m, p00, p11, p10);
        }
    return m;
}

Mesh Mesh::quad(float width, float height)
{
    Mesh m;
    const glm::vec3 n(0, 0, -1);
    const float w = width * 0.5f, h = height * 0.5f;
    std::uint32_t i0 = addVertex(m, glm::vec3(-w, -h, 0), n);
    std::uint32_t i1 = addVertex(m, glm::vec3(w, -h, 0), n);
    std::uint32_t i2 = addVertex(m, glm::vec3(w, h, 0), n);
    std::uint32_t i3 = addVertex(m, glm::vec3(-w, h, 0), n);
    // The corners are listed counter-clockwise seen from +z, so each triangle takes them in
    // reverse to face -z.
    addTriangle(m, i0, i2, i1);
    addTriangle(m, i0, i3, i2);
    return m;
}

}  // namespace engine
