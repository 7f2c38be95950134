/*
 * Operates widgets by name in the active scene. The named operations look the widget up, log and
 * return false if it can't be used, and otherwise act through the event system or the widget's own
 * methods. The pointer functions skip the lookup and pass screen positions to the current event
 * system.
 */
#include "engine/ui/UiOps.h"

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

// Finds the widget and checks that it takes input, logging which of the two failed; a null result
// has already been reported, so callers just return false.
template <class W>
W* usable(const std::string& name, const char* kind)
{
    W* w = findWidget<W>(name);
    if (!w) {
        Log::error(std::string("UI: no active ") + kind + " named \"" + name + "\"");
        return nullptr;
    }
    if (!w->isInteractable()) {
        Log::error(std::string("UI: ") + kind + " \"" + name + "\" is not interactable");
        return nullptr;
    }
    return w;
}

}  // namespace

bool click(const std::string& name)
{
    // A Button is preferred: if another widget earlier in the scene has the same name, a lookup
    // for any Widget would return that one.
    Widget* w = findWidget<Button>(name);
    if (!w)
        w = findWidget<Widget>(name);
    if (!w) {
        Log::error("UI: no active widget named \"" + name + "\"");
        return false;
    }
    if (!EventSystem::of(w->gameObject().scene()).sendClick(*w)) {
        Log::error("UI: \"" + name + "\" takes no click");
        return false;
    }
    return true;
}

bool setToggle(const std::string& name, bool on)
{
    Toggle* t = usable<Toggle>(name, "Toggle");
    if (!t)
        return false;
    // Clicks instead of calling setIsOn, so the group's rule for clicks applies.
    if (t->isOn() != on)
        EventSystem::of(t->gameObject().scene()).sendClick(*t);
    // Reads the state back because a click may be refused: switching off the on toggle of a group
    // without allowSwitchOff leaves it on, and this returns false.
    return t->isOn() == on;
}

bool setSlider(const std::string& name, float value)
{
    Slider* s = usable<Slider>(name, "Slider");
    if (!s)
        return false;
    // The slider limits the value itself: 5 on a 0..1 slider ends at 1, and the result is still
    // true.
    s->setValue(value);
    return true;
}

bool select(const std::string& name, int index)
{
    Dropdown* d = usable<Dropdown>(name, "Dropdown");
    if (!d)
        return false;
    // Valid positions run from 0 to size - 1, so an empty dropdown rejects every index.
    if (index < 0 || index >= static_cast<int>(d->options().size())) {
        Log::error("UI: Dropdown \"" + name + "\" has no option " + std::to_string(index));
        return false;
    }
    d->hide();
    d->setValue(index);
    return true;
}

bool select(const std::string& name, const std::string& option)
{
    Dropdown* d = usable<Dropdown>(name, "Dropdown");
    if (!d)
        return false;
    int index = d->indexOf(option);
    // A negative index means that no option has this text.
    if (index < 0) {
        Log::error("UI: Dropdown \"" + name + "\" has no option \"" + option + "\"");
        return false;
    }
    // The overload by position looks the dropdown up again by name and does the actual selection.
    return select(name, index);
}

bool typeText(const std::string& name, const std::string& text)
{
    InputField* f = usable<InputField>(name, "InputField");
    if (!f)
        return false;
    f->activate();
    f->setText(text);
    f->deactivate();
    return true;
}

void pointerDown(int pointerId, const glm::vec2& position)
{
    // Without a current event system the pointer event is dropped, with no log entry.
    if (EventSystem* es = EventSystem::current())
        es->pointerDown(pointerId, position);
}

void pointerDrag(int pointerId, const glm::vec2& position)
{
    if (EventSystem* es = EventSystem::current())
        es->pointerMove(pointerId, position);
}

void pointerUp(int pointerId, const glm::vec2& position)
{
    if (EventSystem* es = EventSystem::current())
        es->pointerUp(pointerId, position);
}

bool scrollWheel(const glm::vec2& position, float notches)
{
    EventSystem* es = EventSystem::current();
    // False both when there is no event system and when nothing used the scroll.
    return es && es->scroll(position, notches);
}

}  // namespace engine::ui
