// The runner's wind: calm air flies the example flights byte for byte as without wind, and
// the `wind` command sets the air of a run.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

// Starts the runner as a separate process for each flight and collects the files it leaves. Each
// flight names its own folder, so that several results can be compared within one test.
class WindRun : public testsupport::DataDirTest {
protected:
    // A file that the run did not write is kept as an empty text, and the code stays -1 unless the
    // process exits normally.
    struct Result {
        int code = -1;
        std::string trace, heliLogger, powerLogger, motorLogger, profile, err;
    };

    // Flies `script` (its text) for `seconds` in the folder `name` below the data folder,
    // which holds `windFile` as its "Wind" settings file unless that is empty.
    Result fly(const std::string& name, const std::string& script, double seconds, const std::string& windFile = "")
    {
        dir.write(name + "/run.txt", script);
        if (!windFile.empty())
            dir.write(name + "/settings/Wind.txt", windFile);
        const std::string folder = dir.file(name);
        // The command changes into the flight's folder first, so the script, the trace, the error
        // text and the runner's own Logs and settings all use paths relative to it.
        std::string command = "cd '" + folder + "' && '" HELISIM_HEADLESS "' --scene Field --seconds " +
                              std::to_string(seconds) + " --script run.txt --trace trace.csv 2> err.txt";
        int status = std::system(command.c_str());
        Result r;
        // std::system returns a wait status, not the exit code itself, so the code has to be taken
        // out of it.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        auto read = [&](const std::string& file) {
            return dir.exists(name + "/" + file) ? dir.read(name + "/" + file) : std::string();
        };
        r.trace = read("trace.csv");
        r.heliLogger = read("Logs/heliLogger.txt");
        r.powerLogger = read("Logs/powerLogger.txt");
        r.motorLogger = read("Logs/MotorLogger.txt");
        r.profile = read("settings/Helis/Logo600.txt");
        r.err = read("err.txt");
        return r;
    }
};

// A file that cannot be opened gives an empty text instead of an error, so a caller has to check
// for that.
std::string flightScript(const std::string& file)
{
    std::ifstream in(std::string(HELISIM_SOURCE_DIR) + "/tests/flights/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(WindRun, CalmAirFliesTheExampleFlightsByteForByte)
{
    for (const char* file : {"hover.txt", "autorotation.txt", "rollover.txt"}) {
        SCOPED_TRACE(file);
        const std::string script = flightScript(file);
        ASSERT_FALSE(script.empty());
        // Gives each run a folder of its own, such as hover.txt_none and hover.txt_file.
        const std::string base = std::string(file) + "_";
        Result without = fly(base + "none", script, 16);
        // The two calm runs use different directions, 135 and 200 degrees, to show that the
        // direction has no effect at speed 0. The wind line goes in front of the script, which
        // leaves the times of the flight as they are.
        Result calmFile = fly(base + "file", script, 16, "speed=0\nfromDeg=135\nturbulence=none\n");
        Result calmCommand = fly(base + "command", "0 wind 0 200 none\n" + script, 16);
        ASSERT_EQ(without.code, 0) << without.err;
        // Two missing files would compare as equal, so the sizes make sure that there is something
        // to compare.
        ASSERT_GT(without.trace.size(), 10000u);
        ASSERT_GT(without.heliLogger.size(), 1000u);  // after a crash the tables start anew
        for (const Result* r : {&calmFile, &calmCommand}) {
            EXPECT_EQ(r->code, 0) << r->err;
            // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both
            // files.
            EXPECT_TRUE(r->trace == without.trace);
            EXPECT_TRUE(r->heliLogger == without.heliLogger);
            EXPECT_TRUE(r->powerLogger == without.powerLogger);
            EXPECT_TRUE(r->motorLogger == without.motorLogger);
            EXPECT_TRUE(r->profile == without.profile);
        }
    }
}

TEST_F(WindRun, WindCommandBlowsAndRepeats)
{
    const std::string script = flightScript("hover.txt");
    Result calm = fly("calm", script, 14);
    // Gusty and again have the same command and must match exactly, so the turbulence has to be
    // repeatable. Steady leaves the third argument out and differs from gusty in the turbulence
    // alone.
    Result gusty = fly("gusty", "0 wind 6 90 light\n" + script, 14);
    Result again = fly("again", "0 wind 6 90 light\n" + script, 14);
    Result steady = fly("steady", "0 wind 6 90\n" + script, 14);
    ASSERT_EQ(gusty.code, 0) << gusty.err;
    EXPECT_FALSE(gusty.trace == calm.trace);
    EXPECT_FALSE(gusty.trace == steady.trace) << "turbulence";
    EXPECT_TRUE(gusty.trace == again.trace) << "the same gusts every run";
}

TEST_F(WindRun, BadWindCommandsAreRejectedBeforeTheRun)
{
    struct Case {
        const char* line;
        const char* message;
    };
    for (const Case& c :
         {Case{"1 wind 16 0", "wind speed \"16\" is outside 0 to 15 m/s"},
          Case{"1 wind -1 0", "wind speed \"-1\" is outside 0 to 15 m/s"},
          Case{"1 wind 5 north", "bad wind direction \"north\""},
          Case{"1 wind 5 0 gusty", "unknown turbulence \"gusty\", expected none, light, moderate or severe"},
          Case{"1 wind 5", "wrong number of arguments, expected wind SPEED FROM_DEG [TURBULENCE]"}}) {
        SCOPED_TRACE(c.line);
        // The cases can share one folder because the script is overwritten each time and the
        // runner stops before it opens the trace. That is also why the trace has to be empty.
        Result r = fly("bad", std::string(c.line) + "\n", 1);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(std::string("run.txt:1: ") + c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.trace.empty());
    }
}

}  // namespace
