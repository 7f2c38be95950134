#pragma once
// Draws a mesh with a material at its object's transform (see renderWorldMatrix).
#include <memory>

#include "engine/Component.h"
#include "engine/render/LazyMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(LazyMesh mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), material(std::move(material))
    {}

    // Made on first read when given as a builder (LazyMesh::deferred).
    LazyMesh mesh;
    std::shared_ptr<Material> material;
    // Throws a shadow on the ground (transparent materials only while their alpha is at least 0.5).
    bool castShadows = true;
    // Cast in place of `mesh` when set: a simpler shape of the same outline, cheaper to lay
    // on the ground.
    LazyMesh shadowMesh;
};

}  // namespace engine
