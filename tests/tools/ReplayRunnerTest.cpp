// helisim-headless records its flights, replays them (--replay) and exports them (--trace).
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "recorder/FlightRecording.h"
#include "support/Table.h"
#include "support/TestSupport.h"

namespace {

// Appends to output rather than replacing it, so a test that makes several calls clears the string
// between them. Error messages land there too, through 2>&1.
int runHeadless(const std::string& args, std::string& output)
{
    testsupport::CommandResult r = testsupport::runCommand(std::string("'") + HELISIM_HEADLESS + "' " + args + " 2>&1");
    output += r.output;
    return r.code;
}

using testsupport::lines;

// Lays the file out as the encoded header followed by one block of recordSize bytes per step,
// reusing a single buffer. Tests read a real recording, alter one field and write it back through
// here, so that field is the only intended difference.
void writeRecording(const std::string& path, const recorder::Recording& r)
{
    std::string out = recorder::encodeHeader(r);
    std::array<unsigned char, recorder::recordSize> rec;
    for (const recorder::StepRecord& s : r.steps) {
        recorder::encodeStep(s, rec);
        out.append(reinterpret_cast<const char*>(rec.data()), rec.size());
    }
    std::ofstream(path, std::ios::binary) << out;
}

class ReplayRunner : public testsupport::DataDirTest {
protected:
    // The rolling-over flight: a strike, the reload, another strike; the trace of it all.
    std::vector<std::string> fly()
    {
        std::string output;
        const std::string script = std::string(HELISIM_SOURCE_DIR) + "/tests/flights/rollover.txt";
        EXPECT_EQ(runHeadless("--scene Field --seconds 16 --script '" + script + "' --trace all.csv", output), 0)
            << output;
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.file("Flights")))
            files.push_back(e.path().string());
        // A directory is listed in no particular order. The tests take the first name as the first
        // flight and match the files to the trace in sequence, so the names must sort in flight
        // order.
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(ReplayRunner, EveryFlightReplaysAndExportsAsTheRunnerTracedIt)
{
    const std::vector<std::string> files = fly();
    ASSERT_GE(files.size(), 2u);
    const std::vector<std::string> all = lines(dir.read("all.csv"));
    // Runs on across the files and starts at 1 to pass the header: if the first flight has n rows,
    // the second is compared from row n + 1.
    std::size_t row = 1;
    for (const std::string& f : files) {
        std::string output;
        ASSERT_EQ(runHeadless("--replay '" + f + "' --trace one.csv", output), 0) << f << ": " << output;
        const std::vector<std::string> one = lines(dir.read("one.csv"));
        ASSERT_GT(one.size(), 1u);
        EXPECT_EQ(one[0], all[0]);
        for (std::size_t i = 1; i < one.size(); ++i, ++row) {
            ASSERT_LT(row, all.size());
            ASSERT_EQ(one[i], all[row]) << f << " row " << i;
        }
    }
    // After the last match row is one past the end, so a smaller value means traced steps that no
    // file holds.
    EXPECT_EQ(row, all.size());  // every step of the run belongs to one recording
}

TEST_F(ReplayRunner, ADivergingReplayNamesTheStep)
{
    const std::string f = fly().at(0);
    recorder::Recording r;
    std::string reason;
    ASSERT_TRUE(recorder::readRecording(f, r, reason)) << reason;
    ASSERT_GT(r.steps.size(), 300u);
    // Index 299 is step 300, which at 0.01 s a step is t = 3 s. For a height near 1 neighbouring
    // floats lie about 1.2e-7 apart, so adding 1e-6 does change the stored value.
    r.steps[299].position.y += 1e-6f;
    writeRecording("changed.flight", r);
    std::string output;
    EXPECT_EQ(runHeadless("--replay changed.flight", output), 5);
    EXPECT_NE(output.find("the replay diverges from the recording at step 300 (t = 3 s)"), std::string::npos) << output;
}

TEST_F(ReplayRunner, AnotherProgramsRecordingExportsItsRecordedStates)
{
    const std::string f = fly().at(0);
    recorder::Recording r;
    std::string reason;
    ASSERT_TRUE(recorder::readRecording(f, r, reason)) << reason;
    r.program = "helisim 0.9";
    writeRecording("old.flight", r);
    std::string output;
    // Exit code 6 still comes with a full trace: the header and one row for each recorded step.
    EXPECT_EQ(runHeadless("--replay old.flight --trace old.csv", output), 6);
    EXPECT_NE(output.find("recorded by \"helisim 0.9\", not this program"), std::string::npos) << output;
    const std::vector<std::string> old = lines(dir.read("old.csv"));
    ASSERT_EQ(old.size(), r.steps.size() + 1);
    EXPECT_EQ(old[1].substr(0, 11), "0.01,Field,");
}

TEST_F(ReplayRunner, UnreadableFilesAndTheRecordSwitch)
{
    dir.write("notes.flight", "not a flight\n");
    std::string output;
    EXPECT_EQ(runHeadless("--replay notes.flight", output), 2);
    EXPECT_NE(output.find("notes.flight: not a flight recording"), std::string::npos) << output;
    // Without this the first message would still be in output when the next one is searched for.
    output.clear();
    EXPECT_EQ(runHeadless("--replay missing.flight", output), 2);
    EXPECT_NE(output.find("missing.flight: it cannot be opened"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(runHeadless("--scene Field --seconds 1 --record off", output), 0) << output;
    // The folder is new for each test, so a Flights folder here could only come from this run.
    EXPECT_FALSE(dir.exists("Flights"));
    output.clear();
    EXPECT_EQ(runHeadless("--scene Field --record maybe", output), 2);
}

}  // namespace
