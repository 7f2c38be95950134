/*
 * Gives tests a log recorder, a private working directory and a way to run shell commands.
 * LogCapture collects entries through a callback, and its queries scan that list in order of
 * arrival. TempDataDir changes the working directory of the whole process, and commands started by
 * runCommand inherit it, so relative file names in a command mean files in the test's folder.
 */
#include "support/TestSupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

LogCapture::LogCapture()
{
    // The callback holds this, so the object must stay at its address until the destructor removes
    // the handle.
    handle_ = engine::Log::addCallback([this](const std::string& c, const std::string& s, engine::LogType t) {
        entries_.push_back({c, s, t});
    });
}

LogCapture::~LogCapture() { engine::Log::removeCallback(handle_); }

std::vector<std::string> LogCapture::messages() const
{
    std::vector<std::string> out;
    for (auto& e : entries_)
        out.push_back(e.condition);
    return out;
}

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

bool LogCapture::containsSubstring(const std::string& text) const
{
    for (auto& e : entries_)
        if (e.condition.find(text) != std::string::npos)
            return true;
    return false;
}

int LogCapture::count(const std::string& text) const
{
    int n = 0;
    for (auto& e : entries_)
        if (e.condition == text)
            ++n;
    return n;
}

TempDataDir::TempDataDir() : TempDataDir(std::filesystem::temp_directory_path()) {}

TempDataDir::TempDataDir(const std::filesystem::path& base)
{
    previous_ = std::filesystem::current_path();
    std::string pattern = (base / "helisim-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable buffer; pattern then holds the
    // real name.
    char* made = mkdtemp(pattern.data());
    if (!made)
        throw std::runtime_error("mkdtemp failed");
    path_ = made;
    std::filesystem::current_path(path_);
}

TempDataDir::~TempDataDir()
{
    // Destructors must not throw, hence the error_code overloads. The owner's rights are added
    // back first, because a test may have made the folder read-only, which would block deleting
    // its entries.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDataDir::read(const std::string& relative) const
{
    std::ifstream in(path_ / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void TempDataDir::write(const std::string& relative, const std::string& content) const
{
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

CommandResult runCommand(const std::string& command)
{
    CommandResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.output.append(buffer, n);
    // pclose returns a wait status, not the exit code: on Linux exit code 2 arrives as 512.
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
