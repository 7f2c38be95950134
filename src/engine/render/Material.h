#pragma once
// Surface look shared by renderers. Materials are held by std::shared_ptr: changing one
// changes every object that uses it (the rotor effects fade blades and discs this way).
#include <memory>
#include <string>
#include <utility>

#include <glm/glm.hpp>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(const glm::vec4& color, bool transparent = false, std::string name = {})
        : color(color), transparent(transparent), name(std::move(name))
    {}

    static std::shared_ptr<Material> create(const glm::vec4& color, bool transparent = false, std::string name = {})
    {
        return std::make_shared<Material>(color, transparent, std::move(name));
    }

    // Red, green, blue and alpha, 0..1. The renderer clamps alpha when it blends, so a value
    // above 1 is kept as it was set and draws as opaque.
    glm::vec4 color{1.0f};
    // Alpha blended: drawn after the opaque objects, back to front, without depth writes.
    bool transparent = false;
    // Drawn at its colour, without sun or ambient light.
    bool unlit = false;
    // Added to the lit colour (glow), linear 0..1 per channel.
    glm::vec3 emissive{0.0f};
    // Highlight strength of the sun on the surface, 0 = matt.
    float specular = 0.0f;
    // Layer for surfaces lying on others (markings on the ground): a higher layer is drawn
    // over a lower one in the same plane without flicker. 0 = none.
    int depthLayer = 0;
    // For the one flat ground that everything else stands on (no part of it covers another):
    // drawn before every other opaque surface, without the depth test.
    bool underlay = false;
    // For closed surfaces, whose back sides are never seen: those are then not drawn.
    bool cullBack = false;
    std::string name;
};

}  // namespace engine
