/*
 * Exercises the SDL input backend along two paths. One fixture attaches virtual joysticks and runs
 * whole application frames, so an axis value goes from SDL through the backend into Input and on
 * to a component's fixed step. The other fills in SDL events by hand, passes them to a backend of
 * its own and runs a begin/end frame pair before reading Input. Input's state is static and
 * shared, so both fixtures reset it before and after each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "platform/SdlInput.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// The recordings are static because the scene builder creates the component and the tests keep no
// pointer to it. One entry is added per fixed step, so the length of seen also tells how many
// steps ran.
struct StepReader : Component {
    static inline std::vector<std::pair<float, float>> seen;  // Axis_1 processed, Axis_8 raw
    static inline std::function<void(int step)> onStep;
    void fixedUpdate() override
    {
        seen.push_back({Input::getAxis("Axis_1"), Input::getAxisRaw("Axis_8")});
        // Called after this step's axes are recorded, so a change made in the callback can show in
        // the next entry at the earliest. The number starts again at 1 whenever a test clears
        // seen.
        if (onStep)
            onStep(static_cast<int>(seen.size()));
    }
};

// SDL with joysticks only, no window; the input backend polls SDL's events itself.
class SdlJoystick : public ::testing::Test {
protected:
    // The backend is installed and the scene registered before the application starts, because
    // start is given the scene by name and its first step already reads Input.
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        StepReader::seen.clear();
        StepReader::onStep = nullptr;
        input = std::make_shared<SdlInput>(InputSettings::builtIn(), SdlInput::Options{true});
        ASSERT_TRUE(input->init());
        Input::reset();
        Input::setBackend(input);
        SceneManager::clearRegistry();
        SceneManager::registerScene("s", [](Scene& scene) { scene.createObject("o")->addComponent<StepReader>(); });
        ASSERT_TRUE(app.start("s"));
    }
    // The order matters: the scene goes first so no step can run any more, the handles are closed
    // before their devices are detached, and SDL is shut down last because the calls before it
    // still need its joystick subsystem.
    void TearDown() override
    {
        SceneManager::unload();
        StepReader::onStep = nullptr;
        Input::reset();
        for (SDL_Joystick* j : handles)
            SDL_JoystickClose(j);
        // Device indices close up after a removal, so detaching index 0 again and again reaches
        // the remaining devices.
        while (SDL_NumJoysticks() > 0)
            SDL_JoystickDetachVirtual(0);
        input.reset();
        SDL_Quit();
    }

    // An 8-axis virtual device of unknown type, as an RC transmitter dongle shows up.
    SDL_Joystick* attach()
    {
        // Eight axes, no buttons, no hats. The result is a device index, negative on failure, and
        // later attachments or removals can renumber it, so the opened handle is what the tests
        // keep.
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 8, 0, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        handles.push_back(j);
        return j;
    }
    // Detaching needs the current device index, while a handle only knows its instance ID, which
    // stays the same as other devices come and go. Returns -1 when the device is no longer
    // attached.
    static int deviceIndexOf(SDL_Joystick* j)
    {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(j))
                return i;
        return -1;
    }

    testsupport::LogCapture log;
    std::shared_ptr<SdlInput> input;
    Application app;
    std::vector<SDL_Joystick*> handles;
};

}  // namespace

TEST_F(SdlJoystick, AxesReachTheNextStepAndReadZeroOnceTheDeviceIsPulled)
{
    SDL_Joystick* j = attach();
    SDL_JoystickSetVirtualAxis(j, 0, 16384);
    SDL_JoystickSetVirtualAxis(j, 7, -32768);
    // 0.02 seconds is one fixed step: the 0.04 frame further down is expected to run two.
    app.frame(0.02f);
    EXPECT_EQ(input->connectedDevices(), 1);
    EXPECT_EQ(log.count("Joystick connected: Virtual Joystick (device 0, 8 axes)"), 1)
        << ::testing::PrintToString(log.messages());
    EXPECT_NEAR(Input::getAxisRaw("Axis_1"), 16384 / 32767.0f, 1e-6f);
    // The processed value has a dead zone of 0.001 cut off and the rest stretched back to full
    // range: 0.500015 raw becomes 0.499015 / 0.999, about 0.499515.
    EXPECT_NEAR(Input::getAxis("Axis_1"), (16384 / 32767.0f - 0.001f) / 0.999f, 1e-6f);
    // -32768 / 32767 would be about -1.00003, so the low end has to come out limited to -1.
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Axis_8"), -1.0f);
    EXPECT_EQ(Input::getAxis("Axis_9"), 0.0f);  // beyond the device's axes

    // A stick movement during a step reaches the following step of the same frame.
    StepReader::seen.clear();
    StepReader::onStep = [j](int step) {
        if (step == 1)
            SDL_JoystickSetVirtualAxis(j, 0, 32767);
    };
    app.frame(0.04f);
    ASSERT_EQ(StepReader::seen.size(), 2u);
    EXPECT_NEAR(StepReader::seen[0].first, (16384 / 32767.0f - 0.001f) / 0.999f, 1e-6f);
    EXPECT_FLOAT_EQ(StepReader::seen[1].first, 1.0f);
    // Clearing seen below restarts the step count at 1, so a callback left in place would write to
    // the detached joystick.
    StepReader::onStep = nullptr;

    // Pulled out: reads 0 at once, even before the removal event is handled.
    SDL_JoystickDetachVirtual(deviceIndexOf(j));
    input->sampleAxes(Input::state());
    EXPECT_EQ(Input::getAxisRaw("Axis_8"), 0.0f);
    StepReader::seen.clear();
    app.frame(0.02f);
    app.frame(0.02f);
    EXPECT_EQ(input->connectedDevices(), 0);
    EXPECT_EQ(log.count("Joystick disconnected: Virtual Joystick (device 0)"), 1);
    ASSERT_EQ(StepReader::seen.size(), 2u);
    EXPECT_EQ(StepReader::seen[0], std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(Input::getAxis("Axis_1"), 0.0f);
}

TEST_F(SdlJoystick, DevicesKeepTheirSlotsAndANewOneTakesTheLowestFree)
{
    SDL_Joystick* first = attach();
    SDL_Joystick* second = attach();
    SDL_JoystickSetVirtualAxis(first, 2, 32767);
    SDL_JoystickSetVirtualAxis(second, 2, -32768);
    app.frame(0.02f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Axis_3"), 1.0f);   // device 0
    EXPECT_FLOAT_EQ(Input::getAxisRaw("VBCthr"), -1.0f);  // device 1, axis 2

    // Only the first device is removed, although the second one's SDL index moves down to 0 as a
    // result. The backend's slot must not follow that index.
    SDL_JoystickDetachVirtual(deviceIndexOf(first));
    app.frame(0.02f);
    EXPECT_EQ(Input::getAxisRaw("Axis_3"), 0.0f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("VBCthr"), -1.0f);  // the second device stays in its slot

    SDL_Joystick* third = attach();
    SDL_JoystickSetVirtualAxis(third, 2, 32767);
    app.frame(0.02f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Axis_3"), 1.0f);
    // One message for the first device and one for the third, both in slot 0. The second device
    // was announced as device 1 and does not match this text.
    EXPECT_EQ(log.count("Joystick connected: Virtual Joystick (device 0, 8 axes)"), 2);
}

TEST_F(SdlJoystick, GameControllerSticksReadUpPositiveAndPlainJoysticksAsTheyReport)
{
    // Device 0 a plain joystick (an RC dongle), device 1 a recognised game controller, each axis
    // moved the same way; "Axis_1".."Axis_5" read device 0, so the pad is read directly.
    SDL_Joystick* dongle = attach();
    // Six axes, one for each SDL controller axis, so the SDL_CONTROLLER_AXIS constants below can
    // serve as raw axis numbers on both devices.
    int padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 0, 0);
    ASSERT_GE(padIndex, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(padIndex);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    handles.push_back(pad);
    struct Case {
        int axis;
        Sint16 value;
        // Expected readings for the same raw value. They differ only for the two vertical stick
        // axes, which are negated on the pad: raw -32768 on LEFTY reads -1 on the dongle and +1 on
        // the pad.
        float dongle, pad;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, 1.0f, 1.0f},    // right
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, -1.0f, 1.0f},  // SDL's up
        {SDL_CONTROLLER_AXIS_RIGHTX, -32768, -1.0f, -1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, 1.0f, -1.0f},  // SDL's down
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(dongle, c.axis, c.value);
        SDL_JoystickSetVirtualAxis(pad, c.axis, c.value);
    }
    app.frame(0.02f);
    ASSERT_EQ(input->connectedDevices(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        EXPECT_FLOAT_EQ(input->deviceAxis(0, c.axis), c.dongle);
        EXPECT_FLOAT_EQ(input->deviceAxis(1, c.axis), c.pad);
    }
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Axis_2"), -1.0f);  // the dongle's axis 1, as it reports
}

// Keyboard, mouse, wheel and touch events as the window front-end hands them over.
class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        Input::reset();
        // A fixed size makes the expected pixel positions computable.
        Platform::setScreenSize(800, 600);
    }
    void TearDown() override { Input::reset(); }
    // Publishes the events passed in since the last call. The tests read Input after endFrame, so
    // what beginFrame publishes has to survive it.
    void frame()
    {
        input.beginFrame(Input::state());
        input.endFrame(Input::state());
    }
    void key(Uint32 type, SDL_Keycode sym)
    {
        SDL_Event e{};
        e.type = type;
        // Only the keycode is filled in, so the lookup has to work from the key symbol and not
        // from the scancode.
        e.key.keysym.sym = sym;
        input.processEvent(e);
    }
    // SDL gives touch positions as fractions of the window, 0 to 1, with y running downwards.
    void finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.processEvent(e);
    }
    SdlInput input;
};

TEST_F(SdlEvents, KeysHeldAndATapBetweenFramesShowsForOneFrame)
{
    key(SDL_KEYDOWN, SDLK_w);
    frame();
    EXPECT_TRUE(Input::getKey(KeyCode::W));
    // No new event arrives here: a key stays down until its release is seen.
    frame();
    EXPECT_TRUE(Input::getKey(KeyCode::W));
    key(SDL_KEYUP, SDLK_w);
    // Press and release both arrive before the frame, yet the key must still show as down for that
    // one frame.
    key(SDL_KEYDOWN, SDLK_MINUS);
    key(SDL_KEYUP, SDLK_MINUS);
    frame();
    EXPECT_FALSE(Input::getKey(KeyCode::W));
    EXPECT_TRUE(Input::getKey(KeyCode::Minus));
    frame();
    EXPECT_FALSE(Input::getKey(KeyCode::Minus));

    EXPECT_EQ(SdlInput::keyFromSdl(SDLK_ESCAPE), KeyCode::Escape);
    EXPECT_EQ(SdlInput::keyFromSdl(SDLK_EQUALS), KeyCode::Equals);
    EXPECT_EQ(SdlInput::keyFromSdl(SDLK_SPACE), KeyCode::Space);
    EXPECT_EQ(SdlInput::keyFromSdl(SDLK_z), KeyCode::Z);
    EXPECT_EQ(SdlInput::keyFromSdl(SDLK_9), KeyCode::Alpha9);
}

TEST_F(SdlEvents, WheelIsPerFramePositiveUpAndMouseHasItsOriginBottomLeft)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.0f;
    input.processEvent(e);
    input.processEvent(e);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling: SDL reports it negated
    e.wheel.preciseY = -1.0f;
    // Two normal notches of +1 and a flipped -1 that counts as +1 add up to the 3 expected below.
    input.processEvent(e);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 30;
    m.motion.y = 100;
    input.processEvent(m);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), 3.0f);
    // The y axis is turned over: 600 - 100 = 500.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(30.0f, 500.0f, 0.0f));
    frame();
    EXPECT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(SdlEvents, TouchesInPixelsWithTheirMovementSinceTheLastFrame)
{
    finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // 0.25 x 800 = 200 and (1 - 0.5) x 600 = 300.
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(200.0f, 300.0f));
    // Fingers get small numbers from 0 in order of arrival in place of SDL's own IDs.
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    finger(SDL_FINGERMOTION, 1002, 0.55f, 0.4f);
    finger(SDL_FINGERMOTION, 1002, 0.625f, 0.25f);
    frame();
    EXPECT_EQ(Input::getTouch(1).position, glm::vec2(500.0f, 450.0f));
    // Both motions merge into one movement, from (400, 300) at the last frame to (500, 450) now.
    // The stop in between leaves no trace.
    EXPECT_EQ(Input::getTouch(1).deltaPosition, glm::vec2(100.0f, 150.0f));
    frame();
    EXPECT_EQ(Input::getTouch(1).deltaPosition, glm::vec2(0.0f));
    finger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 1003, 0.0f, 1.0f);  // takes the freed number
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The list closes up when a finger lifts, so a position in the list is not a finger number:
    // finger 1 is now first and the new finger 0 second.
    EXPECT_EQ(Input::getTouch(0).fingerId, 1);
    EXPECT_EQ(Input::getTouch(1).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).position, glm::vec2(0.0f, 0.0f));
}
