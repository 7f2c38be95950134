/*
 * Checks the camera's mapping between world space and screen pixels in both directions, and the
 * choice of the camera to render with. The fixture builds a one-camera scene on an 800x600 screen,
 * so the projection tests can use fixed pixel values; the last test makes its own scene. Screen
 * size is global state, so the fixture restores it after each of its tests.
 */
#include <gtest/gtest.h>

#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct CameraFixture : ::testing::Test {
    Scene scene{"cam"};
    Camera* camera = nullptr;
    void SetUp() override
    {
        // Puts the screen centre at (400, 300), which the expectations below rely on.
        Platform::setScreenSize(800, 600);
        camera = scene.createObject("camera")->addComponent<Camera>();
        camera->fieldOfView = 60.0f;
    }
    void TearDown() override { Platform::setScreenSize(1280, 720); }
};

}  // namespace

TEST_F(CameraFixture, PointsMapToScreenWithoutMirroring)
{
    struct Case {
        const char* what;
        glm::vec3 cameraEuler;  // degrees
        glm::vec3 point;
        int side;  // -1 left/below of centre, 0 at centre, +1 right/above
        bool horizontal;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 10}, 0, true},
        {"to the right", {0, 0, 0}, {2, 0, 10}, 1, true},
        {"to the left", {0, 0, 0}, {-2, 0, 10}, -1, true},
        {"above", {0, 0, 0}, {0, 2, 10}, 1, false},
        {"below", {0, 0, 0}, {0, -2, 10}, -1, false},
        // Yawed 90 degrees: looking along +x, the camera's right is -z.
        {"yawed ahead", {0, 90, 0}, {10, 0, 0}, 0, true},
        {"yawed right", {0, 90, 0}, {10, 0, -2}, 1, true},
        // Pitched down 30 degrees (positive x turns the nose down).
        {"pitched ahead", {30, 0, 0}, {0, -5, 8.660254f}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->transform().setEulerAngles(c.cameraEuler);
        glm::vec3 s = camera->worldToScreenPoint(c.point);
        // Offset from the centre along the axis under test. At 60 degrees the focal length is 300
        // / tan(30°), about 520 px, so a point 2 units aside at depth 10 lands about 104 px away.
        float along = c.horizontal ? s.x - 400.0f : s.y - 300.0f;
        if (c.side == 0) {
            EXPECT_NEAR(s.x, 400.0f, 0.01f);
            EXPECT_NEAR(s.y, 300.0f, 0.01f);
        } else {
            // Multiplying by the side makes a correct offset positive for either sign; a mirrored
            // axis would turn it negative.
            EXPECT_GT(along * static_cast<float>(c.side), 10.0f);
        }
        // z is the depth along the view axis, not the distance: (2, 0, 10) still gives 10.
        EXPECT_NEAR(s.z, 10.0f, 1e-3f);
    }
}

TEST_F(CameraFixture, ScreenEdgeMatchesFieldOfView)
{
    camera->transform().setPosition({1, 2, 3});
    // The top edge of the screen is half the vertical field of view above the axis.
    glm::vec3 top =
        camera->worldToScreenPoint(glm::vec3(1, 2, 3) + glm::vec3(0, std::tan(glm::radians(30.0f)) * 5.0f, 5));
    EXPECT_NEAR(top.y, 600.0f, 0.05f);
    // Five units behind the camera. The sign of z is what tells such a point from one in front.
    glm::vec3 behind = camera->worldToScreenPoint({1, 2, -2});
    EXPECT_LT(behind.z, 0.0f);
}

TEST_F(CameraFixture, ScreenPointToRayRoundTrips)
{
    camera->transform().setPosition({3, 1.7f, -10});
    camera->transform().setEulerAngles({10, 35, 0});
    for (glm::vec2 p : {glm::vec2(400, 300), glm::vec2(10, 590), glm::vec2(790, 20)}) {
        Ray ray = camera->screenPointToRay(p);
        // The distance of 25 is arbitrary, since any point in front along the ray must fall on the
        // same pixel.
        glm::vec3 s = camera->worldToScreenPoint(ray.origin + ray.direction * 25.0f);
        EXPECT_NEAR(s.x, p.x, 0.05f);
        EXPECT_NEAR(s.y, p.y, 0.05f);
    }
}

TEST(RenderCamera, FirstEnabledCameraOnAnActiveObject)
{
    Scene scene("cams");
    auto* off = scene.createObject("inactive");
    off->addComponent<Camera>();
    off->setActive(false);
    auto* disabled = scene.createObject("disabled")->addComponent<Camera>();
    disabled->setEnabled(false);
    auto* wanted = scene.createObject("main")->addComponent<Camera>();
    // A second usable camera, so that taking the last match instead of the first would fail.
    scene.createObject("later")->addComponent<Camera>();
    EXPECT_EQ(findRenderCamera(scene), wanted);
}
