#pragma once
// Triangle mesh data: positions, normals, optional vertex colours and triangle indices.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the front side,
// along the vertex normals. Meshes are read once when first drawn; build a new mesh (and give
// it to the renderer) to change the shape. All builders are centred on the origin unless
// noted, with lengths in metres.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

class Mesh {
public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    // Per-vertex tint multiplied with the material colour; empty means white.
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    Bounds bounds() const;

    // Appends another mesh moved by `transform` (normals follow its inverse transpose).
    void append(const Mesh& other, const glm::mat4& transform);
    void append(const Mesh& other, const glm::vec3& offset, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                const glm::vec3& scale = glm::vec3(1.0f));
    Mesh transformed(const glm::mat4& transform) const;
    // Gives every vertex this tint (fills `colors`).
    Mesh& tint(const glm::vec4& color);

    // Box of the given full size.
    static Mesh box(const glm::vec3& size);
    // Frustum along y from -height/2 (radius `bottomRadius`) to +height/2 (radius `topRadius`),
    // with flat caps where the radius is above 0.
    static Mesh cylinder(float bottomRadius, float topRadius, float height, int segments = 16);
    static Mesh cylinder(float radius, float height, int segments = 16)
    {
        return cylinder(radius, radius, height, segments);
    }
    // Base disc at y = 0, tip at y = height.
    static Mesh cone(float radius, float height, int segments = 16);
    static Mesh sphere(float radius, int segments = 16, int rings = 10)
    {
        return ellipsoid(glm::vec3(radius), segments, rings);
    }
    static Mesh ellipsoid(const glm::vec3& radii, int segments = 16, int rings = 10);
    // Disc in the xz plane, front side up (+y).
    static Mesh disc(float radius, int segments = 32);
    // Plane in the xz plane, front side up (+y), split into cells.
    static Mesh plane(float sizeX, float sizeZ, int cellsX = 1, int cellsZ = 1);
    // Rectangle in the xy plane, front side towards -z (facing a viewer who looks along +z).
    static Mesh quad(float width, float height);
};

}  // namespace engine
