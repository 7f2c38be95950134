/*
 * Plays fingers on square on-screen sticks and checks the input, the readings and the place of the
 * handle. The Sticks helper sets the screen size, loads a scene with two sticks through the
 * SceneManager and undoes both at its end. Tests then send a press, drags and a release under a
 * finger number, in that order. Pointer positions are pixels and handle positions canvas units,
 * which differ when the canvas is scaled. The last test builds its own scene to show and hide a
 * stick with a toggle.
 */
#include <gtest/gtest.h>

#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiOps.h"
#include "radio/SquareJoystick.h"
#include "screens/field/JoyStick_trigger.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A camera stand-in: screen point = world point shifted by (10, 20).
struct OffsetCamera : Component {
    glm::vec3 worldToScreenPoint(const glm::vec3& p) const { return p + glm::vec3(10, 20, 0); }
};

// The middle pivot makes the given position the centre of the stick. The handle lies over that
// centre, so it is kept out of raycasts to let a press reach the stick itself. A dead zone of 0
// lets small deflections through.
SquareJoystick& addStick(GameObject& parent, const std::string& name, glm::vec2 centre, float width)
{
    auto& stick = addWidget<SquareJoystick>(parent, name, {Anchor::BottomLeft, centre, {width, width}});
    stick.rectTransform().pivot = {0.5f, 0.5f};
    stick.background = &stick.rectTransform();
    auto& handle = addWidget<Image>(stick.gameObject(), name + "_handle", {Anchor::Center, {0, 0}, {60, 60}});
    handle.raycastTarget = false;
    stick.handle = &handle.rectTransform();
    stick.deadZone = 0.0f;
    return stick;
}

// Two 200-unit sticks centred at (200, 200) and (1000, 200) canvas units.
class Sticks {
public:
    // setup runs while the scene is being built, before startPending, so a camera given there is
    // in place when the stick starts. The lambda keeps its own copy because the registered builder
    // outlives this constructor's argument.
    explicit Sticks(int width = 1280, int height = 720, std::function<void(Scene&, SquareJoystick&)> setup = {})
    {
        Platform::setScreenSize(width, height);
        SceneManager::registerScene("sticks", [setup](Scene& scene) {
            GameObject& canvas = createCanvas(scene);
            SquareJoystick& left = addStick(canvas, "left", {200, 200}, 200);
            addStick(canvas, "right", {1000, 200}, 200);
            if (setup)
                setup(scene, left);
        });
        SceneManager::loadNow("sticks");
        SceneManager::activeScene()->startPending();
        left = findWidget<SquareJoystick>("left");
        right = findWidget<SquareJoystick>("right");
    }
    // Screen size and scene are process-wide, so both are put back; left and right must not be
    // used once the scene is unloaded.
    ~Sticks()
    {
        SceneManager::unload();
        Platform::setScreenSize(1280, 720);
    }
    // Press at the centre plus d (pixels), as a finger would.
    void press(glm::vec2 d, int finger = 0) { pointerDown(finger, left->joystickPosition + d); }
    glm::vec2 handle() const { return left->handle->anchoredPosition; }

    SquareJoystick* left;
    SquareJoystick* right;
};

}  // namespace

TEST(SquareJoystick, DragRules)
{
    struct Case {
        float limit;
        AxisMode mode;
        glm::vec2 d;  // pixels from the centre, W = 200 at scale 1
        glm::vec2 input;
        glm::vec2 handle;  // anchored position
    };
    // Half the width is 100 pixels, so input is d / 100. Within the square the limit leaves the
    // input alone: at limit 0.5, 99 pixels still give 0.99. Outside, the input is cut to the
    // limit, so 101 pixels give 0.5. The handle sits at input * limit * 100: 0.99 gives 49.5 and
    // 0.5 gives 25. An axis the mode excludes stays at 0.
    const Case cases[] = {
        {1.0f, AxisMode::All, {0, 0}, {0, 0}, {0, 0}},
        {1.0f, AxisMode::All, {100, 0}, {1, 0}, {100, 0}},  // the right edge
        {1.0f, AxisMode::All, {101, 0}, {1, 0}, {100, 0}},  // one pixel further: the limit
        {1.0f, AxisMode::All, {-50, 0}, {-0.5f, 0}, {-50, 0}},
        {1.0f, AxisMode::All, {100, 100}, {1, 1}, {100, 100}},  // the top-right corner
        {1.0f, AxisMode::All, {300, -250}, {1, -1}, {100, -100}},
        {0.5f, AxisMode::All, {50, 0}, {0.5f, 0}, {25, 0}},  // the handle travels half as far
        {0.5f, AxisMode::All, {99, 0}, {0.99f, 0}, {49.5f, 0}},
        {0.5f, AxisMode::All, {101, 0}, {0.5f, 0}, {25, 0}},  // just outside: the limit
        {1.0f, AxisMode::Horizontal, {50, 80}, {0.5f, 0}, {50, 0}},
        {1.0f, AxisMode::Horizontal, {-20, 300}, {-0.2f, 0}, {-20, 0}},
        {1.0f, AxisMode::Vertical, {50, 80}, {0, 0.8f}, {0, 80}},
        {1.0f, AxisMode::Vertical, {300, -30}, {0, -0.3f}, {0, -30}},
    };
    Sticks s;
    EXPECT_EQ(s.left->joystickPosition, glm::vec2(200, 200));
    for (const Case& c : cases) {
        s.left->handleLimit = c.limit;
        s.left->axisMode = c.mode;
        // The drag starts from a press at the centre, since several targets lie outside the
        // square, where a press would miss the stick.
        s.press({0, 0});
        pointerDrag(0, s.left->joystickPosition + c.d);
        glm::vec2 in = s.left->input();
        EXPECT_NEAR(in.x, c.input.x, 1e-5f) << c.d.x << "," << c.d.y << " limit " << c.limit;
        EXPECT_NEAR(in.y, c.input.y, 1e-5f) << c.d.x << "," << c.d.y << " limit " << c.limit;
        EXPECT_NEAR(s.handle().x, c.handle.x, 1e-4f);
        EXPECT_NEAR(s.handle().y, c.handle.y, 1e-4f);
        // A press on the area goes the same way as a drag.
        if (std::abs(c.d.x) <= 100 && std::abs(c.d.y) <= 100) {
            pointerUp(0, {0, 0});
            s.press(c.d);
            EXPECT_EQ(s.left->input(), in);
        }
        // Release anywhere: zero at once and the handle back at the centre.
        pointerUp(0, {1234, 567});
        EXPECT_EQ(s.left->input(), glm::vec2(0));
        EXPECT_EQ(s.handle(), glm::vec2(0));
    }
}

TEST(SquareJoystick, DeadZoneReadings)
{
    Sticks s;
    struct Case {
        float deadZone;
        float dx;  // pixels; x = dx / 100
        float reading;
    };
    // The edge of the zone counts as outside it: at 0.1, -9 pixels read 0 and 10 read 0.1. Beyond
    // the edge the reading is not rescaled, so -30 pixels read -0.3. With a zone of 1 nothing
    // short of full travel reads, and -150 pixels are cut to -1.
    for (Case c : {Case{0.1f, 5, 0}, Case{0.1f, -9, 0}, Case{0.1f, 10, 0.1f}, Case{0.1f, -30, -0.3f}, Case{1.0f, 99, 0},
                   Case{1.0f, 100, 1}, Case{1.0f, -150, -1}}) {
        s.left->deadZone = c.deadZone;
        s.press({0, 0});
        pointerDrag(0, s.left->joystickPosition + glm::vec2(c.dx, c.dx));
        EXPECT_FLOAT_EQ(s.left->Horizontal(), c.reading) << c.deadZone << " " << c.dx;
        EXPECT_FLOAT_EQ(s.left->Vertical(), c.reading) << c.deadZone << " " << c.dx;
        pointerUp(0, {0, 0});
    }
}

TEST(SquareJoystick, TwoFingersOnTwoSticks)
{
    Sticks s;
    s.press({0, 50}, 0);
    pointerDown(1, s.right->joystickPosition + glm::vec2(-100, 0));
    pointerDrag(0, s.left->joystickPosition + glm::vec2(30, 50));
    EXPECT_EQ(s.left->input(), glm::vec2(0.3f, 0.5f));
    EXPECT_EQ(s.right->input(), glm::vec2(-1, 0));
    // Released at a point on neither stick: the finger number, not the place, decides which stick
    // lets go.
    pointerUp(1, {0, 0});
    EXPECT_EQ(s.right->input(), glm::vec2(0));
    EXPECT_EQ(s.left->input(), glm::vec2(0.3f, 0.5f));
    pointerUp(0, {0, 0});
}

// The scale here is 360 / 720 = 0.5, though the widths alone would give 800 / 1280 = 0.625. Half
// the stick is then 50 pixels, so 50 gives 1 and -25 gives -0.5.
TEST(SquareJoystick, HandleStaysUnderTheFingerOnAScaledCanvas)
{
    Sticks s(800, 360);  // half a pixel per canvas unit
    EXPECT_EQ(s.left->joystickPosition, glm::vec2(100, 100));
    s.press({50, -25});  // the drawn right edge, a quarter down
    EXPECT_EQ(s.left->input(), glm::vec2(1, -0.25f * 2));
    EXPECT_EQ(s.handle(), glm::vec2(100, -50));  // canvas units: 50 and -25 pixels
    pointerUp(0, {0, 0});
}

TEST(SquareJoystick, CentreThroughALiveCameraOnly)
{
    {
        Sticks s(1280, 720, [](Scene& scene, SquareJoystick& left) {
            left.cam = CameraRef::of(scene.createObject("cam")->addComponent<OffsetCamera>());
        });
        EXPECT_EQ(s.left->joystickPosition, glm::vec2(210, 220));
    }
    // A camera of no scene counts as none.
    Scene elsewhere("elsewhere");
    // The camera exists, but its scene is not the loaded one. Declaring that scene before the
    // sticks keeps the camera alive for as long as they refer to it.
    OffsetCamera* stray = elsewhere.createObject("cam")->addComponent<OffsetCamera>();
    Sticks s(1280, 720, [stray](Scene&, SquareJoystick& left) { left.cam = CameraRef::of(stray); });
    EXPECT_EQ(s.left->joystickPosition, glm::vec2(200, 200));
}

TEST(JoyStick_trigger, ControlsFollowTheToggle)
{
    Platform::setScreenSize(1280, 720);
    SceneManager::registerScene("field", [](Scene& scene) {
        GameObject& canvas = createCanvas(scene);
        GameObject& controls = createUiObject(canvas, "controls", {Anchor::Stretch, {0, 0}, {0, 0}});
        addStick(controls, "left", {200, 200}, 200);
        auto& toggle = addWidget<Toggle>(canvas, "joysticks_on", {Anchor::TopRight, {-20, -20}, {200, 50}});
        auto* trigger = canvas.addComponent<JoyStick_trigger>();
        trigger->tr = &controls.transform();
        trigger->toggle = &toggle;
        toggle.onValueChanged.addListener([trigger](bool) { trigger->ShowHideJoy(); });
    });
    SceneManager::loadNow("field");
    Scene& scene = *SceneManager::activeScene();
    scene.startPending();
    GameObject* controls = scene.findAnyWithName("controls");
    EXPECT_FALSE(controls->activeSelf());
    // findWidget passes over hidden objects, whereas findAnyWithName above still finds them.
    EXPECT_EQ(findWidget<SquareJoystick>("left"), nullptr);

    EXPECT_TRUE(setToggle("joysticks_on", true));
    EXPECT_TRUE(controls->activeSelf());
    scene.startPending();
    SquareJoystick* left = findWidget<SquareJoystick>("left");
    ASSERT_NE(left, nullptr);
    pointerDown(0, {250, 200});
    EXPECT_EQ(left->input(), glm::vec2(0.5f, 0));

    // The finger is still down on the stick when the controls vanish, and the stick must not keep
    // its 0.5 after the release. Hiding does not destroy it, so left stays valid.
    findWidget<Toggle>("joysticks_on")->setIsOn(false);
    EXPECT_FALSE(controls->activeSelf());
    pointerUp(0, {250, 200});
    EXPECT_EQ(left->input(), glm::vec2(0));
    SceneManager::unload();
}
