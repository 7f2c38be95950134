#pragma once
// A choice of one among toggles: at most one of its toggles is on.
#include <vector>

#include "engine/Component.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    // When false, a click on the toggle that is on leaves it on; code may still switch it off.
    bool allowSwitchOff = false;

    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool anyTogglesOn() const;
    Toggle* firstActiveToggle() const;
    void onDestroy() override;

private:
    friend class Toggle;
    void add(Toggle* t);
    void remove(Toggle* t);
    void turnedOn(Toggle* t, bool notify);
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
