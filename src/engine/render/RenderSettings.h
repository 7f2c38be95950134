#pragma once
// Process-wide look of the world: the sky, the ambient light and the haze.
#include <memory>

#include <glm/glm.hpp>

namespace engine {

class Light;

// A sky drawn as a gradient behind everything. Shared by pointer like a Material: the
// flight scene chooses one of the fields' skies and then refreshes the environment.
class SkyMaterial {
public:
    glm::vec3 zenithColor{0.22f, 0.42f, 0.78f};
    glm::vec3 horizonColor{0.72f, 0.82f, 0.93f};
    glm::vec3 groundColor{0.36f, 0.38f, 0.32f};  // below the horizon, and the light bounced from the ground
    float gradientExponent = 0.5f;               // <1 keeps the horizon colour low, >1 spreads it up

    // Direction towards the sun (need not be unit length), its colour and strength.
    glm::vec3 sunDirection{0.4f, 0.8f, 0.3f};
    glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;
    float sunDiscSize = 0.9995f;  // cosine of the sun disc's angular radius
    float sunGlow = 0.25f;        // strength of the halo around the sun

    float ambientIntensity = 0.55f;
    // Exponential haze towards the horizon colour, 1/m (0 = clear air).
    float fogDensity = 0.0f;
    // How far around the origin the scene's ground covers the plane y = 0, m (0 = no such
    // ground): the sky is then not drawn where that ground surely hides it.
    float groundReach = 0.0f;
};

class RenderSettings {
public:
    static std::shared_ptr<SkyMaterial> skybox;
    // Ambient light from above and from below, recomputed by updateEnvironment().
    static glm::vec3 ambientSkyColor;
    static glm::vec3 ambientGroundColor;
    static glm::vec3 fogColor;
    static float fogDensity;
    // The scene's sun (the first Light that woke up; cleared when it is destroyed).
    static Light* sun;

    // Environment lighting refresh: ambient light and haze from the current sky, and the sun's
    // direction, colour and intensity when it follows the sky.
    static void updateEnvironment();
    // Back to no sky and default light (tests).
    static void reset();
};

}  // namespace engine
