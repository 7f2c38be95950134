#include "storage/SavePrefs.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Platform.h"
#include "storage/FileWriter.h"

namespace {

const char* const separatorLine = "_________________________";

std::string randomSuffix(std::random_device& random)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    return text;
}

} // namespace

SavePrefs::SavePrefs(const std::string& fileName_) : fileName(fileName_) { initialize(); }

SavePrefs::SavePrefs(const std::string& fileName_, const std::string& folder_) : fileName(fileName_), folder(folder_)
{
    initialize();
}

SavePrefs::~SavePrefs() { close(); }

void SavePrefs::Log(const std::string& message) const
{
    if (enableLog)
        engine::Log::message(message);
}

void SavePrefs::initialize()
{
    Log(std::string(separatorLine) + "\nSavePrefs-" + fileName + "-init");
    pathApp = engine::Platform::dataPath();
    pathPrefs = pathApp + "/settings/" + folder;
    std::error_code ec;
    if (!std::filesystem::exists(pathPrefs, ec))
        std::filesystem::create_directories(pathPrefs, ec);  // a failure shows when the file is created
    Log("pathPrefs=" + pathPrefs);

    targetPath = pathPrefs + "/" + fileName + ".txt";
    std::random_device random;
    std::error_code error;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string temporary = targetPath + "." + randomSuffix(random) + ".tmp";
        file = FileWriter::open(temporary, FileWriter::Mode::CreateNew, error);
        if (file || error != std::errc::file_exists)
            break;
    }
    if (!file) {
        engine::Log::message("can't create Prefs - " + fileName);
        engine::Log::message(error.message());
    }
}

void SavePrefs::writeLine(const std::string& valName, const std::string& valueText)
{
    std::error_code error = file ? file->write(valName + "=" + valueText + "\n")
                                 : std::make_error_code(std::errc::bad_file_descriptor);
    if (error) {
        writeFailed = true;
        engine::Log::message("can't write - " + valName + " to " + fileName);
        engine::Log::message(file ? error.message() : "the settings file could not be created");
    }
}

void SavePrefs::save(const std::string& valName, float value) { writeLine(valName, engine::NumberText::format(value)); }

void SavePrefs::save(const std::string& valName, const std::string& value) { writeLine(valName, value); }

void SavePrefs::save(const std::string& valName, bool value) { writeLine(valName, value ? "True" : "False"); }

void SavePrefs::discardTemporary()
{
    std::error_code ignored;
    std::filesystem::remove(file->path(), ignored);
}

void SavePrefs::close()
{
    if (!file)
        return;
    std::error_code error;
    if (writeFailed) {
        file->close();
        discardTemporary();
        engine::Log::message("can't save Prefs - " + fileName + ", the previous file is kept");
    } else {
        error = file->sync();
        std::error_code closeError = file->close();
        if (!error)
            error = closeError;
        if (!error) {
            std::filesystem::rename(file->path(), targetPath, error);
            if (!error)
                FileWriter::syncDirectory(pathPrefs);
        }
        if (error) {
            discardTemporary();
            engine::Log::message("can't save Prefs - " + fileName);
            engine::Log::message(error.message());
        }
    }
    file.reset();
    engine::Log::message(std::string(separatorLine) + "\nSavePrefs-" + fileName + "-close ");
}
