/*
 * Adds the script commands that work the user interface, widgets by name and pointers by position.
 * Arguments are checked and converted while the script is read; the returned closure calls the
 * engine::ui operation when its time comes. Widget names are not looked up during reading, since
 * the closure only carries the name along.
 */
#include "headless/UiCommands.h"

#include <cmath>

#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiOps.h"

namespace headless {
namespace {

int pointerId(const std::string& text)
{
    if (text == "mouse")
        return engine::ui::PointerEvent::mousePointerId;
    double id = parseNumber(text, "pointer");
    // Accepts whole numbers from 0 to 1000, so "2" and "2.0" both give 2 while "1.5" is refused.
    // The range also keeps the cast to int exact.
    if (id < 0 || id != std::floor(id) || id > 1000)
        throw ScriptError("bad pointer \"" + text + "\"");
    return static_cast<int>(id);
}

glm::vec2 point(const std::string& x, const std::string& y)
{
    return {static_cast<float>(parseNumber(x, "x")), static_cast<float>(parseNumber(y, "y"))};
}

// The three pointer commands differ only in the operation called, so they share this argument
// check and pass theirs as a plain function pointer.
void addPointer(CommandTable& table, const std::string& name, void (*op)(int, const glm::vec2&))
{
    table.add(name, {name + " ID X Y", 3, 3, [op](const std::vector<std::string>& a) -> Action {
        int id = pointerId(a[0]);
        glm::vec2 p = point(a[1], a[2]);
        return [op, id, p](RunContext&) { op(id, p); };
    }});
}

} // namespace

void addUiCommands(CommandTable& table)
{
    table.add("press", {"press NAME", 1, 1, [](const std::vector<std::string>& a) -> Action {
        // The name is copied into the closure because the argument list doesn't live as long as
        // the action.
        return [name = a[0]](RunContext&) { engine::ui::click(name); };
    }});
    table.add("toggle", {"toggle NAME on|off", 2, 2, [](const std::vector<std::string>& a) -> Action {
        if (a[1] != "on" && a[1] != "off")
            throw ScriptError("expected on or off, got \"" + a[1] + "\"");
        return [name = a[0], on = a[1] == "on"](RunContext&) { engine::ui::setToggle(name, on); };
    }});
    table.add("slider", {"slider NAME VALUE", 2, 2, [](const std::vector<std::string>& a) -> Action {
        auto value = static_cast<float>(parseNumber(a[1], "slider value"));
        return [name = a[0], value](RunContext&) { engine::ui::setSlider(name, value); };
    }});
    table.add("select", {"select NAME OPTION", 2, 2, [](const std::vector<std::string>& a) -> Action {
        const std::string& option = a[1];
        // An option made only of digits is taken as an index, so "2" selects by number, while "2x"
        // or "-1" is matched as text.
        bool index = !option.empty() && option.find_first_not_of("0123456789") == std::string::npos;
        if (index)
            return [name = a[0], i = std::stoi(option)](RunContext&) { engine::ui::select(name, i); };
        return [name = a[0], option](RunContext&) { engine::ui::select(name, option); };
    }});
    // The text is a single word to the splitter, so one with blanks or a '#' needs double quotes;
    // "" passes an empty text.
    table.add("type", {"type NAME TEXT", 2, 2, [](const std::vector<std::string>& a) -> Action {
        return [name = a[0], text = a[1]](RunContext&) { engine::ui::typeText(name, text); };
    }});
    addPointer(table, "touch", engine::ui::pointerDown);
    addPointer(table, "drag", engine::ui::pointerDrag);
    addPointer(table, "release", engine::ui::pointerUp);
}

} // namespace headless
