/*
 * Runs the built command-line programs as child processes and judges them from outside, by exit
 * code, printed messages and the files they leave. Each test starts in its own empty data folder,
 * writes the script it needs there, and reads traces, settings or sound back from the same place.
 * A bad argument is expected to give exit code 2 and a failed trace write 4, while a completed run
 * gives 0.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "app/Scenes.h"

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <sstream>

#include "headless/Trace.h"
#include "support/LocaleGuard.h"
#include "support/Table.h"
#include "support/TestSupport.h"

namespace {

using Result = testsupport::CommandResult;  // output: stdout and stderr

// `environment`: "NAME=value " words put before the command.
Result runHeadless(const std::string& args, const std::string& environment = "")
{
    // The environment words stand unquoted before the program so that the shell takes them as
    // assignments; they must end in a space.
    return testsupport::runCommand(environment + "'" + HELISIM_HEADLESS + "' " + args + " 2>&1");
}

class Runner : public testsupport::DataDirTest {};

}  // namespace

TEST_F(Runner, BadArgumentsEndTheRunWithAMessageBeforeAnythingRuns)
{
    // The fault sits on the third line, and the comment line counts, hence "bad.txt:3" in the
    // expected message.
    dir.write("bad.txt", "0 axis Axis_1 0.5\n# fine so far\n1 axis Axis_1 lots\n");
    struct Case {
        std::string args;
        std::string message;
    };
    // The limit of 10000000 s divided by 86400 s a day is 115.7, the "about 116 days" of the
    // message.
    const Case cases[] = {
        {"--fly", "unknown option \"--fly\""},
        {"--seconds", "option --seconds needs a value S"},
        {"--seconds abc", "bad number of seconds \"abc\""},
        {"--scene Nowhere", "unknown scene \"Nowhere\""},
        {"--script missing.txt", "cannot read script \"missing.txt\""},
        {"--script bad.txt --trace t.csv", "bad.txt:3: bad axis value \"lots\""},
        {"--trace no/folder/t.csv", "cannot write trace \"no/folder/t.csv\""},
        {"--seconds 1e18", "number of seconds \"1e18\" is more than 10000000 (about 116 days)"},
        {"--script .", "cannot read script \".\": it is a folder"},
        {"--script /dev/zero", "script \"/dev/zero\" is larger than 64 MiB"},
        {"--audio no/folder/a.wav", "cannot write audio \"no/folder/a.wav\""},
    };
    for (const Case& c : cases) {
        Result r = runHeadless(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find("helisim-headless: " + c.message), std::string::npos) << c.args << "\n" << r.output;
    }
    EXPECT_FALSE(dir.exists("t.csv"));  // the script failed before the trace was made
}

// A trace that cannot be written whole (a full disk, a file-size limit) ends the run with a
// message naming the file and a non-zero exit, never a cut trace reported as done.
TEST_F(Runner, AFailedTraceWriteEndsTheRunWithExitFour)
{
    // On Linux /dev/full refuses every write as a full disk would. The ulimit counts blocks of 512
    // or 1024 bytes depending on the shell, so the file may reach 8 KiB at most; the 200 rows of 2
    // s pass that once they average 41 bytes.
    const struct {
        const char* prefix;  // shell words before the runner
        const char* file;
        const char* reason;
    } cases[] = {
        {"", "/dev/full", "No space left on device"},
        {"ulimit -f 8; ", "t.csv", "File too large"},  // the runner ignores SIGXFSZ, as the simulator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string command =
            std::string(c.prefix) + "'" + HELISIM_HEADLESS + "' --scene Field --seconds 2 --trace " + c.file + " 2>&1";
        const testsupport::CommandResult run = testsupport::runCommand(command);
        const std::string& output = run.output;
        ASSERT_NE(run.code, -1) << "ended by a signal\n" << output;
        EXPECT_EQ(run.code, 4) << output;
        EXPECT_NE(output.find(std::string("helisim-headless: cannot write trace \"") + c.file + "\": " + c.reason),
                  std::string::npos)
            << output;
    }
}

// The runner writes the settings files in the user's number format, as the simulator reads
// them; its trace keeps the decimal point.
TEST_F(Runner, UsesTheUsersLocaleForTheSettingsAndAPointInTheTrace)
{
    // Serves to find out whether the locale is installed. A child process does not inherit
    // setlocale, so the runner gets the same locale through LC_ALL below.
    testsupport::LocaleGuard de(testsupport::decimalCommaLocale);
    if (!de.ok())
        GTEST_SKIP() << "locale " << testsupport::decimalCommaLocale << " is not installed (run scripts/setup.sh)";
    dir.write("ok.txt", "0 axis Axis_5 0.2\n");
    Result r = runHeadless(std::string("--scene Field --seconds 0.5 --script ok.txt --trace t.csv"),
                           std::string("LC_ALL=") + testsupport::decimalCommaLocale + " ");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string profile = dir.read("settings/Helis/Logo600.txt");
    EXPECT_NE(profile.find("Ic=0,02\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("lift_factor=0,7\n"), std::string::npos) << profile;
    const std::string trace = dir.read("t.csv");
    const std::string row = trace.substr(trace.find('\n') + 1, trace.find('\n', trace.find('\n') + 1));
    // rfind from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(row.rfind("0.01,Field,", 0), 0u) << row;
}

#ifdef HELISIM_SIMULATOR
TEST_F(Runner, TheSimulatorWithoutADisplaySaysSoAndExits)
{
    // Both display variables and any chosen SDL driver are removed, so a desktop session running
    // the tests cannot supply a window. If the program hangs, timeout ends it with code 124, which
    // is non-zero too; the message check is what tells a hang from a proper refusal.
    const std::string command =
        std::string("timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") + HELISIM_SIMULATOR + "' 2>&1";
    const testsupport::CommandResult run = testsupport::runCommand(command);
    const std::string& output = run.output;
    ASSERT_NE(run.code, -1) << output;
    EXPECT_NE(run.code, 0);
    EXPECT_NE(output.find("helisim: found no display to open the window on"), std::string::npos) << output;
}
#endif

// At 0.01 s a step, one second must give 100 rows under the header. The quotient is rounded
// because the step has no exact binary value, and cutting it off could give 99. The last row reads
// t = 1, so a row carries the time at the end of its step.
TEST_F(Runner, TracesEveryPhysicsStepOfTheRun)
{
    dir.write("ok.txt", "0 axis Axis_1 0.5\n0.5 key w down\n1 wheel 1\n");
    Result r = runHeadless("--scene Field --seconds 1 --script ok.txt --trace t.csv");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::vector<std::string> lines = testsupport::lines(dir.read("t.csv"));
    ASSERT_FALSE(lines.empty());
    // The splitting removed the line end that traceHeader includes, so it is put back for the
    // comparison.
    EXPECT_EQ(lines[0] + "\n", headless::traceHeader());
    // one row per physics step
    EXPECT_EQ(static_cast<int>(lines.size()) - 1, static_cast<int>(std::lround(1.0 / app::physicsStep)));
    const std::vector<std::string> last = testsupport::cells(lines.back(), ',');
    ASSERT_GE(last.size(), 2u);
    EXPECT_NEAR(std::stod(last[0]), 1.0, 1e-4);
    EXPECT_EQ(last[1], "Field");
}

#ifdef HELISIM_HAS_AUDIO_MODULE
TEST_F(Runner, RecordsWhatThePilotHearsInStepWithTheRun)
{
    // 1.5 s of flight: 90 frames of 800 stereo samples.
    Result r = runHeadless("--scene Field --seconds 1.5 --audio a.wav");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string wav = dir.read("a.wav");
    // A 44-byte header, then 4 bytes per stereo sample: 90 * 800 * 4 = 288000, so 288044 in all.
    ASSERT_EQ(wav.size(), 44u + 90u * 800u * 4u);
    // WAV numbers are little-endian. Each byte passes through uint8_t first, since a plain char of
    // 0x80 or more may be negative and would set all the higher bits.
    auto u16 = [&](std::size_t at) {
        return unsigned(std::uint8_t(wav[at])) | unsigned(std::uint8_t(wav[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes, giving 288036; the data size further down
    // counts the samples alone, 288000.
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u);      // PCM
    EXPECT_EQ(u16(22), 2u);      // stereo
    EXPECT_EQ(u32(24), 48000u);  // Hz
    EXPECT_EQ(u16(34), 16u);     // bits
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(u32(40), wav.size() - 44);
    // The motor is heard once the rotor turns, in both ears alike (the helicopter is ahead).
    double left = 0, right = 0;
    // Starts at frame 45, which is 0.75 s into the run, and steps one stereo sample at a time.
    // Squares are summed because the positive and negative halves of a wave would otherwise
    // cancel.
    for (std::size_t at = 44 + 45 * 800 * 4; at + 4 <= wav.size(); at += 4) {
        left += std::pow(double(std::int16_t(u16(at))), 2);
        right += std::pow(double(std::int16_t(u16(at + 2))), 2);
    }
    EXPECT_GT(left, 0.0);
    EXPECT_NEAR(left / right, 1.0, 0.1);
}
#endif
