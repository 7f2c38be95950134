#pragma once
// A line at the foot of the flight scene naming the connected input devices, live. With none
// connected it says so, with the keys that fly the model and the on-screen sticks switch.
#include "engine/Component.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class DeviceStatusLine : public engine::Component {
public:
    engine::ui::Text* text = nullptr;
    engine::ui::Image* backing = nullptr;  // sized to the text

    static constexpr const char* noDeviceText =
        "No transmitter: IJKL cyclic, WQXS pitch, AD rudder, Space autorotation, or On-screen sticks";
    static constexpr float padding = 12.0f;       // canvas units each side of the text
    static constexpr float glyphWidthEm = 0.52f;  // the UI font's average glyph width

    void start() override;
    void update() override;

private:
    void show();
    unsigned long seen_ = 0;
};
