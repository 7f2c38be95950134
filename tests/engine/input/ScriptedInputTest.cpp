/*
 * Drives the Input functions from a ScriptedInput backend and checks what game code reads in each
 * frame and physics step. A test sets values on the backend, runs app.frame to publish them into
 * the shared Input state, then reads them back through Input. That state, the scene registry and
 * the members of StepReader are static and outlive a test, hence the resets around each one. The
 * last two tests need no application and work on the Input state directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Application.h"
#include "engine/AxisReader.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Records what the flight model would read in each physics step.
struct StepReader : Component {
    // Static because the scene's factory creates the component and the tests hold no pointer to
    // it. One entry is added per physics step.
    static inline std::vector<float> seen;
    // Runs after the step's value is recorded and gets a step number counted from 1, so a change
    // it makes shows in the next step at the earliest. May be empty, and calling an empty
    // std::function would throw.
    static inline std::function<void(int step)> onStep;
    void fixedUpdate() override
    {
        seen.push_back(Input::getAxis("Axis_1"));
        if (onStep)
            onStep(static_cast<int>(seen.size()));
    }
};

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StepReader::seen.clear();
        StepReader::onStep = nullptr;
        InputSettings settings = InputSettings::builtIn();
        AxisSetting a1 = *settings.find("Axis_1");
        // With these two values full travel reads 0.5, so a processed value can't be mistaken for
        // the raw one.
        a1.deadZone = 0.2f;
        a1.sensitivity = 0.5f;
        settings.set(a1);
        input = std::make_shared<ScriptedInput>(settings);
        // Reset goes before setBackend, the same order the reset test below uses to put the
        // backend back. The scene must be registered before start asks for it by name.
        Input::reset();
        Input::setBackend(input);
        SceneManager::clearRegistry();
        SceneManager::registerScene("s", [](Scene& scene) { scene.createObject("o")->addComponent<StepReader>(); });
        ASSERT_TRUE(app.start("s"));
    }
    void TearDown() override
    {
        SceneManager::unload();
        // The callback may hold the this pointer of the finished test, so it must not outlive the
        // fixture.
        StepReader::onStep = nullptr;
        Input::reset();
    }

    std::shared_ptr<ScriptedInput> input;
    Application app;
};

}  // namespace

TEST_F(ScriptedInputTest, ProcessedValueGoesThroughTheAxisSettingsRawIsAsGiven)
{
    input->setAxis("Axis_1", 0.6f);
    input->setAxis("Axis_2", -0.4f);
    input->setAxis("Custom", 2.0f);  // not in the settings: as given
    app.frame(0.02f);
    EXPECT_NEAR(Input::getAxis("Axis_1"), 0.25f, 1e-6f);  // (0.6 - 0.2) / 0.8 * 0.5
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Axis_1"), 0.6f);
    // Axis_2 keeps its built-in settings, where a tiny dead zone takes a little off: 0.001 would
    // give (0.4 - 0.001) / 0.999 = 0.3994.
    EXPECT_NEAR(Input::getAxis("Axis_2"), -0.3994f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Axis_2"), -0.4f);
    EXPECT_FLOAT_EQ(Input::getAxis("Custom"), 2.0f);
    // Every axis of the settings exists from the first frame on, reading 0 until set.
    EXPECT_TRUE(Input::hasAxis("VBCthr"));
    // An unknown axis would read 0 as well; it is hasAxis above that proves an axis exists.
    EXPECT_EQ(Input::getAxis("Axis_10"), 0.0f);
}

TEST_F(ScriptedInputTest, AxisSetBeforeAFrameReachesItsFirstStepAndOneSetInAStepTheNext)
{
    input->setAxis("Axis_1", 1.0f);
    // Step 1 records 0.5 before the callback reverses the axis, and step 2 of the same frame must
    // already read -0.5. Publishing once per frame would leave both at 0.5.
    StepReader::onStep = [this](int step) {
        if (step == 1)
            input->setAxis("Axis_1", -1.0f);
    };
    app.frame(0.04f);  // two physics steps
    ASSERT_EQ(StepReader::seen.size(), 2u);
    EXPECT_FLOAT_EQ(StepReader::seen[0], 0.5f);
    EXPECT_FLOAT_EQ(StepReader::seen[1], -0.5f);
}

// The backend keeps the state's entries between frames; a reset or a hand-written entry must not
// leave it writing into entries that are gone, nor hide a hand-written value for good.
TEST_F(ScriptedInputTest, KeepsPublishingAfterAResetAndOverHandWrittenValues)
{
    input->setAxis("Axis_1", 1.0f);
    app.frame(0.02f);
    // The script still holds 1.0 for this axis, so the next frame must write 0.5 over the 0.9
    // although nothing was set on the backend in between.
    Input::state().axes["Axis_1"] = 0.9f;
    Input::state().axes["Other"] = 3.0f;  // a new entry
    app.frame(0.02f);
    EXPECT_FLOAT_EQ(Input::getAxis("Axis_1"), 0.5f);
    EXPECT_FLOAT_EQ(Input::getAxis("Other"), 3.0f);

    Input::reset();
    Input::setBackend(input);
    input->setAxis("Custom", -2.0f);
    app.frame(0.02f);
    // Axis_1 was not set again after the reset: the backend keeps its own values and publishes
    // them into the new state.
    EXPECT_FLOAT_EQ(Input::getAxis("Axis_1"), 0.5f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Custom"), -2.0f);
    EXPECT_FALSE(Input::hasAxis("Other"));
}

TEST_F(ScriptedInputTest, WheelLastsOneFrameKeysAndMouseHold)
{
    input->scroll(1.0f);
    input->scroll(1.0f);
    // Scrolling adds up within a frame: 1 + 1 - 0.5 = 1.5.
    input->setAxis("Mouse ScrollWheel", -0.5f);  // the wheel axis scrolls too
    input->setKey(KeyCode::W, true);
    input->setMousePosition({10.0f, 20.0f});
    app.frame(0.02f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), 1.5f);
    EXPECT_FLOAT_EQ(Input::state().scrollWheel, 1.5f);
    EXPECT_TRUE(Input::getKey(KeyCode::W));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10.0f, 20.0f, 0.0f));
    // Nothing is set before this frame, so the wheel falls back to 0 by itself while the key stays
    // down.
    app.frame(0.02f);
    EXPECT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_TRUE(Input::getKey(KeyCode::W));
    input->setKey(KeyCode::W, false);
    app.frame(0.02f);
    EXPECT_FALSE(Input::getKey(KeyCode::W));
}

TEST_F(ScriptedInputTest, TouchesReportTheirMovementSinceTheLastFrame)
{
    input->touchDown(0, {100.0f, 100.0f});
    input->touchDown(1, {200.0f, 100.0f});
    app.frame(0.02f);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).deltaPosition, glm::vec2(0.0f));
    // Both moves fall into one frame. The delta is taken from the last frame's position, 220 - 200
    // = 20 and 80 - 100 = -20, not from the previous move, which would give 10 and -10.
    input->touchMove(1, {210.0f, 90.0f});
    input->touchMove(1, {220.0f, 80.0f});
    app.frame(0.02f);
    EXPECT_EQ(Input::getTouch(1).position, glm::vec2(220.0f, 80.0f));
    EXPECT_EQ(Input::getTouch(1).deltaPosition, glm::vec2(20.0f, -20.0f));
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(0.0f));
    app.frame(0.02f);
    EXPECT_EQ(Input::getTouch(1).deltaPosition, glm::vec2(0.0f));
    input->touchUp(0);
    app.frame(0.02f);
    ASSERT_EQ(Input::touchCount(), 1);
    // getTouch takes a place in the list, not a finger id: with finger 0 lifted, finger 1 moves up
    // to place 0.
    EXPECT_EQ(Input::getTouch(0).fingerId, 1);
}

TEST(Input, UnknownAxisReadsZeroWithOneError)
{
    testsupport::LogCapture log;
    Input::reset();
    // Three reads, raw and processed, may leave only one message, so an axis polled in each step
    // does not flood the log.
    EXPECT_EQ(Input::getAxis("Axis_99"), 0.0f);
    EXPECT_EQ(Input::getAxisRaw("Axis_99"), 0.0f);
    EXPECT_EQ(Input::getAxis("Axis_99"), 0.0f);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].type, LogType::Error);
    EXPECT_NE(log.entries()[0].condition.find("Axis_99"), std::string::npos);
}

TEST(Input, AxisReaderFollowsTheNameTheValueAndAReset)
{
    testsupport::LogCapture log;
    Input::reset();
    // One reader goes through a missing name, a changed value, another name and a reset, so
    // whatever it keeps between calls must not go stale.
    AxisReader reader;
    EXPECT_EQ(reader.read("Axis_1"), 0.0f);  // missing: reported as by getAxis
    EXPECT_EQ(log.entries().size(), 1u);
    auto& axes = Input::state().axes;
    axes["Axis_1"] = 0.25f;
    axes["Axis_2"] = -0.5f;
    EXPECT_EQ(reader.read("Axis_1"), 0.25f);
    axes["Axis_1"] = 0.75f;
    EXPECT_EQ(reader.read("Axis_1"), 0.75f);
    EXPECT_EQ(reader.read("Axis_2"), -0.5f);
    Input::reset();
    // The state is fetched afresh instead of through the axes reference taken before the reset.
    Input::state().axes["Axis_2"] = 1.0f;
    EXPECT_EQ(reader.read("Axis_2"), 1.0f);
    Input::reset();
}
