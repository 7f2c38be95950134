/*
 * Checks the component that copies engine log messages into a runtime log file while it is alive.
 * A test wakes the handler on a scene object, sends messages, destroys the handler and then reads
 * the file, while the fixture's own log capture shows what the handler reported about itself. The
 * cases cover the text of the entries, paths that are not regular files, the size at which an old
 * file is dropped, and a file that cannot take the banner.
 */
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "logging/LogHandler.h"
#include "reliability/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

const std::string banner = "\n\n===============  GameLog started ================\n\n\n";

// Formats the local time with the date and time pattern that the entries are expected to carry.
// strftime returns the length written, which sets the length of the string.
std::string nowText()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    return std::string(text, std::strftime(text, sizeof text, "%x %X", &local));
}

class LogHandlerTest : public testsupport::DataDirTest {
protected:
    // The handler is already awake on return: the tests read awake_ and its messages without a
    // scene step in between.
    LogHandler* wake()
    {
        object = scene.createObject("GameLog");
        return object->addComponent<LogHandler>();
    }
    // destroy() alone leaves the component in place until the scene processes its queue. Both
    // calls are needed before the file is read or the closing message is expected.
    void destroyHandler(LogHandler* handler)
    {
        scene.destroy(handler);
        scene.processDestroyed();
    }
    std::string file() const { return dir.read("Runtime_Logs/GameLog.txt"); }

    engine::Scene scene{"Field"};
    engine::GameObject* object = nullptr;
};

TEST_F(LogHandlerTest, CapturesMessagesBetweenWakeAndDestroy)
{
    LogHandler* handler = wake();
    EXPECT_TRUE(log.contains("Logger- GameLog awake"));
    EXPECT_TRUE(handler->awake_);
    std::string before = nowText();
    engine::Log::message("hello");
    engine::Log::warning("careful");
    std::string after = nowText();
    destroyHandler(handler);
    EXPECT_TRUE(log.contains("Logger-GameLog closed"));
    engine::Log::message("after");  // the component is gone: no capture, no dangling callback

    std::string text = file();
    ASSERT_EQ(text.rfind(banner, 0), 0u) << text;
    std::string entries = text.substr(banner.size());
    bool matched = false;
    // The clock may move to the next second between the two messages, so each may carry either
    // time. The four pairs cover this, and one match is enough.
    for (const std::string& d1 : {before, after})
        for (const std::string& d2 : {before, after}) {
            std::string expected = "\n " + d1 + " Log \n hello\n \n " + d2 + " Warning \n careful\n ";
            if (entries.rfind(expected, 0) == 0) {
                matched = true;
                EXPECT_GT(entries.size(), expected.size());  // warnings carry their stack trace
            }
        }
    EXPECT_TRUE(matched) << entries;
    // The handler's own opening and closing messages fall outside the time it listens, so they
    // must not appear in its file.
    for (const char* uncaptured : {"awake", "closed", "after"})
        EXPECT_EQ(entries.find(uncaptured), std::string::npos) << uncaptured;
}

// Anything but a regular file where the log goes: logged once, no file written through it, no
// hang (a FIFO without a reader would block an ordinary open for writing).
TEST_F(LogHandlerTest, OpensOnlyARegularFileAndNeverFollowsALink)
{
    namespace fs = std::filesystem;
    const fs::path logFile = dir.path() / "Runtime_Logs" / "GameLog.txt";
    // Each entry creates one kind of obstacle at the log's path. The lambdas capture nothing, so
    // that they convert to plain function pointers, and the data folder is passed in for the links
    // to point to.
    const struct {
        const char* what;
        void (*make)(const fs::path& at, const fs::path& data);
        const char* reason;
    } cases[] = {
        {"link", [](const fs::path& at, const fs::path& data) { fs::create_symlink(data / "outside.txt", at); },
         "it is a symbolic link; the runtime log is not written"},
        {"dangling link",
         [](const fs::path& at, const fs::path& data) { fs::create_symlink(data / "nowhere.txt", at); },
         "it is a symbolic link; the runtime log is not written"},
        {"fifo", [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
         "it is not a regular file; the runtime log is not written"},
        {"folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
         "it is not a regular file; the runtime log is not written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's obstacle together with its folder; the parent is then made
        // again, because the obstacle is created directly inside it.
        fs::remove_all(dir.path() / "Runtime_Logs");
        fs::create_directories(logFile.parent_path());
        dir.write("outside.txt", "outside\n");
        c.make(logFile, dir.path());
        log.clear();
        LogHandler* handler = wake();
        EXPECT_FALSE(handler->awake_);
        EXPECT_EQ(log.count("can't open ,logs - " + logFile.string() + "\n" + c.reason), 1);
        engine::Log::message("hello");
        destroyHandler(handler);
        // Writing through the first link would change this file, and writing through the dangling
        // one would create the other.
        EXPECT_EQ(dir.read("outside.txt"), "outside\n");
        EXPECT_FALSE(dir.exists("nowhere.txt"));
    }
}

// The limit is inclusive: a file of exactly maxKeptBytes is kept and the banner is appended, even
// though the result is then over the limit. One byte more and the old content is deleted, leaving
// the banner alone.
TEST_F(LogHandlerTest, KeepsFilesUpToSizeLimit)
{
    dir.write("Runtime_Logs/GameLog.txt", std::string(LogHandler::maxKeptBytes, 'x'));
    destroyHandler(wake());
    EXPECT_EQ(file(), std::string(LogHandler::maxKeptBytes, 'x') + banner);
    EXPECT_FALSE(log.contains("delete ,logs"));

    dir.write("Runtime_Logs/GameLog.txt", std::string(LogHandler::maxKeptBytes + 1, 'x'));
    destroyHandler(wake());
    EXPECT_TRUE(log.contains("delete ,logs"));
    EXPECT_EQ(file(), banner);
}

// Reporting a failed write logs a message, which the handler would itself try to write, fail at
// and report again. The child sends 101 messages after the failed banner and must still end
// normally with one report. The 8-byte limit applies in the child, so the test process can go on
// writing its own files.
TEST_F(LogHandlerTest, FailedWriteIsReportedOnceWithoutRecursion)
{
    // A child that may write only a few bytes into any file: the banner already fails, as on a
    // full disk.
    reliability::ChildResult child = reliability::runInChild(
        [this] {
            LogHandler* handler = wake();
            engine::Log::message("lost");
            for (int i = 0; i < 100; ++i)
                engine::Log::message("still running");
            destroyHandler(handler);
        },
        8);
    EXPECT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.count("Can't Write Game Log"), 1);  // a run of failures is reported once
    EXPECT_EQ(child.countContaining("runtime log " + dir.file("Runtime_Logs/GameLog.txt")), 1);
}

}  // namespace
