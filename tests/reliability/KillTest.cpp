// A process that keeps saving settings is killed at random moments: every settings file that
// was complete before a kill is complete afterwards (some version the writer wrote whole, never
// an older one), and the writers' temporaries do not pile up. A flight with its telemetry tables
// on is killed the same way: the tables hold whole rows up to at most the last second.
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <sys/mman.h>

#include "ChildProcess.h"
#include "app/HeadlessSim.h"
#include "app/Scenes.h"
#include "engine/NumberText.h"
#include "flight/HeliProfile.h"
#include "flight/Heli_physics.h"
#include "logging/Logger.h"
#include "storage/SavePrefs.h"
#include "support/HoverPilot.h"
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
    std::string relative;           // below the data folder
    std::vector<std::string> keys;  // the lines' names, in order
    float lastVersion = -1.0f;      // the newest version seen complete; -1: not yet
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
    std::cout << "[ figures  ] " << killCount << " kills, " << killedMidSave << " left a save unfinished, at most "
              << mostTemporaries << " temporaries at once\n";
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
    const char* kept[] = {"CamPrefs.txt.0BADF00D.tmp",     "CamPrefs.txt.0badf00.tmp",
                          "CamPrefs.txt.0badf00d1.tmp",    "CamPrefs.txt.tmp",
                          "timer.txt.0badf00d.tmp",        "xCamPrefs.txt.0badf00d.tmp",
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

struct Table {
    const char* name;
    float logStep;  // s
};

// Rows of `text` that are whole: as many cells as the header. `cut` tells whether the text ends
// inside a row; that may happen only where Linux stops a write that SIGKILL interrupts: at a
// 4096-byte page boundary of the file, never where a write of the logger ends.
struct TableText {
    std::vector<std::string> rows;
    bool cut = false;
    std::string fault;  // empty when the text is a header and whole rows (or such a cut)
};

TableText readTable(const std::string& text)
{
    TableText table;
    const std::size_t headerEnd = text.find('\n');
    if (headerEnd == std::string::npos) {
        table.fault = text.empty() ? "" : "header in part";
        return table;
    }
    const auto cells = [](std::string_view line) { return std::count(line.begin(), line.end(), ';'); };
    const auto columns = cells(std::string_view(text).substr(0, headerEnd));
    std::size_t pos = headerEnd + 1;
    for (std::size_t end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1) {
        const std::string_view line = std::string_view(text).substr(pos, end - pos);
        if (cells(line) != columns || line.back() != ';') {
            table.fault = "row " + std::to_string(table.rows.size() + 1) + " is not whole: " + std::string(line);
            return table;
        }
        table.rows.emplace_back(line);
    }
    if (pos < text.size()) {
        table.cut = true;
        if (text.size() % 4096 != 0)
            table.fault = "the table ends inside a row at byte " + std::to_string(text.size());
    }
    return table;
}

TEST(KillTest, TelemetryTablesLoseAtMostTheLastSecond)
{
    testsupport::TempDataDir dir;
    testsupport::LocaleGuard c("C");
    constexpr int flightKills = 60;
    const Table tables[] = {{"heliLogger", 0.01f}, {"powerLogger", 0.05f}, {"MotorLogger", 0.1f}};

    // The child's count of physics steps done, in memory shared with this process.
    void* shared = mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* steps = new (shared) std::atomic<long>(0);

    // Each flight is killed once it has flown a random number of steps, a random moment into
    // the step after (so the moment does not hang on the machine's speed).
    std::mt19937 random(20261224);
    std::uniform_int_distribution<long> flightSteps(1, 1500);
    std::uniform_int_distribution<int> delay(0, 200);  // µs
    int cuts = 0;
    int longFlights = 0;
    for (int k = 0; k < flightKills; ++k) {
        steps->store(0);
        pid_t child = reliability::startChild([steps] {
            app::HeadlessSim sim;
            if (!sim.startFlight(true))
                _exit(4);
            const testsupport::HoverPilot pilot;
            for (long n = 1;; ++n) {
                pilot.fly(sim);
                sim.step();
                steps->store(n);
            }
        });
        ASSERT_GT(child, 0);
        const long target = flightSteps(random);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (steps->load() < target && std::chrono::steady_clock::now() < giveUp &&
               waitpid(child, &status, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the flight stopped on its own at kill " << k;

        const long done = steps->load();
        if (done == 0)
            continue;  // killed before the first step: the tables may not exist yet
        const float flown = static_cast<float>(done) * app::physicsStep;
        longFlights += flown > 2.0f * Logger::flushInterval;
        for (const Table& t : tables) {
            SCOPED_TRACE(std::string(t.name) + " after kill " + std::to_string(k) + ", " + std::to_string(flown) +
                         " s");
            const TableText table = readTable(dir.read("Logs/" + std::string(t.name) + ".txt"));
            ASSERT_EQ(table.fault, "");
            cuts += table.cut;
            // Rows come every log step from the first step on; those of the last second may be lost.
            const float lost = (flown - Logger::flushInterval) / t.logStep;
            EXPECT_GE(static_cast<float>(table.rows.size()) + 2.0f, lost);
            if (std::string(t.name) == "heliLogger" && !table.rows.empty()) {
                const float lastTime = std::stof(table.rows.back());
                EXPECT_GE(lastTime + Logger::flushInterval + 0.02f, flown) << "the last row's time";
            }
        }
    }
    munmap(shared, sizeof(std::atomic<long>));
    std::cout << "[ figures  ] " << flightKills << " kills of a flight, " << longFlights << " after more than "
              << 2.0f * Logger::flushInterval << " s of flight; " << cuts
              << " tables cut inside a row by the kernel at a page boundary\n";
    EXPECT_GT(longFlights, flightKills / 4) << "too few flights ran long enough to test the last second";
}

}  // namespace
