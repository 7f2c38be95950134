#pragma once
// Shows the on-screen controls while the "joysticks on" toggle is on and hides them while it
// is off. The scene binds ShowHideJoy to the toggle's value-changed event:
//   toggle->onValueChanged.addListener([trigger](bool) { trigger->ShowHideJoy(); });
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/Toggle.h"

class JoyStick_trigger : public engine::Component {
public:
    engine::Transform* tr = nullptr;       // the object holding the on-screen controls
    engine::ui::Toggle* toggle = nullptr;  // "joysticks on"

    void start() override { ShowHideJoy(); }
    void ShowHideJoy();
};
