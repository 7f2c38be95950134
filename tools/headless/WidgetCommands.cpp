/*
 * Each command works in two stages. The outer lambda checks and converts the script's words,
 * throwing ScriptError for bad text, and returns an action holding its own copies of the values.
 * The action looks its widget up by name only when it runs, so the widget need not exist before
 * then, and it throws CommandError when the screen does not fit the command. The touch, drag and
 * release actions share one finger's state and must run in that order, with any number of drags
 * between.
 */
#include "headless/WidgetCommands.h"

#include <charconv>
#include <memory>

#include "engine/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiOps.h"
#include "engine/ui/Widget.h"

namespace headless {
namespace {

using namespace engine::ui;

// The input system and the widgets are given the same id, so both see one and the same finger.
constexpr int fingerId = 0;

std::string screenName()
{
    // Called while an error message is built, so it names the scene active at the time of the
    // failure.
    std::string name = engine::SceneManager::activeSceneName();
    return name.empty() ? "(none)" : name;
}

// The active widget of this kind, or a CommandError saying why there is none.
template <class W>
W& widget(const std::string& name, const char* kind)
{
    if (W* w = findWidget<W>(name)) {
        if (!w->isInteractable())
            throw CommandError(std::string(kind) + " \"" + name + "\" on screen \"" + screenName() +
                               "\" is not interactable");
        return *w;
    }
    // The name is looked up again as a plain Widget to tell a wrong kind from a missing name: a
    // slider command aimed at a toggle reports "is not a slider", not "no slider".
    if (findWidget<Widget>(name))
        throw CommandError("\"" + name + "\" on screen \"" + screenName() + "\" is not a " + kind);
    throw CommandError("no " + std::string(kind) + " \"" + name + "\" on screen \"" + screenName() + "\"");
}

// The whole text must be a number from 0 up: "2" gives 2, while "2x", "-1", "+1", an empty text
// and a value too large for int are rejected.
int parseIndex(const std::string& text)
{
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0)
        throw ScriptError("bad option index \"" + text + "\"");
    return value;
}

// Reads the first two words without checking the count, so the caller must pass at least two.
glm::vec2 parsePoint(const std::vector<std::string>& a)
{
    return {static_cast<float>(parseNumber(a[0], "x")), static_cast<float>(parseNumber(a[1], "y"))};
}

// Where the finger is between commands. The position is kept because release takes no coordinates
// of its own.
struct Finger {
    bool down = false;
    glm::vec2 position{0.0f};
};

}  // namespace

void addWidgetCommands(CommandTable& table)
{
    table.add("press",
              {"press NAME", 1, 1, [](const std::vector<std::string>& a) -> Action {
                   return [name = a[0]](RunContext&) {
                       // A button of this name is preferred; other widgets are tried only when
                       // there is none.
                       Widget* w = findWidget<Button>(name);
                       if (!w)
                           w = findWidget<Widget>(name);
                       if (!w)
                           throw CommandError("no widget \"" + name + "\" on screen \"" + screenName() + "\"");
                       // The order matters: a widget that accepts no press is refused before
                       // click() is called.
                       if (!w->acceptsPress() || !click(name))
                           throw CommandError("\"" + name + "\" on screen \"" + screenName() + "\" takes no press");
                   };
               }});
    table.add("toggle", {"toggle NAME on|off", 2, 2, [](const std::vector<std::string>& a) -> Action {
                             if (a[1] != "on" && a[1] != "off")
                                 throw ScriptError("expected on or off, got \"" + a[1] + "\"");
                             return [name = a[0], on = a[1] == "on"](RunContext&) {
                                 // Called only for its checks, which throw unless an interactable
                                 // toggle has this name; the reference is not needed.
                                 widget<Toggle>(name, "toggle");
                                 if (!setToggle(name, on))
                                     throw CommandError("toggle \"" + name + "\" on screen \"" + screenName() +
                                                        "\" stays " + (on ? "off" : "on"));
                             };
                         }});
    table.add("slider", {"slider NAME VALUE", 2, 2, [](const std::vector<std::string>& a) -> Action {
                             // Converted here rather than in the action, so a malformed number
                             // fails before the action exists.
                             auto value = static_cast<float>(parseNumber(a[1], "slider value"));
                             return [name = a[0], value](RunContext&) {
                                 widget<Slider>(name, "slider");
                                 setSlider(name, value);
                             };
                         }});
    table.add("select", {"select NAME INDEX", 2, 2, [](const std::vector<std::string>& a) -> Action {
                             int index = parseIndex(a[1]);
                             return [name = a[0], index](RunContext&) {
                                 Dropdown& d = widget<Dropdown>(name, "dropdown");
                                 // parseIndex() has already ruled out negatives, so only the upper
                                 // end is checked: with 3 options, 0 to 2 pass and 3 is refused.
                                 if (index >= static_cast<int>(d.options().size()))
                                     throw CommandError("dropdown \"" + name + "\" on screen \"" + screenName() +
                                                        "\" has " + std::to_string(d.options().size()) +
                                                        " options, no option " + std::to_string(index));
                                 select(name, index);
                             };
                         }});
    table.add("type", {"type NAME TEXT", 2, 2,
                       [](const std::vector<std::string>& a) -> Action {
                           // The words are copied because the action can run after the argument
                           // list is gone.
                           return [name = a[0], text = a[1]](RunContext&) {
                               widget<InputField>(name, "text field");
                               typeText(name, text);
                           };
                       },
                       true});

    // The actions outlive this function, so they hold the state through shared pointers. Each call
    // of addWidgetCommands() makes a separate finger.
    auto finger = std::make_shared<Finger>();
    table.add("touch", {"touch X Y", 2, 2, [finger](const std::vector<std::string>& a) -> Action {
                            glm::vec2 p = parsePoint(a);
                            return [finger, p](RunContext& c) {
                                // Checked before anything changes, so a second touch leaves the
                                // first one's position as it was.
                                if (finger->down)
                                    throw CommandError("touch while the finger is down (release it first)");
                                finger->down = true;
                                finger->position = p;
                                c.input.touchDown(fingerId, p);
                                pointerDown(fingerId, p);
                            };
                        }});
    table.add("drag", {"drag X Y", 2, 2, [finger](const std::vector<std::string>& a) -> Action {
                           glm::vec2 p = parsePoint(a);
                           return [finger, p](RunContext& c) {
                               if (!finger->down)
                                   throw CommandError("drag without a touch");
                               // Remembered for a later release, which lifts the finger at the
                               // last point reached.
                               finger->position = p;
                               c.input.touchMove(fingerId, p);
                               pointerDrag(fingerId, p);
                           };
                       }});
    table.add("release", {"release", 0, 0, [finger](const std::vector<std::string>&) -> Action {
                              return [finger](RunContext& c) {
                                  if (!finger->down)
                                      throw CommandError("release without a touch");
                                  finger->down = false;
                                  c.input.touchUp(fingerId);
                                  // After touch 100 200 and drag 150 200, the widgets get the
                                  // release at 150 200.
                                  pointerUp(fingerId, finger->position);
                              };
                          }});
}

}  // namespace headless
