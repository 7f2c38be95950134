#pragma once
// The sun: a directional light shining along its object's forward axis; the renderer lays the
// shadow casters' shapes on the ground along it. The first Light to wake up becomes
// RenderSettings::sun.
#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.8f;  // 0 = no darkening, 1 = only ambient light in the shadow
    // The sky's sun sets this light's direction, colour and intensity in
    // RenderSettings::updateEnvironment.
    bool followSkySun = true;

    // Direction the light travels (unit), world space.
    glm::vec3 direction() const;

    void awake() override;
    void onDestroy() override;
};

}  // namespace engine
