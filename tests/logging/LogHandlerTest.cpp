#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "logging/LogHandler.h"
#include "support/TestSupport.h"

namespace {

const std::string banner = "\n\n===============  GameLog started ================\n\n\n";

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
    LogHandler* wake()
    {
        object = scene.createObject("GameLog");
        return object->addComponent<LogHandler>();
    }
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
    for (const std::string& d1 : {before, after})
        for (const std::string& d2 : {before, after}) {
            std::string expected = "\n " + d1 + " Log \n hello\n \n " + d2 + " Warning \n careful\n ";
            if (entries.rfind(expected, 0) == 0) {
                matched = true;
                EXPECT_GT(entries.size(), expected.size());  // warnings carry their stack trace
            }
        }
    EXPECT_TRUE(matched) << entries;
    for (const char* uncaptured : {"awake", "closed", "after"})
        EXPECT_EQ(entries.find(uncaptured), std::string::npos) << uncaptured;
}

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

TEST_F(LogHandlerTest, FailedWriteIsReportedOnceWithoutRecursion)
{
    std::filesystem::create_directories(dir.path() / "Runtime_Logs");
    std::filesystem::create_symlink("/dev/full", dir.path() / "Runtime_Logs" / "GameLog.txt");
    LogHandler* handler = wake();  // the banner already fails
    engine::Log::message("lost");
    EXPECT_EQ(log.count("Can't Write Game Log"), 1);
    int exceptions = 0;
    for (const auto& e : log.entries())
        if (e.type == engine::LogType::Exception) {
            ++exceptions;
            EXPECT_NE(e.condition.find(dir.file("Runtime_Logs/GameLog.txt")), std::string::npos) << e.condition;
        }
    EXPECT_EQ(exceptions, 1);
    for (int i = 0; i < 100; ++i)
        engine::Log::message("still running");
    EXPECT_EQ(log.count("Can't Write Game Log"), 1);  // a run of failures is reported once
    destroyHandler(handler);
}

} // namespace
