#pragma once
// The field and helicopter choice ("Field_change"), stored in the settings file "Field"
// directly in the settings directory, lines in this order:
//   field_1=True|False     the first field is chosen (True when absent)
//   field_2=True|False     the second field is chosen (False when absent)
//   Goblin380=True|False   the helicopter "Goblin380" is chosen (True when absent)
//   Logo600=True|False     the helicopter "Logo600" is chosen (False when absent)
//   heliName=<name>        once for each helicopter flag that is on, "Goblin380" first
// Readers of heliName take its first line and "Logo600" when there is none. The scene makes
// each pair of toggles a choice of one.
#include "engine/Component.h"

namespace engine::ui {
class Toggle;
}

class Field_change : public engine::Component {
public:
    engine::ui::Toggle* toggle1 = nullptr;  // first field
    engine::ui::Toggle* toggle2 = nullptr;  // second field
    engine::ui::Toggle* toggle_Goblin380 = nullptr;
    engine::ui::Toggle* toggle_Logo600 = nullptr;

    // Shows the stored choice.
    void start() override;
    // Stores the choice and goes to "Main_menu".
    void Back();

    void Toggle1ValueChanged(bool on);
    void Toggle2ValueChanged(bool on);
    void Toggle_Goblin380_ValueChanged(bool on);
    void Toggle_Logo600_ValueChanged(bool on);
};
