/*
 * Tests the widget commands at three depths: the argument checks at parse time, whole runs of the
 * runner inside this process, and a hand-made frame loop for the touch commands. The whole runs go
 * through a fixture that writes the script into a data folder and keeps the exit code and
 * messages. Mistakes visible in the text alone are found while parsing; those that depend on the
 * screen end the run when their command falls due.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSettings.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiOps.h"
#include "headless/Runner.h"
#include "headless/Script.h"
#include "screens/ScreenScenes.h"
#include "support/TestSupport.h"

using namespace headless;

namespace {

class WidgetCommands : public testsupport::DataDirTest {
protected:
    // Runs the runner in this process on a script; returns the exit code, `err` its messages.
    int runScript(const std::string& script, double seconds = 1.0)
    {
        // The file is written into the data folder but passed on by its bare name, so that folder
        // has to be the current one. The bare name is also why the expected messages begin with
        // "s.txt:".
        dir.write("s.txt", script);
        Options o;
        o.script = "s.txt";
        o.seconds = seconds;
        std::ostringstream out;
        int code = run(o, out);
        err = out.str();
        return code;
    }
    // Replaced by each run, so it holds the messages of the last one only.
    std::string err;
};

}  // namespace

TEST(WidgetCommandScripts, ArgumentsAreCheckedWhenTheScriptIsRead)
{
    auto table = defaultCommands(engine::InputSettings::builtIn());
    struct Case {
        const char* text;
        const char* error;
    };
    // An option index must be a whole number from 0 up. Whether the dropdown has that many options
    // depends on the screen, so that is checked only when the command runs.
    const Case cases[] = {
        {"1 press", "run.txt:1: wrong number of arguments, expected press NAME"},
        {"1 toggle calib_Max_Min maybe", "run.txt:1: expected on or off, got \"maybe\""},
        {"1 slider Axis_1 full", "run.txt:1: bad slider value \"full\""},
        {"1 select Dropdown_pitch -1", "run.txt:1: bad option index \"-1\""},
        {"1 select Dropdown_pitch 1.5", "run.txt:1: bad option index \"1.5\""},
        {"1 type", "run.txt:1: wrong number of arguments, expected type NAME TEXT"},
        {"1 touch 10", "run.txt:1: wrong number of arguments, expected touch X Y"},
        {"1 release now", "run.txt:1: wrong number of arguments, expected release"},
    };
    for (const Case& c : cases) {
        std::string error = "(no error)";
        try {
            Script::parse(c.text, "run.txt", table);
        } catch (const ScriptError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.text;
    }

    // type takes the rest of the line as it stands.
    Script s = Script::parse("1 type p_center   0,25 # kept  \r\n"
                             "2 type exp_p_f\n"
                             "3 type heliName_f \"  two  blanks \"\n",
                             "run.txt", table);
    ASSERT_EQ(s.commands().size(), 3u);
    // Blanks before the text and at the end of the line are dropped, and so is the carriage
    // return. The # stays in the text instead of starting a comment.
    EXPECT_EQ(s.commands()[0].args, (std::vector<std::string>{"p_center", "0,25 # kept"}));
    // Leaving the text out is allowed and gives an empty second argument, which is how a script
    // empties a field.
    EXPECT_EQ(s.commands()[1].args, (std::vector<std::string>{"exp_p_f", ""}));
    // Quotes keep the blanks at both ends and the double ones inside.
    EXPECT_EQ(s.commands()[2].args, (std::vector<std::string>{"heliName_f", "  two  blanks "}));
}

TEST_F(WidgetCommands, AScriptWalksTheScreensAndTheirFilesAreWritten)
{
    // Each press that changes the screen is followed by a gap of 0.1 s, which is six frames, so
    // the next command meets the widgets of the new screen. Commands for the same screen can share
    // a time, as the two at 0.3 do.
    int code = runScript("0.1 press Transmitter\n"
                         "0.2 type exp_p_f 150\n"
                         "0.3 select Dropdown_Throttle 10\n"
                         "0.3 toggle rev_r_t on\n"
                         "0.4 press Back\n"
                         "0.5 press Field_change\n"
                         "0.6 toggle toggle_Logo600 on\n"
                         "0.7 press Back\n");
    ASSERT_EQ(code, 0) << err;
    std::string prefs = dir.read("settings/userPrefs.txt");
    // The stored values differ from what was entered: option 10 is saved under its name, the
    // switched-on reverse toggle as -1, and the typed 150 as 99.
    for (const char* line : {"Throttle_axis=VBCthr\n", "rev_r=-1\n", "exp_p=99\n"})
        EXPECT_NE(prefs.find(line), std::string::npos) << line;
    EXPECT_NE(dir.read("settings/Field.txt").find("heliName=Logo600\n"), std::string::npos);
}

TEST_F(WidgetCommands, ACommandTheScreenCannotTakeEndsTheRun)
{
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"0.1 press Transmitter\n0.3 press Star_sim\n0.5 press Back\n",
         "s.txt:2: no widget \"Star_sim\" on screen \"Transmitter\""},
        {"0.1 toggle Star_sim on\n", "s.txt:1: \"Star_sim\" on screen \"Main_menu\" is not a toggle"},
        {"0.1 press Transmitter\n0.3 toggle calib_Max_Min on\n0.4 type p_max 2\n",
         "s.txt:3: text field \"p_max\" on screen \"Transmitter\" is not interactable"},
        {"0.1 press Transmitter\n0.3 select Dropdown_pitch 11\n",
         "s.txt:2: dropdown \"Dropdown_pitch\" on screen \"Transmitter\" has 11 options, no option 11"},
        {"0.1 press Transmitter\n0.3 slider Axis_1 0.5\n",
         "s.txt:2: slider \"Axis_1\" on screen \"Transmitter\" is not interactable"},
        {"0.1 press Field_change\n0.3 toggle toggle1 off\n",
         "s.txt:2: toggle \"toggle1\" on screen \"Field_change\" stays on"},
        {"0.1 drag 10 10\n", "s.txt:1: drag without a touch"},
        {"0.1 touch 10 10\n0.2 touch 20 20\n", "s.txt:2: touch while the finger is down (release it first)"},
    };
    for (const Case& c : cases) {
        // Settings saved by one case must not change the widgets that the next case meets.
        std::filesystem::remove_all(dir.path() / "settings");
        // 3 is the code run() gives for a command that could not be carried out. The comparison
        // below takes the whole output, so nothing else may be written.
        EXPECT_EQ(runScript(c.script), 3) << c.script;
        EXPECT_EQ(err, std::string("helisim-headless: ") + c.message + "\n");
    }
    EXPECT_FALSE(dir.exists("settings/userPrefs.txt"));  // the first case stopped before its Back
}

TEST_F(WidgetCommands, OneFingerReachesTheWidgetsAndTheTouches)
{
    // This test does not go through run(), so it sets up the scene list, the screen size and the
    // input backend itself.
    engine::SceneManager::clearRegistry();
    app::registerScreenScenes();
    engine::Platform::setScreenSize(1280, 720);
    auto input = std::make_shared<engine::ScriptedInput>();
    engine::Input::reset();
    engine::Input::setBackend(input);
    Script script = Script::parse("0 touch 300 300\n0.05 drag 300 420\n0.1 drag 300 500\n0.15 release\n", "s.txt",
                                  defaultCommands(input->settings()));
    engine::Application app;
    ASSERT_TRUE(app.start("HeliSettings"));
    RunContext context{*input, app, {}};
    auto* form = engine::ui::findWidget<engine::ui::ScrollView>("Form_helicopter");
    ASSERT_NE(form, nullptr);

    std::vector<int> touches;
    // The script runs before each frame and the count is taken after it. At 60 frames a second the
    // drags fall on frames 3 and 6 and the release on frame 9, so frames 0 to 8 show one touch and
    // frames 9 to 11 none.
    for (int k = 0; k < 12; ++k) {
        script.runDue(k * frameTime, context);
        app.frame(static_cast<float>(frameTime));
        touches.push_back(engine::Input::touchCount());
        // The second drag has just run in this frame, so the touch must already be at its target.
        if (k == 6) {
            ASSERT_EQ(engine::Input::touchCount(), 1);
            EXPECT_EQ(engine::Input::getTouch(0).position, glm::vec2(300, 500));
        }
    }
    EXPECT_EQ(touches, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_NEAR(form->scrollPosition(), 200.0f, 1e-3f);  // dragged 200 pixels up at one pixel a unit
    engine::SceneManager::unload();
    // The input state is shared by the whole process, so it is cleared for the tests that follow.
    engine::Input::reset();
}
