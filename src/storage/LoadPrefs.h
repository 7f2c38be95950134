#pragma once
// Reader of one settings file: <data folder>/settings/<folder>/<fileName>.txt (with no folder
// the path holds "settings//<fileName>.txt", the file directly in the settings directory).
//
// Format: UTF-8 text (a byte-order mark selects UTF-8, UTF-16 or UTF-32), one setting per line,
// lines ended by "\n", "\r\n" or "\r"; no header, no comments.
//   name=value
// The name is the text before the first '='; the value is the text between the first and the
// second '=' (or the line end). Nothing is trimmed and names compare case-sensitively. The first
// line of a name counts; a line without '=' or with an empty name never matches.
// Value texts (engine/NumberText.h for numbers): floats as the locale writes them, or with the
// other decimal separator where that is unambiguous (parseAnyFloat); integers as digits; flags "True"/"False" (read in
// any case, blanks around ignored); texts as they are.
//
// Construct, look names up in any order, close. The file is read once, when constructed. A
// missing folder or file is no error: every lookup then returns its default; so does a file
// larger than maxFileBytes, which is refused with a log message. A value that does not convert
// is logged and defaulted.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class LoadPrefs {
public:
    // Largest settings file read (bytes); settings files are a few hundred bytes.
    static constexpr std::size_t maxFileBytes = 1024 * 1024;

    // Whether the file this reader would read is there (a regular file), without reading or
    // logging: for settings whose absence leaves everything as it was.
    static bool fileExists(const std::string& fileName, const std::string& folder = "");

    explicit LoadPrefs(const std::string& fileName);
    LoadPrefs(const std::string& fileName, const std::string& folder);
    ~LoadPrefs();
    LoadPrefs(const LoadPrefs&) = delete;
    LoadPrefs& operator=(const LoadPrefs&) = delete;

    float loadFloat(const std::string& prefName, float defaultValue);
    float loadFloat(const std::string& prefName);
    bool loadBool(const std::string& prefName, bool defaultValue);
    std::string loadString(const std::string& prefName, const std::string& defaultValue);
    std::optional<std::string> loadString(const std::string& prefName);
    std::int32_t loadInt(const std::string& prefName, std::int32_t defaultValue);
    std::int32_t loadInt(const std::string& prefName);
    void close();

    const std::string& getAppPath() const { return pathApp; }
    void setFileName(const std::string& name) { fileName = name; }
    void setFileNameAndFold(const std::string& name, const std::string& fold)
    {
        fileName = name;
        folder = fold;
    }
    void Log(const std::string& message) const;
    // Progress messages ("Loaded - ...", "...=null"); off unless switched on.
    void setEnableLog(bool on) { enableLog = on; }

    bool hasFile() const { return opened; }

private:
    void initialize();
    std::optional<std::string> lookup(const std::string& prefName) const;
    // The value text of a name, or none (a missing file says so through Log).
    std::optional<std::string> valueText(const std::string& prefName);
    void logLoaded(const std::string& prefName, const std::string& valueText) const;
    static void logUnconvertible(const std::string& valueText, const std::string& error);

    std::string pathApp;
    std::string pathPrefs;
    std::string text;  // the file decoded to UTF-8
    bool opened = false;
    std::string fileName;
    std::string folder;
    bool enableLog = false;
};
