#pragma once
// The flight scene's menu button. Back only raises the flight controller's process-wide back
// flag, which the controller acts on at the end of its next physics step; the flight scene
// points backFlag at that flag when it is set up. With no flag set, Back does nothing.
#include "engine/Component.h"

class Field_menu : public engine::Component {
public:
    static bool* backFlag;

    void Back();
};
