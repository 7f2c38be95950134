#pragma once
// An on/off switch with a label. setIsOn fires the value-changed listeners whenever the
// state changes, from a click or from code; setIsOnWithoutNotify changes it silently.
// In a ToggleGroup, switching one toggle on switches the others of the group off (each of
// them notifying in the same way).
#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Widget {
public:
    std::string label;
    float fontSize = 28.0f;  // canvas units
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }

    ToggleGroup* group() const { return group_; }
    void setGroup(ToggleGroup* group);

    bool acceptsPress() const override { return isInteractable(); }
    // Flips the state, except that a click cannot switch off the on toggle of a group that
    // does not allow all toggles off.
    void onPointerClick(const PointerEvent& e) override;
    void onDestroy() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

}  // namespace engine::ui
