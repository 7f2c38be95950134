/*
 * Holds the shared environment values and derives them from the current sky. Changes to the sky
 * show in them after the next updateEnvironment(); without a sky that call leaves them alone.
 */
#include "engine/render/RenderSettings.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Transform.h"
#include "engine/render/Light.h"

namespace engine {

std::shared_ptr<SkyMaterial> RenderSettings::skybox;
glm::vec3 RenderSettings::ambientSkyColor{0.4f, 0.45f, 0.5f};
glm::vec3 RenderSettings::ambientGroundColor{0.2f, 0.2f, 0.2f};
glm::vec3 RenderSettings::fogColor{0.7f, 0.8f, 0.9f};
float RenderSettings::fogDensity = 0.0f;
Light* RenderSettings::sun = nullptr;

void RenderSettings::updateEnvironment()
{
    if (!skybox)
        return;
    const SkyMaterial& sky = *skybox;
    // Light from the upper sky is mostly the colour halfway between zenith and horizon.
    ambientSkyColor = (sky.zenithColor * 0.55f + sky.horizonColor * 0.45f) * sky.ambientIntensity;
    ambientGroundColor = sky.groundColor * sky.ambientIntensity;
    fogColor = sky.horizonColor;
    fogDensity = sky.fogDensity;

    // A direction of almost zero length cannot be normalized, so the sun then keeps its colour,
    // intensity and aim.
    if (sun && sun->followSkySun && glm::length(sky.sunDirection) > 1e-6f) {
        sun->color = sky.sunColor;
        sun->intensity = sky.sunIntensity;
        glm::vec3 towards = glm::normalize(sky.sunDirection);
        Transform& t = sun->transform();
        // The light looks away from the sun: direction (0, 1, 0) aims it at the point one unit
        // below itself.
        t.lookAt(t.position() - towards);
    }
}

void RenderSettings::reset()
{
    skybox.reset();
    // These repeat the initial values above and must be changed together with them.
    ambientSkyColor = {0.4f, 0.45f, 0.5f};
    ambientGroundColor = {0.2f, 0.2f, 0.2f};
    fogColor = {0.7f, 0.8f, 0.9f};
    fogDensity = 0.0f;
    sun = nullptr;
}

}  // namespace engine
