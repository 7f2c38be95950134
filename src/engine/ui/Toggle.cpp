/*
 * Keeps a toggle's state and its group's in step. A click or setter ends in Toggle::set, which
 * stores the state and, when switching on, has the group switch the others off through the same
 * function. Toggle and group point at each other, so setGroup and both onDestroy methods undo the
 * link from either side.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::setGroup(ToggleGroup* group)
{
    if (group_ == group)
        return;
    if (group_)
        group_->remove(this);
    group_ = group;
    if (group_) {
        group_->add(this);
        // A toggle that joins while on wins over the one already on, and the others go off
        // silently.
        if (isOn_)
            group_->turnedOn(this, false);
    }
}

void Toggle::set(bool on, bool notify)
{
    if (isOn_ == on)
        return;
    // Stored before the group is told. The others are then set to off, which does not call
    // turnedOn again, so the recursion ends; their listeners run before this toggle's.
    isOn_ = on;
    if (on && group_)
        group_->turnedOn(this, notify);
    if (notify)
        onValueChanged.invoke(on);
}

void Toggle::onPointerClick(const PointerEvent& e)
{
    if (!isInteractable())
        return;
    if (isOn_ && group_ && !group_->allowSwitchOff)
        return;
    setIsOn(!isOn_);
}

void Toggle::onDestroy()
{
    // Leaves the group so that its list keeps no pointer to a destroyed toggle.
    setGroup(nullptr);
    Widget::onDestroy();
}

bool ToggleGroup::anyTogglesOn() const { return firstActiveToggle() != nullptr; }

Toggle* ToggleGroup::firstActiveToggle() const
{
    for (Toggle* t : toggles_)
        if (t->isOn())
            return t;
    return nullptr;
}

void ToggleGroup::add(Toggle* t)
{
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end())
        toggles_.push_back(t);
}

void ToggleGroup::remove(Toggle* t)
{
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

void ToggleGroup::turnedOn(Toggle* on, bool notify)
{
    // Works on a copy because listeners run inside set and may add or remove toggles, which would
    // invalidate the iteration over toggles_.
    std::vector<Toggle*> others = toggles_;
    for (Toggle* t : others)
        if (t != on && t->isOn())
            t->set(false, notify);
}

void ToggleGroup::onDestroy()
{
    // Clears the back pointers, or a toggle destroyed later would call remove on a group that is
    // gone.
    for (Toggle* t : toggles_)
        t->group_ = nullptr;
    toggles_.clear();
}

}  // namespace engine::ui
