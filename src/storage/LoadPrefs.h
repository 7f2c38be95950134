#pragma once
// Reader of one settings file: <data folder>/settings/<folder>/<fileName>.txt.
// Lines are "name=value"; see SettingsFormat.h for the format and value texts.
// Construct, look names up in any order, close. A missing folder or file is no error:
// every lookup then returns its default.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

class LoadPrefs {
public:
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

    bool hasFile() const { return file != nullptr; }

private:
    void initialize();
    std::optional<std::string> lookup(const std::string& prefName);

    std::string pathApp;
    std::string pathPrefs;
    std::unique_ptr<std::ifstream> file;
    std::string fileName;
    std::string folder;
    bool enableLog = false;
};
