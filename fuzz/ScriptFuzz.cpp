// The headless runner's script parser on arbitrary text, with every command the runner knows:
// it either rejects the script with a located message or yields commands in time order at
// finite, non-negative times with an argument count the command accepts.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "engine/input/InputSettings.h"
#include "headless/Runner.h"
#include "headless/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const headless::CommandTable table = headless::defaultCommands(engine::InputSettings::builtIn());
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        headless::Script script = headless::Script::parse(text, "fuzz.txt", table);
        double previous = 0.0;
        for (const headless::ScriptCommand& command : script.commands()) {
            fuzz::check(std::isfinite(command.time) && command.time >= 0.0, "command time");
            fuzz::check(command.time >= previous, "commands out of time order");
            previous = command.time;
            const headless::CommandDef* def = table.find(command.name);
            fuzz::check(def != nullptr, "unknown command accepted");
            int n = static_cast<int>(command.args.size());
            fuzz::check(n >= def->minArgs && (def->maxArgs < 0 || n <= def->maxArgs), "argument count");
            fuzz::check(static_cast<bool>(command.action), "command without action");
        }
    } catch (const headless::ScriptError& e) {
        fuzz::check(std::string(e.what()).rfind("fuzz.txt:", 0) == 0, "script error without its place");
    }
    return 0;
}
