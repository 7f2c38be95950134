#pragma once
// Copies every engine-log message into <data folder>/Runtime_Logs/<object name>.txt, appending
// across runs. A file larger than maxKeptBytes when the component wakes is started afresh.
//
// File format (UTF-8): a start banner
//   "\n\n===============  <name> started ================\n\n\n"
// then one entry per message, with no line end of its own:
//   "\n <local date and time> <kind> \n <message>\n <stack trace>"
// where the date and time are the current locale's "%x %X" form, the kind is "Error", "Assert",
// "Warning", "Log" or "Exception", and the stack trace is empty for kind "Log".
// A failed write is reported ("Can't Write Game Log", then an exception naming the file's path)
// once when the failures begin, and again only after a write has succeeded in between.
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "engine/Component.h"
#include "engine/Log.h"

class FileWriter;

class LogHandler : public engine::Component {
public:
    static constexpr std::uintmax_t maxKeptBytes = 40099;  // bytes; a larger file is deleted at wake-up

    LogHandler();
    ~LogHandler() override;  // unregisters the log callback

    void awake() override;
    void onDestroy() override;

    void HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogType type);

    engine::GameObject* obj = nullptr;
    std::string logName;
    std::unique_ptr<FileWriter> _writer;
    bool awake_ = false;   // the file is open and messages are captured
    bool destroy = false;  // destroyed: messages are ignored

private:
    void reportWrite(std::error_code error);

    std::string path;  // the runtime log file
    int callbackHandle = 0;
    bool writeFailing = false;      // the last write failed and has been reported
    bool reportingFailure = false;  // a failed write is being reported; ignore its messages
};
