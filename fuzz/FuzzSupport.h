#pragma once
// Shared pieces of the fuzz targets: a private data folder as working directory for the whole
// run, writing the input bytes into it, and the locales every input is tried in.
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

// The decimal point locale and a decimal comma one (made by scripts/setup.sh).
inline constexpr const char* locales[] = {"C", "de_DE.UTF-8"};

// Aborts so that libFuzzer keeps the input that broke a property.
[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

inline void check(bool ok, const std::string& what)
{
    if (!ok)
        fail(what);
}

inline bool useLocale(const char* name) { return std::setlocale(LC_ALL, name) != nullptr; }

// Makes a private temporary folder (made once, removed at exit) the data folder, that is the
// working directory, while alive; libFuzzer's own relative paths stay valid between inputs.
class DataFolder {
public:
    DataFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder()); }
    ~DataFolder() { std::filesystem::current_path(previous_); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    static const std::string& folder()
    {
        static const std::string path = [] {
            std::string pattern = (std::filesystem::temp_directory_path() / "helisim-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                fail("mkdtemp");
            return pattern;
        }();
        static const bool removeAtExit = [] {
            return std::atexit([] {
                       std::error_code ec;
                       std::filesystem::remove_all(path, ec);
                   }) == 0;
        }();
        (void)removeAtExit;
        return path;
    }
    std::filesystem::path previous_;
};

// Replaces <data folder>/<relative> with the bytes.
inline void writeFile(const std::string& relative, const std::uint8_t* data, std::size_t size)
{
    std::filesystem::path path(relative);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        fail("cannot write " + relative);
}

// Two floats that a write and read back in number text (7 significant digits) may leave apart.
inline bool closeAfterRoundTrip(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= scale * 1e-6f || scale < 1e-37f;
}

}  // namespace fuzz
