#include "storage/LoadPrefs.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Platform.h"

namespace {

const char* const separatorLine = "_________________________";

void appendUtf8(std::string& out, char32_t c)
{
    // Surrogates and values past the Unicode range become U+FFFD, so the output is always valid
    // UTF-8.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: the top bits go into the lead byte and the low six into the
        // continuation byte.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes two bytes at a time; an odd byte at the end is dropped.
std::string fromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    auto unit = [&](std::size_t i) -> char32_t {
        auto a = static_cast<unsigned char>(bytes[i]);
        auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // A high surrogate is joined only if a complete low one follows. An unpaired half falls
        // through to appendUtf8, which replaces it.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
                // below then skips the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string fromUtf32(std::string_view bytes, bool bigEndian)
{
    std::string out;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        char32_t c = 0;
        for (int k = 0; k < 4; ++k) {
            // Bytes are taken from most to least significant, so little-endian input is read from
            // offset 3 down to 0.
            auto byte = static_cast<unsigned char>(bytes[i + (bigEndian ? k : 3 - k)]);
            c = (c << 8) | byte;
        }
        appendUtf8(out, c);
    }
    return out;
}

// The file's text as UTF-8, the byte-order mark selecting the encoding.
std::string decodeText(const std::string& bytes)
{
    // The marks are string_view literals because two of them contain zero bytes, which would cut a
    // plain C string short. substr copes with files shorter than the mark.
    auto startsWith = [&](std::string_view bom) { return std::string_view(bytes).substr(0, bom.size()) == bom; };
    using namespace std::string_view_literals;
    if (startsWith("\xEF\xBB\xBF"sv))
        return bytes.substr(3);
    // Must be tested before the UTF-16 little-endian mark, which is the first two bytes of this
    // one.
    if (startsWith("\xFF\xFE\x00\x00"sv))
        return fromUtf32(std::string_view(bytes).substr(4), false);
    if (startsWith("\x00\x00\xFE\xFF"sv))
        return fromUtf32(std::string_view(bytes).substr(4), true);
    if (startsWith("\xFF\xFE"sv))
        return fromUtf16(std::string_view(bytes).substr(2), false);
    if (startsWith("\xFE\xFF"sv))
        return fromUtf16(std::string_view(bytes).substr(2), true);
    // Without a mark the bytes are taken as UTF-8 unchecked.
    return bytes;
}

}  // namespace

LoadPrefs::LoadPrefs(const std::string& fileName_) : fileName(fileName_) { initialize(); }

LoadPrefs::LoadPrefs(const std::string& fileName_, const std::string& folder_) : fileName(fileName_), folder(folder_)
{
    initialize();
}

LoadPrefs::~LoadPrefs() = default;

bool LoadPrefs::fileExists(const std::string& fileName, const std::string& folder)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(
        engine::Platform::dataPath() + "/settings/" + folder + "/" + fileName + ".txt", ec);
}

// Every early return leaves the reader unopened, so later loads fall back to their defaults.
void LoadPrefs::initialize()
{
    engine::Log::message(std::string(separatorLine) + "\nLoadPrefs-" + fileName);
    pathApp = engine::Platform::dataPath();
    pathPrefs = pathApp + "/settings/" + folder;
    // The error_code overloads report a failed file check as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(pathPrefs, ec)) {
        engine::Log::message("directory-" + pathPrefs + " not exist");
        return;
    }
    std::string path = pathPrefs + "/" + fileName + ".txt";
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine::Log::message("file-" + fileName + " not exist");
        return;
    }
    // Binary mode keeps the bytes unchanged, which the UTF-16 and UTF-32 decoding needs.
    std::ifstream stream(path, std::ios::binary);
    if (!stream.is_open()) {
        engine::Log::message("can't read Prefs - " + fileName);
        engine::Log::message(std::error_code(errno, std::system_category()).message());
        return;
    }
    // Read up to the limit and a byte: a longer file is refused whole.
    std::string bytes;
    char chunk[16384];
    // The last, shorter read sets the stream's fail state but still delivers bytes, so the loop
    // tests gcount rather than the stream. `bytes` can pass the limit by up to one chunk before
    // the loop stops.
    while (bytes.size() <= maxFileBytes && stream.read(chunk, sizeof chunk).gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(stream.gcount()));
    if (stream.bad()) {
        engine::Log::message("can't read Prefs - " + fileName);
        return;
    }
    if (bytes.size() > maxFileBytes) {
        engine::Log::message("can't read Prefs - " + fileName + ": " + path + " is larger than " +
                             std::to_string(maxFileBytes / 1024) + " KiB, defaults used");
        return;
    }
    text = decodeText(bytes);
    opened = true;
}

// Returns the value of the first line whose key matches exactly, including case and spaces; later
// duplicates are ignored.
std::optional<std::string> LoadPrefs::lookup(const std::string& prefName) const
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        std::string_view line(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
        if (end == std::string::npos)
            pos = text.size();
        else
            pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);

        // Lines without '=' or with nothing before it are not settings, which lets separators and
        // blank lines pass.
        std::size_t first = line.find('=');
        if (first == std::string_view::npos || first == 0)
            continue;
        if (line.substr(0, first) != prefName)
            continue;
        std::string_view value = line.substr(first + 1);
        // The value ends at a second '=', so "a=1=x" gives "1".
        std::size_t second = value.find('=');
        if (second != std::string_view::npos)
            value = value.substr(0, second);
        return std::string(value);
    }
    return std::nullopt;
}

// nullopt covers both an unopened file and a missing key; callers treat the two alike.
std::optional<std::string> LoadPrefs::valueText(const std::string& prefName)
{
    if (!opened) {
        Log(fileName + "=null");
        return std::nullopt;
    }
    return lookup(prefName);
}

void LoadPrefs::Log(const std::string& message) const
{
    if (enableLog)
        engine::Log::message(message);
}

void LoadPrefs::logLoaded(const std::string& prefName, const std::string& valueText) const
{
    Log("Loaded - " + prefName + " = " + valueText);
}

// Goes straight to the engine log, so enableLog does not silence conversion failures.
void LoadPrefs::logUnconvertible(const std::string& valueText, const std::string& error)
{
    engine::Log::message(valueText);
    engine::Log::message(error);
}

float LoadPrefs::loadFloat(const std::string& prefName, float defaultValue)
{
    auto text = valueText(prefName);
    if (!text)
        return defaultValue;
    std::string error;
    auto parsed = engine::NumberText::parseAnyFloat(*text, &error);
    float result = defaultValue;
    if (parsed)
        result = *parsed;
    else
        logUnconvertible(*text, "can't read " + prefName + " as a number: " + error);
    logLoaded(prefName, engine::NumberText::format(result));
    return result;
}

float LoadPrefs::loadFloat(const std::string& prefName) { return loadFloat(prefName, 0.0f); }

bool LoadPrefs::loadBool(const std::string& prefName, bool defaultValue)
{
    auto text = valueText(prefName);
    if (!text)
        return defaultValue;
    bool result = defaultValue;
    if (auto flag = engine::NumberText::parseFlag(*text))
        result = *flag;
    else {
        result = defaultValue;
        logUnconvertible(*text, "can't read " + prefName + " as a flag: input string is not True or False");
    }
    logLoaded(prefName, result ? "True" : "False");
    return result;
}

// The default applies only when the key is missing: a line "name=" yields an empty string.
std::string LoadPrefs::loadString(const std::string& prefName, const std::string& defaultValue)
{
    return loadString(prefName).value_or(defaultValue);
}

std::optional<std::string> LoadPrefs::loadString(const std::string& prefName)
{
    auto text = valueText(prefName);
    if (text)
        logLoaded(prefName, *text);
    return text;
}

std::int32_t LoadPrefs::loadInt(const std::string& prefName, std::int32_t defaultValue)
{
    auto text = valueText(prefName);
    if (!text)
        return defaultValue;
    std::string error;
    auto parsed = engine::NumberText::parseInt(*text, &error);
    std::int32_t result = defaultValue;
    if (parsed)
        result = *parsed;
    else
        logUnconvertible(*text, "can't read " + prefName + " as a whole number: " + error);
    logLoaded(prefName, std::to_string(result));
    return result;
}

std::int32_t LoadPrefs::loadInt(const std::string& prefName) { return loadInt(prefName, 0); }

void LoadPrefs::close()
{
    if (!opened) {
        engine::Log::message(std::string(separatorLine) + "\nLoadPrefs - close" + fileName + "- null");
        return;
    }
    // Clearing the flag and the text makes later loads act as if the file were missing; a second
    // close() only logs.
    opened = false;
    text = std::string();
    engine::Log::message(std::string(separatorLine) + "\nLoadPrefs-" + fileName + "-close");
}
