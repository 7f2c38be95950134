#pragma once
// The sun: a directional light shining along its object's forward axis, with one shadow
// cascade. The first Light to wake up becomes RenderSettings::sun.
#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.8f;   // 0 = no darkening, 1 = only ambient light in the shadow
    float shadowDistance = 30.0f;  // m, half the width of the area the shadow map covers
    int shadowResolution = 2048;   // texels along one side of the shadow map
    // The sky's sun sets this light's direction, colour and intensity in
    // RenderSettings::updateEnvironment.
    bool followSkySun = true;

    // Direction the light travels (unit), world space.
    glm::vec3 direction() const;

    void awake() override;
    void onDestroy() override;
};

} // namespace engine
