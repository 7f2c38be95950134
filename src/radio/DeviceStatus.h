#pragma once
// Text about the connected input devices, for the setup screen and the flight scene.
#include <string>
#include <vector>

#include "engine/Input.h"

// "FrSky Taranis (8 axes)", "Xbox 360 Controller (gamepad, 6 axes)", several joined by ", ";
// "" when none is connected.
std::string describeDevices(const std::vector<engine::InputDevice>& devices);
