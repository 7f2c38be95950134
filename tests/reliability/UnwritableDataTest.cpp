// The settings writer, the telemetry logger and the runtime log on a data folder they cannot
// write: nothing crashes, the engine log names the file that could not be written, repeated
// failures are not reported step after step, and no setting already saved is lost.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "flight/HeliProfile.h"
#include "logging/LogHandler.h"
#include "logging/Logger.h"
#include "storage/SavePrefs.h"
#include "support/LocaleGuard.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDataDir;

// The flight scene's leaving sequence: "timer" open while "CamPrefs" is written and closed.
void leaveFlightScene()
{
    SavePrefs timer("timer");
    timer.save("counter", 4.0f);
    SavePrefs cam("CamPrefs");
    cam.save("camera_zoom", 42.0f);
    cam.save("joysticks_on", false);
    cam.close();
    timer.close();
}

// The logger is a local object, so its destructor has run before the caller counts the messages.
void runLoggerSteps(int steps)
{
    Logger logger("heliLogger", 0.01f);
    for (int i = 0; i < steps; ++i) {
        // The value in the "time" column advances by 0.02 per step, so 500 steps end at 499 x 0.02
        // = 9.98.
        logger.saveLog("time", static_cast<float>(i) * 0.02f);
        logger.saveLog("Pitch", 0.25f);
        logger.writeCycle();
    }
}

// Counts entries by type, not by text, so a warning that no other expectation names still changes
// the result. The comparison adds 0 or 1 per entry.
int warnings(const testsupport::LogCapture& log)
{
    int n = 0;
    for (const auto& e : log.entries())
        n += e.type == engine::LogType::Warning;
    return n;
}

// The fixed step is process-wide state: the constructor sets it for each test and the destructor
// resets it, so it does not leak into other tests in the same binary.
class UnwritableDataTest : public testsupport::DataDirTest {
protected:
    UnwritableDataTest() { engine::Time::setFixedDeltaTime(0.02f); }
    ~UnwritableDataTest() override { engine::Time::reset(); }

    // Ways a folder of the data folder can refuse files without root-only tricks.
    struct Blocker {
        const char* name;
        std::function<void(const fs::path&)> block;
    };
    // Each block function gets the full path of the folder to spoil, and nothing may exist there
    // yet: create_directory_symlink throws on an existing path, and an ofstream opened on a folder
    // fails without a word.
    static std::vector<Blocker> blockers()
    {
        return {
            {"a regular file where the folder should be",
             [](const fs::path& p) {
                 // Creates the levels above the blocked one, so "settings/Helis" is blocked below
                 // a usable "settings". Where the parent already exists this does nothing.
                 fs::create_directories(p.parent_path());
                 std::ofstream(p) << "not a folder";
             }},
            {"a folder that refuses new files (/proc/self)",
             [](const fs::path& p) {
                 fs::create_directories(p.parent_path());
                 fs::create_directory_symlink("/proc/self", p);
             }},
        };
    }
    // Looks for the full path as plain text, so the relative part must be spelled the way the
    // message prints it, a doubled slash included.
    bool mentions(const std::string& relative) const { return log.containsSubstring(dir.file(relative)); }

    testsupport::LocaleGuard c{"C"};
    engine::Scene scene{"Field"};
};

TEST_F(UnwritableDataTest, SettingsWriterNamesTheFileItCannotWrite)
{
    struct Case {
        const char* blocked;   // below the data folder
        const char* reported;  // the file that must be named
        std::function<void()> save;
        const char* message;
    };
    // The first row blocks the whole settings folder, the second just its Helis subfolder.
    // "settings//CamPrefs.txt" keeps its double slash because the path is compared as text and not
    // normalised.
    const Case cases[] = {
        {"settings", "settings//CamPrefs.txt", leaveFlightScene, "can't create Prefs - CamPrefs"},
        {"settings/Helis", "settings/Helis/Logo600.txt", [] { HeliProfile::defaults().save("Logo600"); },
         "can't create Prefs - Logo600"},
    };
    // Two blockers times two cases give four rounds, and the trace tells which one failed.
    for (const Blocker& blocker : blockers())
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.blocked) + " blocked by " + blocker.name);
            // Clears away the blocker of the previous round. remove_all deletes a symlink itself
            // and does not follow it, so the entries of /proc/self are not touched.
            fs::remove_all(dir.path() / "settings");
            blocker.block(dir.path() / c.blocked);
            // Without this, a message left by an earlier round could satisfy the expectations of
            // this one.
            log.clear();
            c.save();
            EXPECT_TRUE(log.contains(c.message));
            EXPECT_TRUE(mentions(c.reported)) << "no message names " << dir.file(c.reported);
        }
}

TEST_F(UnwritableDataTest, TelemetryLoggerReportsEachFailureOnce)
{
    for (const Blocker& blocker : blockers()) {
        SCOPED_TRACE(blocker.name);
        fs::remove_all(dir.path() / "Logs");
        blocker.block(dir.path() / "Logs");
        // The counts below are exact, so each round has to start from an empty log.
        log.clear();
        runLoggerSteps(500);  // ten seconds of flight
        EXPECT_EQ(log.count("can't create Logs"), 1);
        EXPECT_EQ(log.count("can't write header - heliLogger"), 1);
        EXPECT_EQ(log.count("can't write - heliLogger"), 1);
        // The three messages counted above, each with a description as a second warning, make 3 x
        // 2 = 6. One repeated report, or a new kind of warning, would break the total.
        EXPECT_EQ(warnings(log), 6) << "each warning and its description, once";
        EXPECT_TRUE(mentions("Logs/heliLogger.txt"));
    }
}

TEST_F(UnwritableDataTest, RuntimeLogThatCannotOpenItsFileSaysSoOnce)
{
    for (const Blocker& blocker : blockers()) {
        SCOPED_TRACE(blocker.name);
        fs::remove_all(dir.path() / "Runtime_Logs");
        blocker.block(dir.path() / "Runtime_Logs");
        log.clear();
        engine::GameObject* object = scene.createObject("GameLog");
        LogHandler* handler = object->addComponent<LogHandler>();
        // The handler is already attached, so each of these warnings is a chance to report the
        // failure again, and the count below must still be one.
        for (int i = 0; i < 100; ++i)
            engine::Log::warning("step");
        EXPECT_FALSE(handler->awake_);
        int openFailures = 0;
        // rfind with position 0 can match at the start of the message only, which makes it a
        // prefix test: the text after the file name is left open.
        for (const std::string& m : log.messages())
            openFailures += m.rfind("can't open ,logs - " + dir.file("Runtime_Logs/GameLog.txt"), 0) == 0;
        EXPECT_EQ(openFailures, 1);
        // The failed opening is the one thing reported: the hundred warnings must not add write
        // failures of their own.
        EXPECT_EQ(log.count("Can't Write Game Log"), 0);
        // Both calls belong to the round, so the handler is gone before the next blocker is set up
        // and a new one is added.
        scene.destroy(object);
        scene.processDestroyed();
    }
}

// Full disk: the child may not grow any file, so every write fails with "File too large".
TEST_F(UnwritableDataTest, FullDiskKeepsTheSavedSettings)
{
    // Run in the parent without a limit, this leaves good files on disk. Their contents are the
    // reference for the comparison after the child has failed to replace them.
    leaveFlightScene();
    const std::string cam = dir.read("settings/CamPrefs.txt");
    const std::string timer = dir.read("settings/timer.txt");
    // The child has its own memory but shares the file system: its messages come back through the
    // result, and its effect on the files is read directly from the data folder.
    reliability::ChildResult child = reliability::runInChild(
        [] {
            for (int i = 0; i < 20; ++i)
                leaveFlightScene();
        },
        0);
    ASSERT_TRUE(child.exitedNormally);
    // One report for each of the 20 rounds: unlike the telemetry logger, the settings writer
    // reports each failed save.
    EXPECT_EQ(child.count("can't save Prefs - CamPrefs, the previous file is kept"), 20);
    // A lower bound, since more than one message of a round may name the same path.
    EXPECT_GE(child.countContaining(dir.file("settings//CamPrefs.txt")), 20);
    EXPECT_GE(child.countContaining(dir.file("settings//timer.txt")), 20);
    EXPECT_EQ(dir.read("settings/CamPrefs.txt"), cam);
    EXPECT_EQ(dir.read("settings/timer.txt"), timer);
    // A save that gives up must also clear away its temporary file, or failed rounds would leave
    // .tmp files beside the kept settings.
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir.path() / "settings"))
        temporaries += entry.path().extension() == ".tmp";
    EXPECT_EQ(temporaries, 0);
}

TEST_F(UnwritableDataTest, FullDiskTelemetryIsReportedOncePerRunOfFailures)
{
    reliability::ChildResult child = reliability::runInChild(
        [] {
            // One logger lives through all three phases, so what it remembers about earlier
            // failures carries over from one to the next.
            Logger logger("heliLogger", 0.01f);
            auto steps = [&](int n) {
                for (int i = 0; i < n; ++i) {
                    logger.saveLog("rpm", 1700.0f + static_cast<float>(i));
                    logger.writeCycle();
                }
            };
            steps(500);                         // the disk fills after a few rows
            reliability::setFileSizeLimit(-1);  // space again: rows are written
            steps(10);
            reliability::setFileSizeLimit(0);  // full again
            steps(500);
        },
        100);
    ASSERT_TRUE(child.exitedNormally);
    // The header fits within the limit of 100, so just the rows can fail.
    EXPECT_EQ(child.count("can't write header - heliLogger"), 0);
    // One report for each full phase: the rows written in between end the first run of failures,
    // so the next failure counts as new. A logger that reported once in its lifetime would give 1
    // here.
    EXPECT_EQ(child.count("can't write - heliLogger"), 2);
    EXPECT_EQ(child.countContaining(dir.file("Logs/heliLogger.txt") + ": File too large"), 2);
}

TEST_F(UnwritableDataTest, FullDiskRuntimeLogIsReportedOnce)
{
    reliability::ChildResult child = reliability::runInChild(
        [] {
            // The lambda captures nothing, so it builds a scene of its own inside the child.
            engine::Scene scene("Field");
            engine::GameObject* object = scene.createObject("GameLog");
            object->addComponent<LogHandler>();
            // The text is 20 characters long, so 200 repeats come to 4000, far beyond the limit of
            // 200.
            for (int i = 0; i < 200; ++i)
                engine::Log::warning("a warning every step");
            // Destroyed while the limit still holds, so closing the log must not add a second
            // report either.
            scene.destroy(object);
            scene.processDestroyed();
        },
        200);
    ASSERT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.count("Can't Write Game Log"), 1);
    EXPECT_EQ(child.countContaining(dir.file("Runtime_Logs/GameLog.txt") + ": File too large"), 1);
}

}  // namespace
