// A process that keeps saving settings is killed at random moments: every settings file that
// was complete before a kill is complete afterwards (some version the writer wrote whole, never
// an older one), and the writers' temporaries do not pile up.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "engine/NumberText.h"
#include "flight/HeliProfile.h"
#include "storage/SavePrefs.h"
#include "support/LocaleGuard.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int killCount = 300;
constexpr int maxDelayMicroseconds = 4000;
constexpr float versionsPerChild = 20000.0f;  // first version of child k: (k + 1) * this

// One round of the flight scene's saves: the profile rewrite at scene start, then the leaving
// sequence ("timer" open while "CamPrefs" is written and closed). Every value is `version`.
void saveRound(float version)
{
    HeliProfile profile;
    for (const HeliProfile::Key& key : HeliProfile::keys())
        profile.*key.field = version;
    profile.save("Logo600");

    SavePrefs timer("timer");
    timer.save("counter", version);
    SavePrefs cam("CamPrefs");
    cam.save("camera_zoom", version);
    cam.save("joysticks_on", static_cast<long>(version) % 2 == 0);
    cam.close();
    timer.close();
}

struct Tracked {
    std::string relative;                 // below the data folder
    std::vector<std::string> keys;        // the lines' names, in order
    float lastVersion = -1.0f;            // the newest version seen complete; -1: not yet
};

// The version a complete file holds, or -1 when the text is not one whole version.
float completeVersion(const std::string& text, const Tracked& file)
{
    std::istringstream lines(text);
    std::string line;
    float version = -1.0f;
    for (const std::string& key : file.keys) {
        if (!std::getline(lines, line) || line.rfind(key + "=", 0) != 0)
            return -1.0f;
        std::string value = line.substr(key.size() + 1);
        if (key == "joysticks_on") {
            if (value != (static_cast<long>(version) % 2 == 0 ? "True" : "False"))
                return -1.0f;
            continue;
        }
        auto parsed = engine::NumberText::parseFloat(value);
        if (!parsed || (version >= 0.0f && *parsed != version))
            return -1.0f;
        version = *parsed;
    }
    if (std::getline(lines, line) || text.empty() || text.back() != '\n')
        return -1.0f;
    return version;
}

int temporaries(const fs::path& data)
{
    int n = 0;
    for (const char* folder : {"settings", "settings/Helis"}) {
        std::error_code ec;
        for (fs::directory_iterator it(data / folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            n += it->path().extension() == ".tmp";
    }
    return n;
}

TEST(KillTest, SettingsSurviveSigkillAtRandomMoments)
{
    testsupport::TempDataDir dir;
    testsupport::LocaleGuard c("C");
    std::vector<Tracked> files(3);
    files[0].relative = "settings/Helis/Logo600.txt";
    for (const HeliProfile::Key& key : HeliProfile::keys())
        files[0].keys.push_back(key.name);
    files[1] = {"settings/timer.txt", {"counter"}};
    files[2] = {"settings/CamPrefs.txt", {"camera_zoom", "joysticks_on"}};

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delay(0, maxDelayMicroseconds);
    int killedMidSave = 0;
    int mostTemporaries = 0;
    for (int k = 0; k < killCount; ++k) {
        pid_t child = reliability::startChild([k] {
            for (float version = (k + 1) * versionsPerChild;; version += 1.0f)
                saveRound(version);
        });
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own at kill " << k;

        for (Tracked& file : files) {
            SCOPED_TRACE(file.relative + " after kill " + std::to_string(k));
            const bool present = dir.exists(file.relative);
            if (file.lastVersion < 0.0f && !present)
                continue;  // not written completely yet
            ASSERT_TRUE(present) << "a complete settings file disappeared";
            const std::string text = dir.read(file.relative);
            const float version = completeVersion(text, file);
            ASSERT_GE(version, 0.0f) << "damaged file:\n" << text;
            ASSERT_GE(version, file.lastVersion) << "an older version came back";
            file.lastVersion = version;
        }
        const int left = temporaries(dir.path());
        killedMidSave += left > 0;
        mostTemporaries = std::max(mostTemporaries, left);
        ASSERT_LE(left, static_cast<int>(files.size())) << "temporaries pile up after kill " << k;
    }
    std::cout << "[ figures  ] " << killCount << " kills, " << killedMidSave
              << " left a save unfinished, at most " << mostTemporaries << " temporaries at once\n";
    EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save; the test proves nothing";

    // The next saves clear what the killed writers left.
    saveRound(1.0e7f);
    EXPECT_EQ(temporaries(dir.path()), 0);
    for (Tracked& file : files)
        EXPECT_EQ(completeVersion(dir.read(file.relative), file), 1.0e7f) << file.relative;
}

// Four instances on one data folder save the same files at once: each one's clean-up of
// leftovers leaves the others' saves in progress alone, so no save fails.
TEST(KillTest, InstancesOnOneDataFolderNeverRemoveEachOthersSaves)
{
    testsupport::TempDataDir dir;
    testsupport::LocaleGuard c("C");
    constexpr int instances = 4;
    constexpr int rounds = 300;
    std::vector<pid_t> children;
    for (int i = 0; i < instances; ++i)
        children.push_back(reliability::startChild([i] {
            int failures = 0;
            engine::Log::addCallback([&failures](const std::string& condition, const std::string&, engine::LogType) {
                failures += condition.find("can't") != std::string::npos;
            });
            for (int r = 0; r < rounds; ++r)
                saveRound(static_cast<float>(i * rounds + r));
            engine::Log::clearCallbacks();
            _exit(failures == 0 ? 0 : 1);
        }));
    for (pid_t child : children) {
        ASSERT_GT(child, 0);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an instance had failed saves";
    }
    EXPECT_EQ(temporaries(dir.path()), 0);
}

TEST(KillTest, NextWriterRemovesOnlyItsOwnLeftovers)
{
    testsupport::TempDataDir dir;
    const fs::path settings = dir.path() / "settings";
    const char* removed[] = {"CamPrefs.txt.0badf00d.tmp", "CamPrefs.txt.12345678.tmp"};
    const char* kept[] = {"CamPrefs.txt.0BADF00D.tmp", "CamPrefs.txt.0badf00.tmp", "CamPrefs.txt.0badf00d1.tmp",
                          "CamPrefs.txt.tmp",          "timer.txt.0badf00d.tmp",   "xCamPrefs.txt.0badf00d.tmp",
                          "CamPrefs.txt.0badf00d.tmp.bak", "CamPrefs.0badf00d.tmp"};
    for (const char* name : removed)
        dir.write("settings/" + std::string(name), "leftover");
    for (const char* name : kept)
        dir.write("settings/" + std::string(name), "someone else's");
    fs::create_directory(settings / "CamPrefs.txt.aaaaaaaa.tmp");  // a folder, not a leftover
    dir.write("outside.txt", "linked to");
    fs::create_symlink(dir.path() / "outside.txt", settings / "CamPrefs.txt.bbbbbbbb.tmp");

    SavePrefs cam("CamPrefs");
    cam.save("camera_zoom", 30.0f);
    cam.close();

    for (const char* name : removed)
        EXPECT_FALSE(fs::exists(settings / name)) << name;
    for (const char* name : kept)
        EXPECT_EQ(dir.read("settings/" + std::string(name)), "someone else's") << name;
    EXPECT_TRUE(fs::is_directory(settings / "CamPrefs.txt.aaaaaaaa.tmp"));
    EXPECT_TRUE(fs::is_symlink(settings / "CamPrefs.txt.bbbbbbbb.tmp"));
    EXPECT_EQ(dir.read("outside.txt"), "linked to");
    EXPECT_EQ(dir.read("settings/CamPrefs.txt"), "camera_zoom=30\n");
}

} // namespace
