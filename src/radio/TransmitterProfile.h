#pragma once
// The transmitter profile: for each of the five channels (pitch, rudder, aileron, elevator,
// throttle) the input axis that drives it and how its reading is corrected and shaped.
//
// Stored in the settings file "userPrefs" directly in the settings directory, one
// "key=value" line per field, thirty lines in this order:
//   Pitch_axis, Rudder_axis, Aileron_axis, Elevator_axis, Throttle_axis   axis names (text)
//   p_calib, r_calib, a_calib, e_calib, t_calib                           centre offsets
//   rev_p, rev_r, rev_a, rev_e, rev_t                                     reverse factors, 1 or -1
//   exp_p, exp_r, exp_a, exp_e, exp_t                                     expo, written as whole numbers
//   pitch_max, elev_max, ail_max, rud_max, thr_max                        positive end points
//   pitch_min, elev_min, ail_min, rud_min, thr_min                        negative end points
// (the end points run pitch, elevator, aileron, rudder, throttle). Numbers are in the
// settings files' number text; the expo keys are read back as integers.
#include <cstdint>
#include <string>

struct TransmitterProfile {
    // Input axis names.
    std::string Pitch_axis = "Axis_1";
    std::string Rudder_axis = "Axis_2";
    std::string Aileron_axis = "Axis_3";
    std::string Elevator_axis = "Axis_4";
    std::string Throttle_axis = "Axis_5";
    // Centre offsets, axis units: added to the reading so the centred stick reads 0.
    float p_calib = 0.0f;
    float r_calib = 0.0f;
    float a_calib = 0.0f;
    float e_calib = 0.0f;
    float t_calib = 0.0f;
    // Reverse factors, 1 (normal) or -1 (reversed).
    float rev_p = 1.0f;
    float rev_r = 1.0f;
    float rev_a = 1.0f;
    float rev_e = 1.0f;
    float rev_t = 1.0f;
    // Expo amounts (only the tens take effect), -99 to 99.
    std::int32_t exp_p = 10;
    std::int32_t exp_r = 10;
    std::int32_t exp_a = 10;
    std::int32_t exp_e = 10;
    std::int32_t exp_t = 10;
    // Calibrated reading at full positive deflection, axis units, above 0.
    float pitch_max = 1.0f;
    float elev_max = 1.0f;
    float ail_max = 1.0f;
    float rud_max = 1.0f;
    float thr_max = 1.0f;
    // Calibrated reading at full negative deflection, axis units, below 0.
    float pitch_min = -1.0f;
    float elev_min = -1.0f;
    float ail_min = -1.0f;
    float rud_min = -1.0f;
    float thr_min = -1.0f;

    // Reads "userPrefs"; a key the file does not deliver takes its value from `fallbacks`,
    // except the centre offsets, which fall back to 0. `axisNamesStored`, when given, tells
    // whether the file holds any of the five axis names.
    static TransmitterProfile load(const TransmitterProfile& fallbacks, bool* axisNamesStored = nullptr);
    // The flight scene's reading: axes "Axis_1".."Axis_5", offsets 0, reverse 1, expo 10,
    // end points 1 and -1 for whatever the file lacks.
    static TransmitterProfile loadForFlight();
    // A game controller's sticks in the usual mode-2 layout, as the built-in mapping while no
    // axis names are stored: left stick up/down collective and throttle, left/right rudder;
    // right stick left/right aileron, up/down elevator; no channel reversed (the input layer
    // reads a gamepad's sticks up positive).
    void applyGamepadLayout();
    // Whether the axis names and reverse factors are those of the gamepad layout.
    bool hasGamepadLayout() const;
    // The mapping until a setup is saved: the gamepad layout when the device in slot 0 is a
    // game controller, otherwise the axes and reverse factors of `plain`.
    void applyDeviceLayout(bool gameController, const TransmitterProfile& plain);

    // Rewrites "userPrefs" with the thirty lines in the order above.
    void save() const;
};
