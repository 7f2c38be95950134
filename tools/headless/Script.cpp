/*
 * Turns script text into a time-ordered list of ready-made actions and plays them back frame by
 * frame. Reading splits each line, looks its command up in the table and lets that definition
 * check the arguments and return a closure, so bad arguments surface before the run starts. During
 * the run a cursor moves once through the sorted list and calls each closure on the run's context.
 * The helpers throw messages without a position; the parsing and running loops add file and line.
 */
#include "headless/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Input.h"
#include "engine/Trim.h"
#include "engine/input/InputSettings.h"
#include "engine/input/ScriptedInput.h"

namespace headless {

// Adding a name that is already present replaces its definition, so the last one to register it
// wins.
void CommandTable::add(const std::string& name, CommandDef def) { commands_[name] = std::move(def); }

// Points at the map's own entry, which stays put while other names are added; null for an unknown
// name.
const CommandDef* CommandTable::find(const std::string& name) const
{
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandTable::names() const
{
    std::vector<std::string> out;
    for (auto& [name, def] : commands_)
        out.push_back(name);
    return out;
}

double parseNumber(const std::string& text, const std::string& what)
{
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a leading minus but no plus, so "+0.5" is read from the '0' on.
    if (first != last && *first == '+')
        ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // from_chars stops at the first character it can't use, so the test of `end` rejects "1.5s".
    // It also reads "inf" and "nan", which only the isfinite test turns away.
    if (text.empty() || ec != std::errc() || end != last || !std::isfinite(value))
        throw ScriptError("bad " + what + " \"" + text + "\"");
    return value;
}

void addInputCommands(CommandTable& table, const engine::InputSettings& settings)
{
    // The settings are captured by copy, so checking an axis name later doesn't depend on the
    // caller's reference still being alive.
    table.add("axis", {"axis NAME VALUE", 2, 2, [settings](const std::vector<std::string>& a) -> Action {
                           if (!settings.find(a[0]))
                               throw ScriptError("unknown axis \"" + a[0] + "\"");
                           auto value = static_cast<float>(parseNumber(a[1], "axis value"));
                           return [name = a[0], value](RunContext& c) { c.input.setAxis(name, value); };
                       }});
    table.add("key", {"key NAME down|up", 2, 2, [](const std::vector<std::string>& a) -> Action {
                          engine::KeyCode key = engine::keyFromName(a[0]);
                          if (key == engine::KeyCode::None)
                              throw ScriptError("unknown key \"" + a[0] + "\"");
                          if (a[1] != "down" && a[1] != "up")
                              throw ScriptError("expected down or up, got \"" + a[1] + "\"");
                          bool down = a[1] == "down";
                          // Holds the resolved key code and flag, so no name is looked up during
                          // the run.
                          return [key, down](RunContext& c) { c.input.setKey(key, down); };
                      }});
    table.add("wheel", {"wheel VALUE", 1, 1, [](const std::vector<std::string>& a) -> Action {
                            auto notches = static_cast<float>(parseNumber(a[0], "wheel value"));
                            return [notches](RunContext& c) { c.input.scroll(notches); };
                        }});
    table.add("mouse", {"mouse X Y", 2, 2, [](const std::vector<std::string>& a) -> Action {
                            glm::vec2 p(static_cast<float>(parseNumber(a[0], "x")),
                                        static_cast<float>(parseNumber(a[1], "y")));
                            return [p](RunContext& c) { c.input.setMousePosition(p); };
                        }});
}

namespace {

// '\r' counts as blank because files are read in binary: the carriage return of a CRLF line would
// otherwise stick to its last word.
bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// The line from `from` on, trimmed.
std::string trimmed(const std::string& text, size_t from)
{
    return from < text.size() ? std::string(engine::trimmed(std::string_view(text).substr(from))) : std::string();
}

// Scans once, dropping the quote characters but keeping what they enclose, so ab"c d"e is the
// single word "abc de". With `rest` given, it stops after `maxWords` words and hands over the
// remaining text uninterpreted.
std::vector<std::string> split(const std::string& line, size_t maxWords, std::string* rest)
{
    // The limit is tested only at a blank, so without this case the first word could be split off
    // although none was asked for.
    if (maxWords == 0 && rest) {
        *rest = trimmed(line, 0);
        return {};
    }
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    size_t i = 0;
    for (; i < line.size(); ++i) {
        char ch = line[i];
        if (quoted) {
            if (ch == '"')
                quoted = false;
            else
                word += ch;
        } else if (ch == '"') {
            quoted = true;
            // An opening quote alone starts a word, so "" yields an empty argument instead of
            // none.
            inWord = true;
        } else if (ch == '#') {
            break;
        } else if (isBlank(ch)) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            // With a limit of 2, "0.5 axis Pitch 1" gives the words "0.5" and "axis" and the rest
            // "Pitch 1". A '#' or quote in the rest is left for the caller to interpret.
            if (words.size() == maxWords && rest) {
                *rest = trimmed(line, i);
                return words;
            }
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (quoted)
        throw ScriptError("unterminated quote");
    // A word that ends with the line or at a '#' has met no blank to push it.
    if (inWord)
        words.push_back(word);
    if (rest)
        rest->clear();
    return words;
}

// The rest-of-line argument: an enclosing pair of double quotes is removed.
std::string unquote(const std::string& text)
{
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

std::vector<std::string> splitWords(const std::string& line) { return split(line, static_cast<size_t>(-1), nullptr); }

std::vector<std::string> splitWords(const std::string& line, size_t maxWords, std::string& rest)
{
    return split(line, maxWords, &rest);
}

Script Script::parse(const std::string& text, const std::string& file, const CommandTable& table)
{
    Script script;
    script.file_ = file;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in a message is the line's place in the
        // file.
        ++number;
        try {
            std::string rest;
            // Only the time and the name are split off here, since the command's definition
            // decides whether the remainder is words or raw text.
            auto words = splitWords(line, 2, rest);
            if (words.empty())
                continue;
            double time = parseNumber(words[0], "time");
            if (time < 0)
                throw ScriptError("negative time \"" + words[0] + "\"");
            if (words.size() < 2)
                throw ScriptError("missing command after the time");
            const CommandDef* def = table.find(words[1]);
            if (!def)
                throw ScriptError("unknown command \"" + words[1] + "\"");
            std::vector<std::string> args;
            if (def->lastTakesRest && def->maxArgs > 0) {
                std::string tail;
                args = splitWords(rest, static_cast<size_t>(def->maxArgs - 1), tail);
                // With maxArgs 2, one word is split off and the tail becomes the second argument,
                // even when empty. If words are lacking, no tail is added and the count check sees
                // the shortfall.
                if (static_cast<int>(args.size()) == def->maxArgs - 1)
                    args.push_back(unquote(tail));
            } else {
                args = splitWords(rest);
            }
            int n = static_cast<int>(args.size());
            if (n < def->minArgs || (def->maxArgs >= 0 && n > def->maxArgs))
                throw ScriptError("wrong number of arguments, expected " + def->usage);
            // Called only after the count check, so a definition with minArgs 2 can index a[0] and
            // a[1] without testing the size.
            Action action = def->parse(args);
            script.commands_.push_back({time, words[1], std::move(args), number, std::move(action)});
        } catch (const ScriptError& e) {
            throw ScriptError(file + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    // runDue stops at the first command that is not due, so it relies on this order. Lines timed
    // 2, 1, 1 run as the two at 1, in file order, then the one at 2.
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    return script;
}

Script Script::load(const std::string& path, const CommandTable& table)
{
    std::error_code ec;
    // On some platforms a folder opens like a file, so it is ruled out first. The error_code form
    // doesn't throw for a missing path; the open below reports that.
    if (std::filesystem::is_directory(path, ec))
        throw ScriptError("cannot read script \"" + path + "\": it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScriptError("cannot read script \"" + path + "\"");
    // A pipe or device may be read too, up to the size limit.
    std::string text;
    char chunk[65536];
    // The last, partly filled chunk sets the stream's fail state, yet gcount still tells how much
    // arrived, so it is appended. Reading ends at most one chunk past the limit, enough to detect
    // an oversized script.
    while (text.size() <= maxScriptBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Only bad() means a read error here; eof and fail are the normal end of the loop.
    if (in.bad())
        throw ScriptError("cannot read script \"" + path + "\"");
    if (text.size() > maxScriptBytes)
        throw ScriptError("script \"" + path + "\" is larger than " + std::to_string(maxScriptBytes >> 20) + " MiB");
    return parse(text, path, table);
}

void Script::runDue(double frameTime, RunContext& context)
{
    // The tolerance keeps a command at 0.5 s from slipping a frame through rounding.
    while (next_ < commands_.size() && commands_[next_].time <= frameTime + 1e-9) {
        const ScriptCommand& command = commands_[next_];
        // Advanced before the action runs, so a command that throws is not run again.
        ++next_;
        try {
            command.action(context);
        } catch (const WriteError& e) {
            // WriteError derives from CommandError, so it must be caught first; otherwise it would
            // be rethrown as a plain CommandError and the caller could not tell the two apart.
            throw WriteError(file_ + ":" + std::to_string(command.line) + ": " + e.what());
        } catch (const CommandError& e) {
            throw CommandError(file_ + ":" + std::to_string(command.line) + ": " + e.what());
        }
    }
}

}  // namespace headless
