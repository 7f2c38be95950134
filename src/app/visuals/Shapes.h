#pragma once
// Small helpers for the visuals built by code: parts with a renderer, and shapes between points.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace app::visuals {

// A child object of `parent` carrying a mesh with the material; `build` makes the mesh when a
// renderer first reads it (a run without a window makes none).
engine::GameObject* addPart(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                            std::function<engine::Mesh()> build, std::shared_ptr<engine::Material> material,
                            bool castShadows = true);

// Splits a mesh into `pieces` meshes by where each triangle's centre lies (`pieceOf` gives its
// piece, 0 to pieces - 1): a renderer leaves out the pieces outside the view.
std::vector<engine::Mesh> splitMesh(const engine::Mesh& mesh, int pieces,
                                    const std::function<int(const glm::vec3&)>& pieceOf);

// A part like addPart's, drawn in pieces as splitMesh splits the built mesh, with one renderer
// per piece on the object (each piece must hold triangles). Given `shadow`, each renderer casts
// the piece of it split the same way.
engine::GameObject* addSplitPart(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                 std::function<engine::Mesh()> build, int pieces,
                                 std::function<int(const glm::vec3&)> pieceOf,
                                 std::shared_ptr<engine::Material> material, std::function<engine::Mesh()> shadow = {});

// A value made by its builder on the first get(): meshes that must be made together (they
// draw from one sequence of pseudo-random numbers, or share their work) for deferred parts.
template <class T>
class MadeOnce {
public:
    explicit MadeOnce(std::function<T()> make) : make_(std::move(make)) {}
    T& get()
    {
        if (!value_)
            value_.emplace(make_());
        return *value_;
    }

private:
    std::function<T()> make_;
    std::optional<T> value_;
};

// A cylinder (frustum) from point a (radius ra) to point b (radius rb).
engine::Mesh tube(const glm::vec3& a, const glm::vec3& b, float ra, float rb, int segments = 10);
inline engine::Mesh tube(const glm::vec3& a, const glm::vec3& b, float r, int segments = 10)
{
    return tube(a, b, r, r, segments);
}
// The rotation that turns +y onto `direction`.
glm::quat rotationFromUp(const glm::vec3& direction);

// An opaque material for closed shapes, or for surfaces seen from their front side only.
std::shared_ptr<engine::Material> solid(const glm::vec3& rgb, float specular = 0.0f, const std::string& name = {});

// Deterministic pseudo-random numbers for placing scenery.
class Scatter {
public:
    explicit Scatter(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    float next();  // 0..1
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    unsigned state_;
};

// Smooth value noise in 0..1 over the plane, features about `scale` metres across.
float valueNoise(float x, float z, float scale, unsigned seed);

}  // namespace app::visuals
