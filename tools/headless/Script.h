#pragma once
// Scripts of the headless runner: one command a line, "<time> <command> <args>", with '#'
// comments and blank lines. Arguments are separated by blanks; "double quotes" keep blanks in
// one argument. A command runs in the first frame whose start time reaches its time.
// Commands come from a CommandTable, so other parts of the program can add their own; each
// checks its arguments while the script is read, before anything runs.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {
class HeadlessSim;
}
namespace engine {
class Application;
class InputSettings;
class ScriptedInput;
}  // namespace engine

namespace headless {

// A script or option error; the message is complete ("run.txt:3: unknown command \"fly\"").
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command that cannot do its work when its time comes (a widget the screen lacks); it ends
// the run. Thrown by actions without file and line; Script::runDue adds them.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command whose file could not be written (a shot's picture).
class WriteError : public CommandError {
public:
    using CommandError::CommandError;
};

// What commands act on while the run goes.
struct RunContext {
    engine::ScriptedInput& input;
    engine::Application& app;
    // Saves the present frame as a PNG; empty without --render.
    std::function<bool(const std::string& pngPath)> shot;
    // The simulator the run flies (the wind command); none in tests of the commands alone.
    app::HeadlessSim* sim = nullptr;
};

using Action = std::function<void(RunContext&)>;

struct CommandDef {
    std::string usage;  // e.g. "axis NAME VALUE"
    int minArgs = 0;
    int maxArgs = 0;  // -1: no limit
    // Checks the arguments (throwing ScriptError with a message without file and line) and
    // returns what the command does when its time comes.
    std::function<Action(const std::vector<std::string>& args)> parse;
    // The last argument is the rest of the line as it stands ('#' and blanks included, an
    // enclosing pair of double quotes removed, possibly empty); the others are words.
    bool lastTakesRest = false;
};

class CommandTable {
public:
    void add(const std::string& name, CommandDef def);
    const CommandDef* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, CommandDef> commands_;
};

// A finite number in C locale notation; otherwise ScriptError "bad <what> \"text\"".
double parseNumber(const std::string& text, const std::string& what);

// axis NAME VALUE (NAME an axis of the settings), key NAME down|up (names of
// engine::keyFromName), wheel VALUE (notches for one frame, positive = up), mouse X Y (pixels,
// origin bottom left).
void addInputCommands(CommandTable& table, const engine::InputSettings& settings);

struct ScriptCommand {
    double time = 0;  // s
    std::string name;
    std::vector<std::string> args;
    int line = 0;
    Action action;
};

class Script {
public:
    // Throws ScriptError "<file>:<line>: <message>" at the first bad line.
    static Script parse(const std::string& text, const std::string& file, const CommandTable& table);
    // Largest script read, bytes (an hour of five axes moved every frame is about 30 MiB).
    static constexpr std::size_t maxScriptBytes = std::size_t(64) << 20;
    // Throws ScriptError when the file cannot be read (a folder, more than maxScriptBytes) or a
    // line is bad.
    static Script load(const std::string& path, const CommandTable& table);

    // Commands in time order (file order among equal times).
    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // Runs every command not run yet whose time is at most `frameTime` (s). A CommandError
    // of an action comes out as "<file>:<line>: <message>".
    void runDue(double frameTime, RunContext& context);
    bool finished() const { return next_ >= commands_.size(); }

private:
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    std::string file_;
};

// Splits a line into words: blanks separate, "..." keeps blanks, '#' outside quotes ends the
// line. Throws ScriptError "unterminated quote" (without file and line).
std::vector<std::string> splitWords(const std::string& line);
// The first `maxWords` words only; `rest` receives the text after them and the blanks that
// follow, as it stands, without trailing blanks ("" when the line ends first).
std::vector<std::string> splitWords(const std::string& line, size_t maxWords, std::string& rest);

}  // namespace headless
