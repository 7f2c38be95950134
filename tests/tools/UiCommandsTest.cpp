/*
 * Runs script commands against real widgets in a small scene and reads the widgets back. The first
 * test only parses and looks at the error text. The second registers a scene, starts it, attaches
 * a listener to the button, and then lets one script act on all the widgets at time 0. A second
 * script changes the dropdown again and lifts the finger.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSettings.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiOps.h"
#include "headless/Runner.h"
#include "headless/Script.h"
#include "radio/SquareJoystick.h"
#include "support/TestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace headless;

TEST(UiCommands, ArgumentErrorsCarryFileAndLine)
{
    auto table = defaultCommands(InputSettings::builtIn());
    struct Case {
        const char* line;
        const char* error;
    };
    for (Case c : {Case{"0 toggle a maybe", "run.txt:1: expected on or off, got \"maybe\""},
                   Case{"0 slider a high", "run.txt:1: bad slider value \"high\""},
                   Case{"0 touch -2 10 10", "run.txt:1: bad pointer \"-2\""},
                   Case{"0 drag 0 10", "run.txt:1:"}, Case{"0 press", "run.txt:1:"}}) {
        std::string what = "(no error)";
        try {
            Script::parse(c.line, "run.txt", table);
        } catch (const ScriptError& e) {
            what = e.what();
        }
        // rfind from position 0 matches only at the start of the message, so a case may give just
        // the beginning. "run.txt:1:" accepts whatever explanation follows the position.
        EXPECT_EQ(what.rfind(c.error, 0), 0u) << c.line << " -> " << what;
    }
}

TEST(UiCommands, OperateTheActiveScenesWidgets)
{
    // The size is fixed before the scene is built, so the anchored widgets and the touch position
    // below refer to the same screen.
    Platform::setScreenSize(1280, 720);
    SceneManager::registerScene("ui-script", [](Scene& scene) {
        GameObject& canvas = createCanvas(scene);
        addWidget<Button>(canvas, "Star_sim", {Anchor::TopLeft, {0, 0}, {100, 40}});
        addWidget<Toggle>(canvas, "joysticks_on", {Anchor::TopLeft, {0, -50}, {100, 40}});
        addWidget<Slider>(canvas, "thrSlider", {Anchor::TopLeft, {0, -100}, {100, 40}});
        addWidget<Dropdown>(canvas, "Dropdown_pitch", {Anchor::TopLeft, {0, -150}, {100, 40}})
            .addOptions({"Axis_1", "Axis_2", "VBCthr"});
        addWidget<InputField>(canvas, "exp_p_f", {Anchor::TopLeft, {0, -200}, {100, 40}});
        auto& stick = addWidget<SquareJoystick>(canvas, "joyStick_left", {Anchor::BottomLeft, {200, 200}, {200, 200}});
        stick.rectTransform().pivot = {0.5f, 0.5f};
    });
    Application app;
    // The scene must be running before findWidget is used, because the button has to exist for the
    // listener to be attached.
    ASSERT_TRUE(app.start("ui-script"));
    app.frame(1.0f / 60.0f);
    int clicks = 0;
    findWidget<Button>("Star_sim")->onClick.addListener([&] { ++clicks; });

    auto table = defaultCommands(InputSettings::builtIn());
    // All commands are due at 0, so a single runDue call carries them out in file order with no
    // frame between them. The press on the missing name comes last, after the commands whose
    // effects are checked. The quotes keep "1 5" together as one text with its blank.
    Script script = Script::parse("0 press Star_sim\n"
                                  "0 toggle joysticks_on on\n"
                                  "0 slider thrSlider 0.75\n"
                                  "0 select Dropdown_pitch VBCthr\n"
                                  "0 type exp_p_f \"1 5\"\n"
                                  "0 touch 0 250 200\n"
                                  "0 press Missing\n",
                                  "run.txt", table);
    ScriptedInput input(InputSettings::builtIn());
    RunContext context{input, app};
    // The capture has to exist before the script runs, or the message about the missing widget
    // would be lost.
    testsupport::LogCapture log;
    script.runDue(0.0, context);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(findWidget<Toggle>("joysticks_on")->isOn());
    EXPECT_FLOAT_EQ(findWidget<Slider>("thrSlider")->value(), 0.75f);
    // The option was selected by its name; VBCthr is the third entry, so its index is 2.
    EXPECT_EQ(findWidget<Dropdown>("Dropdown_pitch")->value(), 2);
    EXPECT_EQ(findWidget<InputField>("exp_p_f")->text(), "1 5");
    // The stick's pivot puts its centre at (200, 200), and it reaches 100 pixels to each side. A
    // touch at (250, 200) is 50 pixels to the right, which gives 50 / 100 = 0.5 across and 0
    // upwards.
    EXPECT_EQ(findWidget<SquareJoystick>("joyStick_left")->input(), glm::vec2(0.5f, 0));
    EXPECT_TRUE(log.contains("UI: no active widget named \"Missing\""));

    // Here the option is given by its index instead of its name. The release has to bring the
    // stick back to its centre.
    Script more = Script::parse("0 select Dropdown_pitch 0\n0 release 0 0 0\n", "run.txt", table);
    more.runDue(0.0, context);
    EXPECT_EQ(findWidget<Dropdown>("Dropdown_pitch")->value(), 0);
    EXPECT_EQ(findWidget<SquareJoystick>("joyStick_left")->input(), glm::vec2(0));
    SceneManager::unload();
}
