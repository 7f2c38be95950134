#pragma once
// What the pilot's controls gave one physics step: the five shaped channels (after the keyboard),
// the throttle percent and the flight keys held. A flight replay feeds these back into the
// flight model in place of the input system.
#include <cstdint>

struct FlightControls {
    float Pitch = 0, Rudder = 0, Aileron = 0, Elevator = 0, Throttle = 0;  // -1..1
    std::int32_t thr = 0;                                                  // %, 0..100
    std::uint16_t keys = 0;                                                // FlightKey bits

    // The keys the flight scene reads, one bit each.
    enum FlightKey : std::uint16_t {
        KeyEscape = 1 << 0,
        KeyR = 1 << 1,
        KeyL = 1 << 2,
        KeyJ = 1 << 3,
        KeyI = 1 << 4,
        KeyK = 1 << 5,
        KeyW = 1 << 6,
        KeyQ = 1 << 7,
        KeyS = 1 << 8,
        KeyX = 1 << 9,
        KeyD = 1 << 10,
        KeyA = 1 << 11,
        KeySpace = 1 << 12,
    };
};
