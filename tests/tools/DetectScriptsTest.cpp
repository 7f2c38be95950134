// The transmitter screen's Detect buttons driven by runner scripts, as a pilot would use them:
// the axis that is moved ends up in "userPrefs" once the screen is left with Back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "headless/Runner.h"
#include "support/TestSupport.h"

namespace {

class DetectScripts : public testsupport::DataDirTest {
protected:
    // Runs the script on the transmitter screen and returns what "userPrefs" then holds.
    std::string run(const std::string& script, double seconds)
    {
        std::filesystem::remove_all(dir.path() / "settings");
        dir.write("s.txt", script);
        headless::Options o;
        o.scene = "Transmitter";
        o.script = "s.txt";
        o.seconds = seconds;
        std::ostringstream out;
        EXPECT_EQ(headless::run(o, out), 0) << out.str();
        return dir.exists("settings/userPrefs.txt") ? dir.read("settings/userPrefs.txt") : "";
    }
};

// An axis wandering by +-amount around `centre`, a new value every frame from `from` to `to` s.
std::string jitter(const char* axis, float centre, float amount, double from, double to)
{
    std::string lines;
    int frame = 0;
    for (double t = from; t < to; t += 1.0 / 60.0, ++frame) {
        char line[96];
        std::snprintf(line, sizeof line, "%.4f axis %s %.3f\n", t, axis, centre + (frame % 2 ? amount : -amount));
        lines += line;
    }
    return lines;
}

}  // namespace

TEST_F(DetectScripts, TheMovedAxisIsPickedAndBackSavesIt)
{
    struct Case {
        const char* what;
        std::string script;
        const char* saved;
        double seconds = 2.6;
    };
    const Case cases[] = {
        {"pitch stick moved up and down",
         "0.2 press detect_p\n0.6 axis Axis_7 0.9\n0.9 axis Axis_7 -0.9\n1.2 axis Axis_7 0\n2.5 press Back\n",
         "Pitch_axis=Axis_7\n"},
        {"throttle resting at the bottom, moved up",
         "0 axis Axis_9 -1\n0 axis Axis_10 -1\n0.2 press detect_t\n0.8 axis Axis_9 0.5\n1.0 axis Axis_9 1\n2.5 press "
         "Back\n",
         "Throttle_axis=Axis_9\n"},
        {"the larger of two movements wins",
         "0.2 press detect_r\n0.6 axis Axis_6 0.8\n0.7 axis Axis_8 1\n0.8 axis Axis_8 -1\n2.5 press Back\n",
         "Rudder_axis=Axis_8\n"},
        {"a jittering axis beside the moved one",
         jitter("Axis_3", 0.0f, 0.03f, 0.0, 2.4) + "0.5 press detect_e\n1.0 axis VBCthr 1\n1.2 axis VBCthr -1\n"
                                                   "2.5 press Back\n",
         "Elevator_axis=VBCthr\n"},
        {"jitter alone, before and after the press, is never picked",
         jitter("Axis_6", -0.5f, 0.04f, 0.0, 7.4) + "1 press detect_a\n7.5 press Back\n", "Aileron_axis=Axis_3\n", 7.6},
        {"a second press cancels",
         "0.2 press detect_p\n0.4 press detect_p\n0.6 axis Axis_7 1\n0.9 axis Axis_7 -1\n2.5 press Back\n",
         "Pitch_axis=Axis_1\n"},
        {"Back cancels before the pick", "0.2 press detect_p\n0.6 axis Axis_7 1\n0.7 press Back\n",
         "Pitch_axis=Axis_1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string prefs = run(c.script, c.seconds);
        EXPECT_NE(prefs.find(c.saved), std::string::npos) << prefs;
    }
}
