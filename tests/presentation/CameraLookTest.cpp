/*
 * Checks how the pilot camera zooms and how it and the shadow follower turn to a target. Most
 * tests write wheel, key and touch values straight into Input's state and call start, update or
 * lateUpdate by hand, so no application loop is involved. The targets are static pointers shared
 * by all tests, which is why they are cleared after each one. The last test loads scenes through
 * the scene manager to see when those pointers are dropped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "presentation/Camera_look.h"
#include "presentation/shadowLookAt.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

class CameraLookTest : public testsupport::DataDirTest {
protected:
    Scene scene{"Field"};
    Camera* camera = nullptr;
    Camera_look* look = nullptr;
    GameObject* heli = nullptr;

    void SetUp() override
    {
        Input::reset();
        Input::state().axes["Mouse ScrollWheel"] = 0.0f;
        GameObject* pilot = scene.createObject("Pilot");
        pilot->transform().setPosition({0, 1.7f, -10});
        camera = pilot->addComponent<Camera>();
        look = pilot->addComponent<Camera_look>();
        look->camera = camera;
        heli = scene.createObject("heli_target");
        heli->transform().setPosition({3, 2, 0});
        // A static pointer into this fixture's scene. TearDown has to clear it, or it would
        // outlive the transform it points to.
        Camera_look::target = &heli->transform();
    }
    void TearDown() override
    {
        Camera_look::target = nullptr;
        shadowLookAt::obj = nullptr;
        Input::reset();
    }
    // start loads the stored zoom and would overwrite a value set earlier, so the wanted zoom is
    // set after it. The camera itself takes the value over in the next lateUpdate.
    void startWithZoom(float fov)
    {
        look->start();
        look->fieldOfView = fov;
    }
    // Two touches whose distance shrinks by `a` pixels since the last frame.
    void pinch(float a)
    {
        Touch t0{0, {100, 100}, {0, 0}};
        // Both fingers lie on one horizontal line, so only x counts. With a = 50 the second finger
        // came from x = 350, and the distance went from 250 to 200. A negative value means the
        // fingers moved apart.
        Touch t1{1, {300, 100}, {-a, 0}};
        Input::state().touches = {t0, t1};
    }
};

}  // namespace

TEST_F(CameraLookTest, StartsFromTheStoredZoomAndPullsItIntoRange)
{
    struct Case {
        const char* file;  // nullptr: no CamPrefs file
        float atStart, afterFrame;
    };
    // The case without a file has to come first: nothing deletes the file once a later case has
    // written it.
    const Case cases[] = {
        {nullptr, 30.0f, 30.0f},
        {"camera_zoom=45\njoysticks_on=True\n", 45.0f, 45.0f},
        {"camera_zoom=120\n", 120.0f, 90.0f},
        {"camera_zoom=2\n", 2.0f, 5.0f},
        // The limit cannot pull a NaN into range: it would draw nothing, and be saved again.
        {"camera_zoom=NaN\n", 30.0f, 30.0f},
        {"camera_zoom=-Infinity\n", -INFINITY, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        if (c.file)
            dir.write("settings/CamPrefs.txt", c.file);
        // start takes the stored number as it is, and the range 5 to 90 is applied only in
        // lateUpdate. A stored 120 therefore shows as 120 first and as 90 after one frame.
        look->start();
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.atStart);
        EXPECT_FLOAT_EQ(look->fieldOfView, c.atStart);
        look->lateUpdate();
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.afterFrame);
    }
}

TEST_F(CameraLookTest, WheelZoomsOneDegreePerFrame)
{
    startWithZoom(30.0f);
    // Only the sign of the wheel counts, not its size: 1.0 and 0.1 each take one degree off, and
    // -3.0 adds just one. The cases build on each other: 30, 29, 28, 28, 29.
    for (auto [wheel, expected] : {std::pair{1.0f, 29.0f}, {0.1f, 28.0f}, {0.0f, 28.0f}, {-3.0f, 29.0f}}) {
        Input::state().axes["Mouse ScrollWheel"] = wheel;
        look->lateUpdate();
        EXPECT_FLOAT_EQ(camera->fieldOfView, expected) << "wheel " << wheel;
    }
}

TEST_F(CameraLookTest, KeysStepHalfADegreeAfterTheLimit)
{
    // Starting at the limit shows the order of the two steps: the zoom is limited first and the
    // key is applied afterwards, so the result may lie half a degree outside the range.
    startWithZoom(90.0f);
    Input::state().keysDown = {KeyCode::Minus};
    look->lateUpdate();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90.5f);
    look->lateUpdate();  // limited back to 90, then the key again
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90.5f);

    look->fieldOfView = 5.0f;
    Input::state().keysDown = {KeyCode::Equals};
    look->lateUpdate();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 4.5f);
    Input::state().keysDown.clear();
    // With the key released only the limit acts, and it brings 4.5 back up to 5.
    look->lateUpdate();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 5.0f);
}

TEST_F(CameraLookTest, PinchRules)
{
    struct Case {
        const char* what;
        float fov, a, zoomSpeed;
        bool joysticks;
        float expected;
    };
    // One application changes the view by pinch x speed x 0.01. At speed 1 a pinch of 100 adds 1
    // degree once, while 50 adds 0.5 twice and also ends at 31. A pinch of 3 adds 0.03 once, and
    // 0.01 is raised to 0.02 and adds 0.0002.
    const Case cases[] = {
        {"large pinch applied once", 30, 100, 1, false, 31.0f},
        {"between 5 and 90 applied twice", 30, 50, 1, false, 31.0f},
        {"at most 5 applied once", 30, 3, 1, false, 30.03f},
        {"fingers apart zoom in once", 30, -50, 1, false, 29.5f},
        {"tiny pinch counts as 0.02", 30, 0.01f, 1, false, 30.0002f},
        {"at the lower limit a small pinch does nothing", 5, 3, 1, false, 5.0f},
        {"at the upper limit a large pinch does nothing", 90, 100, 1, false, 90.0f},
        {"joysticks on", 30, 50, 1, true, 30.0f},
        {"default speed, 100 pixels", 30, 100, 0.0002f, false, 30.0002f},
        {"default speed, 50 pixels twice", 30, 50, 0.0002f, false, 30.0002f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs start again for each case, so no zoom carries over from the one before.
        startWithZoom(c.fov);
        look->ZoomSpeed = c.zoomSpeed;
        // The reference to the case stays valid for the lateUpdate below, which runs in the same
        // pass of the loop.
        look->enableJoyStick = [&c] { return c.joysticks; };
        pinch(c.a);
        look->lateUpdate();
        // The smallest expected change is 0.0002, so the tolerance has to stay well below that to
        // tell it from no change.
        EXPECT_NEAR(camera->fieldOfView, c.expected, 1e-5f);
    }
}

TEST_F(CameraLookTest, OneOrThreeTouchesDoNotZoom)
{
    startWithZoom(30.0f);
    Input::state().touches = {Touch{0, {100, 100}, {-50, 0}}};
    look->lateUpdate();
    Input::state().touches = {Touch{0, {100, 100}}, Touch{1, {300, 100}, {-50, 0}}, Touch{2, {5, 5}}};
    // One check after both calls is enough, because a zoom from the single touch would still show
    // in the field of view.
    look->lateUpdate();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);
}

TEST_F(CameraLookTest, CameraAndShadowFollowerTurnToTheTarget)
{
    GameObject* shadow = scene.createObject("shadow");
    shadow->transform().setPosition({-5, 8, -3});
    auto* follower = shadow->addComponent<shadowLookAt>();
    shadowLookAt::obj = &heli->transform();
    startWithZoom(30.0f);
    look->lateUpdate();
    follower->update();
    for (Transform* t : {&look->transform(), &shadow->transform()}) {
        glm::vec3 toHeli = glm::normalize(heli->transform().position() - t->position());
        // Two unit vectors have a dot product of 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(t->forward(), toHeli), 1.0f, 1e-5f);
        EXPECT_NEAR(t->right().y, 0.0f, 1e-5f);  // upright: world up as up
        // A level right vector alone would also fit a view that hangs upside down, so up is
        // checked as well.
        EXPECT_GT(t->up().y, 0.0f);
    }
    // The helicopter is at the centre of the picture.
    glm::vec3 s = camera->worldToScreenPoint(heli->transform().position());
    EXPECT_NEAR(s.x, Platform::screenWidth() / 2.0f, 0.01f);
    EXPECT_NEAR(s.y, Platform::screenHeight() / 2.0f, 0.01f);
}

TEST_F(CameraLookTest, NothingHappensWithoutATarget)
{
    startWithZoom(30.0f);
    Camera_look::target = nullptr;
    shadowLookAt::obj = nullptr;
    GameObject* shadow = scene.createObject("shadow");
    auto* follower = shadow->addComponent<shadowLookAt>();
    glm::quat before = look->transform().rotation();
    // With a target this wheel value would zoom to 29. Without one, the zoom is skipped together
    // with the turning.
    Input::state().axes["Mouse ScrollWheel"] = 1.0f;
    look->lateUpdate();
    follower->update();
    EXPECT_EQ(look->transform().rotation(), before);
    // The identity rotation, w first: a new object that has not been turned.
    EXPECT_EQ(shadow->transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);
}

TEST(CameraLookTargets, AreForgottenWithTheSceneThatHoldsThem)
{
    SceneManager::clearRegistry();
    // The builder aims both static pointers at an object of the scene it fills, so they are set
    // again on each load of "Field".
    SceneManager::registerScene("Field", [](Scene& scene) {
        GameObject* heli = scene.createObject("heli_target");
        scene.createObject("Pilot")->addComponent<Camera_look>();
        scene.createObject("shadow")->addComponent<shadowLookAt>();
        Camera_look::target = &heli->transform();
        shadowLookAt::obj = &heli->transform();
    });
    SceneManager::registerScene("Main_menu", [](Scene& scene) { scene.createObject("menu"); });
    ASSERT_TRUE(SceneManager::loadNow("Field"));
    EXPECT_NE(Camera_look::target, nullptr);

    ASSERT_TRUE(SceneManager::loadNow("Main_menu"));
    // Leaving "Field" destroys the helicopter, so a pointer left behind would dangle.
    EXPECT_EQ(Camera_look::target, nullptr);
    EXPECT_EQ(shadowLookAt::obj, nullptr);

    // A target in a scene that lives on stays.
    ASSERT_TRUE(SceneManager::loadNow("Field"));
    Scene other("other");
    GameObject* elsewhere = other.createObject("elsewhere");
    // Replaces the target set by the builder with one in a scene that the scene manager does not
    // own. The shadow's target still lies in "Field", so the same load must clear one pointer and
    // keep the other.
    Camera_look::target = &elsewhere->transform();
    ASSERT_TRUE(SceneManager::loadNow("Main_menu"));
    EXPECT_EQ(Camera_look::target, &elsewhere->transform());
    EXPECT_EQ(shadowLookAt::obj, nullptr);
    // Cleared by hand, because the transform goes away with the local scene at the end of the
    // test.
    Camera_look::target = nullptr;
    SceneManager::unload();
    SceneManager::clearRegistry();
}
