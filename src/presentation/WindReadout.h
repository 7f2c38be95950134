#pragma once
// The flight scene's wind line: hidden in calm air, otherwise the wind in words
// ("Wind 6 m/s from 100° (right), moderate turbulence"), written when the settings change.
#include "engine/Component.h"
#include "flight/WindSettings.h"

class WindModel;
namespace engine::ui {
class Text;
}

class WindReadout : public engine::Component {
public:
    engine::ui::Text* text = nullptr;
    const WindModel* wind = nullptr;

    void update() override;

private:
    bool written_ = false;
    WindSettings shown_;
};
