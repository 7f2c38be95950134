#pragma once
// Writer of one settings file: <data folder>/settings/<folder>/<fileName>.txt.
// The whole file is replaced: construct (the file reads as empty from here on), save lines in
// order, close. The writer goes through a temporary file beside the target that replaces it
// atomically, so an interrupted save never leaves a damaged file where a whole one stood.
#include <fstream>
#include <memory>
#include <string>

class SavePrefs {
public:
    explicit SavePrefs(const std::string& fileName);
    SavePrefs(const std::string& fileName, const std::string& folder);
    ~SavePrefs();  // closes if still open
    SavePrefs(const SavePrefs&) = delete;
    SavePrefs& operator=(const SavePrefs&) = delete;

    void save(const std::string& valName, float value);
    void save(const std::string& valName, const std::string& value);
    void save(const std::string& valName, const char* value) { save(valName, std::string(value)); }
    void save(const std::string& valName, bool value);
    void close();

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

    std::string pathApp;
    std::string pathPrefs;
    std::unique_ptr<std::ofstream> file;
    std::string fileName;
    std::string folder;
    bool enableLog = false;
};
