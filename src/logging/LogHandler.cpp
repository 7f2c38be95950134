/*
 * Copies the engine's log messages into a text file named after the game object. On awake it
 * registers a callback, removes an oversized old file, opens the log for appending and only then
 * sets awake_, which lets HandleLog write. Write results go through reportWrite, which reports a
 * run of failures once. Destruction has two stages: onDestroy stops writing and closes the file,
 * and the destructor removes the callback.
 */
#include "logging/LogHandler.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "storage/FileWriter.h"

namespace {

std::string localDateTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    // strftime returns 0 when the text doesn't fit, which yields an empty string rather than an
    // unfinished buffer.
    std::size_t n = std::strftime(text, sizeof text, "%x %X", &local);
    return std::string(text, n);
}

}  // namespace

LogHandler::LogHandler() = default;

LogHandler::~LogHandler()
{
    // The callback captures this, so it must not outlive the object; a handle of 0 means awake
    // never registered one.
    if (callbackHandle != 0)
        engine::Log::removeCallback(callbackHandle);
}

void LogHandler::awake()
{
    obj = &gameObject();
    logName = obj->name();
    // Registered before the file is open: messages logged during the rest of awake reach HandleLog
    // but are dropped, since awake_ is still false.
    callbackHandle = engine::Log::addCallback([this](const std::string& condition, const std::string& stackTrace,
                                                     engine::LogType type) { HandleLog(condition, stackTrace, type); });
    engine::Log::message("Logger- " + logName + " awake");

    const std::string folder = engine::Platform::dataPath() + "/Runtime_Logs";
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec))
        std::filesystem::create_directories(folder, ec);  // a failure shows when the file is opened

    path = folder + "/" + logName + ".txt";
    std::error_code sizeError;
    // symlink_status doesn't follow links, so a link at this path doesn't count as a regular file
    // and is neither measured nor removed.
    const auto status = std::filesystem::symlink_status(path, ec);
    // When file_size fails it returns the largest possible value, which would look oversized;
    // sizeError is therefore tested after the call, and the file is kept.
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, sizeError) > maxKeptBytes &&
        !sizeError) {
        std::error_code removeError;
        std::filesystem::remove(path, removeError);
        if (removeError)
            engine::Log::message("can't delete ,logs\n" + removeError.message());
        else
            engine::Log::message("delete ,logs");
    }

    std::error_code openError;
    // Only a regular file: a link could lead out of the data folder, and a FIFO would hang the start.
    _writer = FileWriter::open(path, FileWriter::Mode::AppendRegular, openError);
    if (!_writer) {
        // The open has already failed here; this second look at the path only chooses a clearer
        // reason for the message.
        std::error_code typeError;
        const auto found = std::filesystem::symlink_status(path, typeError);
        std::string reason = openError.message();
        if (std::filesystem::is_symlink(found))
            reason = "it is a symbolic link; the runtime log is not written";
        else if (std::filesystem::exists(found) && !std::filesystem::is_regular_file(found))
            reason = "it is not a regular file; the runtime log is not written";
        engine::Log::error("can't open ,logs - " + path + "\n" + reason);
        return;
    }
    reportWrite(_writer->write("\n\n===============  " + logName + " started ================\n\n\n"));
    awake_ = true;
}

void LogHandler::HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogType type)
{
    // These flags cover the time before the file is ready, the time after onDestroy has begun, and
    // the handler's own failure reports.
    if (!awake_ || destroy || reportingFailure || !_writer)
        return;
    // Plain messages are written without their stack trace; the other types keep it.
    const std::string trace = type == engine::LogType::Log ? std::string() : stackTrace;
    const std::string entry =
        "\n " + localDateTime() + " " + engine::logTypeName(type) + " \n " + condition + "\n " + trace;
    reportWrite(_writer->write(entry));
}

void LogHandler::reportWrite(std::error_code error)
{
    if (!error) {
        // A successful write ends the run, so a later failure is reported again.
        writeFailing = false;
        return;
    }
    if (writeFailing)
        return;  // reported when this run of failures began
    writeFailing = true;
    // The report comes back through this handler: ignore it rather than write again.
    reportingFailure = true;
    engine::Log::message("Can't Write Game Log");
    engine::Log::exception(std::system_error(error, "runtime log " + path));
    reportingFailure = false;
}

void LogHandler::onDestroy()
{
    // Set before closing, because the callback is still registered and the messages below come
    // back to HandleLog.
    destroy = true;
    std::error_code closeError;
    if (_writer) {
        // The result is kept until the writer is released, so a failed close is logged with the
        // file already let go.
        closeError = _writer->close();
        _writer.reset();
    }
    if (closeError) {
        engine::Log::message("can't close ,logs at destroy - " + logName);
        engine::Log::message(closeError.message());
        return;
    }
    engine::Log::message("Logger-" + logName + " closed");
}
