#include "radio/DeviceStatus.h"

std::string describeDevices(const std::vector<engine::InputDevice>& devices)
{
    std::string text;
    for (const engine::InputDevice& d : devices) {
        if (!text.empty())
            text += ", ";
        text += d.name + " (" + (d.gameController ? "gamepad, " : "") + std::to_string(d.axes) +
                (d.axes == 1 ? " axis)" : " axes)");
    }
    return text;
}
