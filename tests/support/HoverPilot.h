#pragma once
// A scripted pilot for tests and benchmarks. It flies the flight scene "Field" through the default
// transmitter axes ("Axis_1" collective, "Axis_2" tail, "Axis_3" roll, "Axis_4" pitch, "Axis_5"
// throttle): throttle at idle-up 1 from the start, collective at zero while the rotor spools up on
// the ground, then a climb to a hover that it holds over the start with small stick corrections.
#include "app/HeadlessSim.h"

class Heli_physics;

namespace testsupport {

using app::HeadlessSim;
using app::Sticks;

class HoverPilot {
public:
    struct Settings {
        float spoolUpTime = 8.0f;       // s on the ground with the collective at zero
        float height = 3.0f;            // m, hover height of the helicopter's origin
        float throttle = 0.6f;          // raw throttle axis: idle-up 1
        float hoverCollective = 0.52f;  // raw collective axis that about holds the height
    };

    HoverPilot() = default;
    explicit HoverPilot(const Settings& settings) : settings_(settings) {}

    // Stick positions for the flight's present state (its timer, position and motion).
    Sticks sticks(const Heli_physics& heli) const;
    // Sets the sticks for the active flight, if any; call before each step.
    void fly(const HeadlessSim& sim) const;

    const Settings& settings() const { return settings_; }

private:
    Settings settings_;
};

}  // namespace testsupport
