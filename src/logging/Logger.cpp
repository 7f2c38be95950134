/*
 * Builds semicolon-separated rows from the latest value stored under each name and hands them to
 * the file in batches. Values go in through saveLog, which keeps them in row by column; writeCycle
 * decides when a row is due and appends it to line; flush empties line into the file. Every write
 * result passes through reportWrite, whose failing set holds back repeated warnings. The names of
 * a table should be stored before the first writeCycle, since that call fixes the header.
 */
#include "logging/Logger.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "storage/FileWriter.h"

namespace {
const char* const notOpen = "the log file is not open";
}

Logger::Logger(const std::string& fileName, float setLogTime)
{
    engine::Log::message(fileName + " logger start");
    logFileName = fileName;
    logTimeStep = setLogTime;
    pathApp = engine::Platform::dataPath();
    pathLogs = pathApp + "/Logs";

    std::error_code ec;
    if (!std::filesystem::exists(pathLogs, ec))
        std::filesystem::create_directories(pathLogs, ec);  // a failure shows when the file is opened

    path = pathLogs + "/" + fileName + ".txt";
    // symlink_status looks at the link itself, so a link whose target is gone is also found and
    // removed; plain exists would take it for absent.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        std::error_code removeError;
        std::filesystem::remove(path, removeError);
        if (removeError)
            warn("can't delete Logs", removeError.message());
    }
    std::error_code openError;
    file = FileWriter::open(path, FileWriter::Mode::Append, openError);
    if (!file)
        warn("can't create Logs", openError.message());
    firstLine = true;
}

Logger::~Logger() { flush(); }

void Logger::warn(const std::string& message, const std::string& description) const
{
    engine::Log::warning(message);
    engine::Log::warning(path + ": " + description);
}

void Logger::reportWrite(const char* what, std::error_code error)
{
    const bool failed = !file || error;
    if (!failed && failing.empty())
        return;
    const std::string message = what + logFileName;
    // The text of what is part of the key, so header and row failures are tracked apart.
    const auto known = failing.find(message);
    if (!failed) {
        if (known != failing.end())
            failing.erase(known);
        return;
    }
    if (known != failing.end())
        return;  // reported when this run of failures began
    failing.insert(message);
    warn(message, file ? error.message() : notOpen);
}

void Logger::saveLog(std::string_view valName, float value)
{
    // With names a, b, c stored in that order, a costs one map lookup at the start of a cycle,
    // because nextColumn is then 3; b and c match here directly.
    if (nextColumn < names.size() && names[nextColumn] == valName) {
        row[nextColumn++] = value;
        return;
    }
    auto it = columns.find(valName);
    if (it != columns.end()) {
        row[it->second] = value;
        nextColumn = it->second + 1;
        return;
    }
    columns.emplace(std::string(valName), names.size());
    names.emplace_back(valName);
    row.push_back(value);
    nextColumn = names.size();
}

void Logger::writeCycle()
{
    if (firstLine) {
        header.clear();
        for (const auto& name : names)
            header += name + ";";
        reportWrite("can't write header - ", file ? file->write(header + "\n") : std::error_code());
    }
    firstLine = false;

    timer += engine::Time::fixedDeltaTime();
    // The threshold counts from cycle 0, so the first positive step already writes a row: with
    // steps of 0.25 and logTimeStep 0.5, rows fall at 0.25, 0.75 and 1.25.
    if (!(timer > logTimeStep * static_cast<float>(cycle)))
        return;

    cycle += 1;
    if (!file) {
        reportWrite("can't write - ", {});
        return;
    }
    const char* decimal = engine::NumberText::decimalPoint();
    for (float value : row) {
        engine::NumberText::append(line, value, decimal);
        line += ';';
    }
    line += '\n';
    if (line.size() >= flushBytes || timer - flushedAt >= flushInterval)
        flush();
}

void Logger::flush()
{
    flushedAt = timer;
    if (line.empty())
        return;
    reportWrite("can't write - ", file ? file->write(line) : std::error_code());
    line.clear();  // also after a failure: those rows are lost, as a row was before
}

void Logger::close()
{
    flush();
    if (file) {
        file->close();
        file.reset();
    }
}

bool Logger::hasOpenFile() const { return file != nullptr; }
