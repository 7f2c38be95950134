#pragma once
// Shared test helpers: a fresh data folder as working directory, and engine-log capture.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace testsupport {

struct LogEntry {
    std::string condition;
    std::string stackTrace;
    engine::LogType type;
};

// Records every engine-log message while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> messages() const;
    bool contains(const std::string& text) const;  // some message equals text
    bool containsSubstring(const std::string& text) const;
    int count(const std::string& text) const;
    void clear() { entries_.clear(); }

private:
    int handle_;
    std::vector<LogEntry> entries_;
};

// Makes a new empty temporary folder and makes it the working directory (the data folder);
// restores the old working directory and removes the folder at the end.
class TempDataDir {
public:
    // The folder is made in `base` (the system's temporary folder unless given).
    TempDataDir();
    explicit TempDataDir(const std::filesystem::path& base);
    ~TempDataDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }
    std::string read(const std::string& relative) const;
    void write(const std::string& relative, const std::string& content) const;
    bool exists(const std::string& relative) const { return std::filesystem::exists(path_ / relative); }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// A test fixture with a fresh data folder and log capture.
class DataDirTest : public ::testing::Test {
protected:
    TempDataDir dir;
    LogCapture log;
};

// Runs `command` through the shell and collects its standard output (add 2>&1 for the errors).
struct CommandResult {
    int code = -1;  // the exit status; -1 when it could not start or ended by a signal
    std::string output;
};
CommandResult runCommand(const std::string& command);

}  // namespace testsupport
