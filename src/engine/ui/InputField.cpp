/*
 * Focus follows the EventSystem's selection: activate and deactivate change the selection, and its
 * onSelect and onDeselect callbacks set focused_ and fire the end-edit event.
 */
#include "engine/ui/InputField.h"

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void InputField::set(const std::string& text, bool notify)
{
    std::string t = text;
    // Cut before the comparison: with a limit of 3 and "abc" held, setting "abcd" changes nothing
    // and fires nothing.
    if (characterLimit > 0 && static_cast<int>(t.size()) > characterLimit)
        t.resize(static_cast<size_t>(characterLimit));
    if (t == text_)
        return;
    text_ = std::move(t);
    if (notify)
        onValueChanged.invoke(text_);
}

void InputField::activate()
{
    if (!isInteractable())
        return;
    EventSystem::of(gameObject().scene()).setSelected(this);
}

void InputField::deactivate()
{
    if (!focused_)
        return;
    EventSystem* es = EventSystem::find(gameObject().scene());
    // setSelected(nullptr) calls onDeselect back; the direct call covers a focused field that is
    // no longer the selection.
    if (es && es->selected() == this)
        es->setSelected(nullptr);
    else
        onDeselect();
}

void InputField::onSelect() { focused_ = isInteractable(); }

void InputField::onDeselect()
{
    if (!focused_)
        return;
    // Cleared before the listeners run, so a deactivate() from one of them returns at once.
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::update()
{
    // A field made non-interactable while being edited stops editing.
    if (focused_ && !interactable)
        deactivate();
}

}  // namespace engine::ui
