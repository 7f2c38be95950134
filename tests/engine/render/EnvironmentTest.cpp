/*
 * Checks the state a frame is drawn with: sky-driven light and fog settings, the link to the
 * scene's sun, and poses blended between physics steps. The sky's values reach the settings and
 * the sun light when updateEnvironment runs, not when the skybox is assigned. Poses are read after
 * stepping the scene by hand. Render settings, the scene registry and the interpolation factor
 * outlive a single test, so the tests reset what they change.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/RenderPose.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

TEST(RenderSettings, EnvironmentRefreshFollowsTheCurrentSky)
{
    RenderSettings::reset();
    Scene scene("sky");
    scene.beginBuilding();
    Light* sun = scene.createObject("sun")->addComponent<Light>();
    scene.finishBuilding();
    // The light has become the sun once building is finished; the direction and colour checks
    // below depend on that link.
    ASSERT_EQ(RenderSettings::sun, sun);

    auto noon = std::make_shared<SkyMaterial>();
    noon->sunDirection = {0, 1, 0};
    auto evening = std::make_shared<SkyMaterial>();
    evening->zenithColor = {0.3f, 0.3f, 0.5f};
    evening->horizonColor = {1.0f, 0.6f, 0.3f};
    // Points towards the sun and is not of unit length (about 1.02), hence the normalize in the
    // check below. The light shines the opposite way, so its direction is the negated vector.
    evening->sunDirection = {0, 0.2f, 1};
    evening->sunColor = {1.0f, 0.7f, 0.4f};
    evening->fogDensity = 0.004f;

    RenderSettings::skybox = noon;
    RenderSettings::updateEnvironment();
    // A copy, so it keeps the noon value when the settings are refreshed later.
    glm::vec3 noonAmbient = RenderSettings::ambientSkyColor;
    EXPECT_NEAR(glm::dot(sun->direction(), glm::vec3(0, -1, 0)), 1.0f, 1e-4f);

    RenderSettings::skybox = evening;
    // Nothing changes until the refresh.
    EXPECT_EQ(RenderSettings::ambientSkyColor, noonAmbient);
    RenderSettings::updateEnvironment();
    EXPECT_NE(RenderSettings::ambientSkyColor, noonAmbient);
    // The zenith colour alone has more blue (0.5) than red (0.3), so red can lead only if the
    // warmer sky colours contribute.
    EXPECT_GT(RenderSettings::ambientSkyColor.r, RenderSettings::ambientSkyColor.b);
    EXPECT_EQ(RenderSettings::fogColor, evening->horizonColor);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.004f);
    EXPECT_EQ(sun->color, evening->sunColor);
    EXPECT_NEAR(glm::dot(sun->direction(), -glm::normalize(evening->sunDirection)), 1.0f, 1e-4f);
    RenderSettings::reset();
}

TEST(RenderSettings, SunIsForgottenWithItsScene)
{
    RenderSettings::reset();
    SceneManager::clearRegistry();
    SceneManager::registerScene("lit", [](Scene& s) { s.createObject("sun")->addComponent<Light>(); });
    SceneManager::registerScene("dark", [](Scene& s) { s.createObject("nothing"); });
    // Loading runs the registered builder, whose light becomes the sun without any explicit
    // assignment.
    ASSERT_TRUE(SceneManager::loadNow("lit"));
    EXPECT_NE(RenderSettings::sun, nullptr);
    ASSERT_TRUE(SceneManager::loadNow("dark"));
    // The pointer must be cleared when the lit scene goes away, or it would refer to a destroyed
    // light.
    EXPECT_EQ(RenderSettings::sun, nullptr);
    // A new scene's light takes over.
    ASSERT_TRUE(SceneManager::loadNow("lit"));
    EXPECT_EQ(RenderSettings::sun, SceneManager::activeScene()->findComponent<Light>());
    SceneManager::unload();
    SceneManager::clearRegistry();
}

TEST(RenderPose, ObjectsOnABodyAreDrawnBetweenItsLastTwoSteps)
{
    Scene scene("pose");
    GameObject* heli = scene.createObject("heli");
    auto* body = heli->addComponent<RigidBody>();
    // Without gravity y stays at 0.3 + 0.2 = 0.5, the sum of the two local offsets, and movement
    // is along x alone.
    body->setUseGravity(false);
    GameObject* model = scene.createObject("model", heli);
    model->transform().setLocalPosition({0, 0.3f, 0});
    GameObject* rotor = scene.createObject("rotor", model);
    rotor->transform().setLocalPosition({0, 0.2f, 0});
    rotor->transform().setLocalEulerAngles({0, 70, 0});
    GameObject* loose = scene.createObject("loose");
    loose->transform().setPosition({4, 5, 6});

    // Before the body has stepped, the plain pose.
    glm::mat4 drawn = renderWorldMatrix(rotor->transform(), 0.5f);
    // With no step taken there is nothing to blend, so a factor of 0.5 must still give the current
    // matrix.
    glm::mat4 now = rotor->transform().localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(drawn[c][r], now[c][r], 1e-5f);

    body->setVelocity({1, 0, 0});
    // Two steps, so that the previous and the current pose both differ from the start.
    for (int i = 0; i < 2; ++i)
        scene.physicsStep(0.02f);  // x: 0.02, then 0.04
    ASSERT_NEAR(heli->transform().position().x, 0.04f, 1e-5f);

    struct Case {
        float alpha, x;
    };
    // The factor runs from the previous step (0) to the latest (1): 0.02 + 0.5 * (0.04 - 0.02) =
    // 0.03. The rotor is two levels below the body, so the blend has to carry down the hierarchy.
    for (Case c : {Case{0.0f, 0.02f}, Case{0.5f, 0.03f}, Case{1.0f, 0.04f}}) {
        // glm matrices are column-major: column 3 holds the translation, column 2 the local z
        // axis.
        glm::vec3 p = glm::vec3(renderWorldMatrix(rotor->transform(), c.alpha)[3]);
        EXPECT_NEAR(p.x, c.x, 1e-5f) << c.alpha;
        EXPECT_NEAR(p.y, 0.5f, 1e-5f);
        // The rotor keeps its own turn.
        glm::vec3 forward = glm::vec3(renderWorldMatrix(rotor->transform(), c.alpha)[2]);
        EXPECT_NEAR(glm::dot(forward, rotor->transform().forward()), 1.0f, 1e-5f);
    }
    // The frame's factor as the main loop sets it.
    Time::setInterpolationAlpha(0.25f);
    // Without an explicit factor the one in Time is used: 0.02 + 0.25 * 0.02 = 0.025.
    EXPECT_NEAR(renderPosition(model->transform()).x, 0.025f, 1e-5f);
    // With no body above it, the object keeps its exact position whatever the factor.
    EXPECT_EQ(renderPosition(loose->transform()), glm::vec3(4, 5, 6));
    Time::setInterpolationAlpha(0.0f);
}
