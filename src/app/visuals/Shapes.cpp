/*
 * Building blocks for visuals made in code: renderer parts, mesh splitting, tubes, materials and
 * repeatable pseudo-random values. The part functions create the object and its renderers at once
 * but pass the mesh builder on as deferred work. The renderers of a split part share one MadeOnce
 * result, so the whole mesh is built once, whichever piece is asked for first. The random values
 * depend only on seed and input, so scenery comes out the same on each run.
 */
#include "app/visuals/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace app::visuals {

engine::GameObject* addPart(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                            std::function<engine::Mesh()> build, std::shared_ptr<engine::Material> material,
                            bool castShadows)
{
    engine::GameObject* object = scene.createObject(name, parent);
    auto* r =
        object->addComponent<engine::MeshRenderer>(engine::LazyMesh::deferred(std::move(build)), std::move(material));
    r->castShadows = castShadows;
    return object;
}

std::vector<engine::Mesh> splitMesh(const engine::Mesh& mesh, int pieces,
                                    const std::function<int(const glm::vec3&)>& pieceOf)
{
    // A count of zero or less still gives one mesh, and the clamp below then puts every triangle
    // in it.
    std::vector<engine::Mesh> out(static_cast<std::size_t>(std::max(pieces, 1)));
    // Each piece's index of a source vertex, or none yet.
    std::vector<std::vector<std::uint32_t>> remap(out.size());
    // The largest index value marks a source vertex that the piece has not copied yet.
    const auto none = static_cast<std::uint32_t>(-1);
    // Indices left over after the last whole triangle are ignored.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t* tri = &mesh.indices[t];
        const glm::vec3 centre = (mesh.positions[tri[0]] + mesh.positions[tri[1]] + mesh.positions[tri[2]]) / 3.0f;
        const auto k = static_cast<std::size_t>(std::clamp(pieceOf(centre), 0, static_cast<int>(out.size()) - 1));
        engine::Mesh& piece = out[k];
        std::vector<std::uint32_t>& map = remap[k];
        // A piece gets its table only with its first triangle, so pieces that stay empty cost no
        // table.
        if (map.empty())
            map.assign(mesh.positions.size(), none);
        // Vertices are shared within a piece but copied between pieces. With triangles 0,1,2 and
        // 2,1,3 in different pieces, the second piece stores vertices 2, 1 and 3 as its own 0, 1
        // and 2.
        for (int v = 0; v < 3; ++v) {
            const std::uint32_t i = tri[v];
            if (map[i] == none) {
                map[i] = static_cast<std::uint32_t>(piece.positions.size());
                piece.positions.push_back(mesh.positions[i]);
                if (i < mesh.normals.size())
                    piece.normals.push_back(mesh.normals[i]);
                if (i < mesh.colors.size())
                    piece.colors.push_back(mesh.colors[i]);
            }
            piece.indices.push_back(map[i]);
        }
    }
    return out;
}

engine::GameObject* addSplitPart(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                 std::function<engine::Mesh()> build, int pieces,
                                 std::function<int(const glm::vec3&)> pieceOf,
                                 std::shared_ptr<engine::Material> material, std::function<engine::Mesh()> shadow)
{
    engine::GameObject* object = scene.createObject(name, parent);
    // The deferred builders below own this jointly, so it outlives the call. Each one moves its
    // piece out of the shared vector, which leaves that slot emptied: a piece can be taken only
    // once.
    auto split = std::make_shared<MadeOnce<std::vector<engine::Mesh>>>(
        [build = std::move(build), pieces, pieceOf] { return splitMesh(build(), pieces, pieceOf); });
    std::shared_ptr<MadeOnce<std::vector<engine::Mesh>>> shadowSplit;
    if (shadow)
        shadowSplit = std::make_shared<MadeOnce<std::vector<engine::Mesh>>>(
            [shadow = std::move(shadow), pieces, pieceOf] { return splitMesh(shadow(), pieces, pieceOf); });
    for (int k = 0; k < std::max(pieces, 1); ++k) {
        const auto piece = static_cast<std::size_t>(k);
        auto* r = object->addComponent<engine::MeshRenderer>(
            engine::LazyMesh::deferred([split, piece] { return std::move(split->get()[piece]); }), material);
        // Without a shadow builder the part casts no shadow, unlike addPart, which casts by
        // default.
        r->castShadows = shadowSplit != nullptr;
        if (shadowSplit)
            r->shadowMesh =
                engine::LazyMesh::deferred([shadowSplit, piece] { return std::move(shadowSplit->get()[piece]); });
    }
    return object;
}

// The direction needs a length above zero but need not be normalized. For +x the dot product is 0,
// so the angle is 90 degrees, and the axis up x d is -z, which carries +y onto +x.
glm::quat rotationFromUp(const glm::vec3& direction)
{
    const glm::vec3 up(0, 1, 0);
    glm::vec3 d = glm::normalize(direction);
    float c = glm::dot(up, d);
    // Near +y or -y the cross product shrinks towards zero and gives no usable axis, so both cases
    // are answered directly; for -y any horizontal axis would do.
    if (c > 0.999999f)
        return glm::quat(1, 0, 0, 0);
    if (c < -0.999999f)
        return glm::angleAxis(3.14159265f, glm::vec3(1, 0, 0));
    return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(up, d)));
}

engine::Mesh tube(const glm::vec3& a, const glm::vec3& b, float ra, float rb, int segments)
{
    float length = glm::length(b - a);
    engine::Mesh m;
    // The cylinder is placed by its middle, hence the midpoint of a and b. The points must differ,
    // or there is no direction to turn to.
    m.append(engine::Mesh::cylinder(ra, rb, length, segments), (a + b) * 0.5f, rotationFromUp(b - a));
    return m;
}

std::shared_ptr<engine::Material> solid(const glm::vec3& rgb, float specular, const std::string& name)
{
    auto m = engine::Material::create(glm::vec4(rgb, 1.0f), false, name);
    m->specular = specular;
    m->cullBack = true;
    return m;
}

float Scatter::next()
{
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // 24 bits fit a float exactly, so the result can be 0 but stays just below 1.
    return static_cast<float>(state_ & 0xffffffu) / static_cast<float>(0x1000000);
}

namespace {

float hash(int x, int z, unsigned seed)
{
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

}  // namespace

// Blends the hashes of the four surrounding lattice corners, first along x and then along z. The
// scale must not be zero.
float valueNoise(float x, float z, float scale, unsigned seed)
{
    float fx = x / scale, fz = z / scale;
    // Floor, not a plain cast, keeps cells continuous below zero: x = -0.5 with scale 2 gives fx =
    // -0.25, cell -1 and tx = 0.75, which the easing turns into 0.84375.
    int ix = static_cast<int>(std::floor(fx)), iz = static_cast<int>(std::floor(fz));
    float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    // The easing has zero slope at 0 and 1, so no creases show along the cell borders.
    tx = tx * tx * (3.0f - 2.0f * tx);
    tz = tz * tz * (3.0f - 2.0f * tz);
    float a = hash(ix, iz, seed), b = hash(ix + 1, iz, seed);
    float c = hash(ix, iz + 1, seed), d = hash(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

}  // namespace app::visuals
