/*
 * Funnels each kind of message through write(), which builds the text and trace once, echoes to
 * stderr if asked, and then calls the registered callbacks in order of their handles. The shared
 * state has no lock.
 */
#include "engine/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace engine {
namespace {

struct LogState {
    std::map<int, Log::Callback> callbacks;
    int nextHandle = 1;
    bool echo = false;
};

LogState& state()
{
    // Never destroyed: components may still log or look up scenes while the process exits.
    static LogState* s = new LogState;
    return *s;
}

std::string demangleFrame(const char* frame)
{
    // glibc frames look like "binary(mangled+0x12) [0xaddr]".
    std::string text(frame);
    // For "app(_Z3foov+0x12)" the text between the bracket and the plus is demangled to "foo()".
    // For "app(+0x12)" nothing stands between them, and the frame is returned unchanged.
    auto open = text.find('(');
    auto plus = text.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1)
        return text;
    std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free. It fails for plain C names
    // such as "main", and the raw frame text is kept.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !name)
        return text;
    return std::string(name.get());
}

}  // namespace

const char* logTypeName(LogType type)
{
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    return "Log";
}

void Log::message(std::string_view text) { write(LogType::Log, text); }
void Log::warning(std::string_view text) { write(LogType::Warning, text); }
void Log::error(std::string_view text) { write(LogType::Error, text); }
void Log::assertion(std::string_view text) { write(LogType::Assert, text); }
void Log::exception(const std::exception& e) { write(LogType::Exception, e.what()); }

void Log::write(LogType type, std::string_view text)
{
    std::string condition(text);
    // Skips the frames of stackTrace and write, so the trace normally opens with the caller of
    // write, such as Log::error.
    std::string trace = type == LogType::Log ? std::string() : stackTrace(2);
    LogState& s = state();
    if (s.echo)
        std::fprintf(stderr, "[%s] %s\n", logTypeName(type), condition.c_str());
    // Copy: a callback may add or remove callbacks.
    auto callbacks = s.callbacks;
    // A callback removed during this loop still gets the current message, and one added now gets
    // only later ones. A callback that logs enters write() again.
    for (auto& [handle, callback] : callbacks)
        callback(condition, trace, type);
}

int Log::addCallback(Callback callback)
{
    LogState& s = state();
    // Handles count up and are not reused, so an old handle cannot remove a newer callback.
    int handle = s.nextHandle++;
    s.callbacks.emplace(handle, std::move(callback));
    return handle;
}

void Log::removeCallback(int handle) { state().callbacks.erase(handle); }
void Log::clearCallbacks() { state().callbacks.clear(); }
void Log::setEcho(bool on) { state().echo = on; }
bool Log::echo() { return state().echo; }

std::string Log::stackTrace(int skipFrames)
{
    void* frames[32];
    int count = backtrace(frames, 32);
    // backtrace_symbols returns one malloc block that holds the strings too: free the array, not
    // its elements.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string trace;
    if (!symbols)
        return trace;
    for (int i = skipFrames; i < count; ++i) {
        trace += demangleFrame(symbols.get()[i]);
        trace += '\n';
    }
    return trace;
}

}  // namespace engine
