#pragma once
// The engine log: every component writes its progress and failure messages here.
// Each message has a kind and, except for plain Log messages, a stack trace of the caller.
// Callbacks receive every message; they run on the thread that logged (the main thread).
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

// "Error", "Assert", "Warning", "Log" or "Exception".
const char* logTypeName(LogType type);

class Log {
public:
    using Callback = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

    static void message(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void assertion(std::string_view text);
    static void exception(const std::exception& e);
    static void write(LogType type, std::string_view text);

    // Returns a handle for removeCallback.
    static int addCallback(Callback callback);
    static void removeCallback(int handle);
    static void clearCallbacks();

    // Copies every message to stderr as "[Kind] text" (off by default).
    static void setEcho(bool on);
    static bool echo();

    // The caller's stack, one frame per line, innermost first.
    static std::string stackTrace(int skipFrames = 1);
};

}  // namespace engine
