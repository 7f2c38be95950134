#pragma once
// The transmitter setup screen ("Transmitter"): maps input axes to the five channels, centres
// and captures the end points of each channel, reverses them and sets their expo, with live
// bars of every input axis and of the shaped channel values. Leaving by Back or Help saves the
// profile to "userPrefs" (format in radio/TransmitterProfile.h).
//
// Fields of numbers show a decimal point whatever the locale and are read with "." as the
// decimal point and "," as an ignored group separator. Expo fields hold whole numbers, kept
// within -99..99; anything else reads as 0. While the end-point capture (calib_Max_Min) is on,
// the fifteen centre and end-point fields are locked and the end points widen with the
// readings; while it is off, they follow what is typed.
//
// The raw bars are also recorded to the telemetry table "TrLogger" (Logs/TrLogger.txt), one
// row per 0.01 s of summed physics steps, columns time;Ail;Elev;Thro;Gyro;Pitch;Rud;Axis7;Axis8
// holding the bars Axis_1..Axis_8 whatever the channel mapping.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "logging/Logger.h"
#include "radio/TransmitterProfile.h"

namespace engine::ui {
class Dropdown;
class InputField;
class Slider;
class Toggle;
}

class Transmitter : public engine::Component, public TransmitterProfile {
public:
    Transmitter();
    ~Transmitter() override;

    // Widgets, set by the scene. Raw bars of the input axes of the same names.
    engine::ui::Slider* Axis_1 = nullptr;
    engine::ui::Slider* Axis_2 = nullptr;
    engine::ui::Slider* Axis_3 = nullptr;
    engine::ui::Slider* Axis_4 = nullptr;
    engine::ui::Slider* Axis_5 = nullptr;
    engine::ui::Slider* Axis_6 = nullptr;
    engine::ui::Slider* Axis_7 = nullptr;
    engine::ui::Slider* Axis_8 = nullptr;
    engine::ui::Slider* Axis_9 = nullptr;
    engine::ui::Slider* Axis_10 = nullptr;
    engine::ui::Slider* VBCthr = nullptr;
    // Channel bars: pitch, rudder, aileron, elevator, throttle.
    engine::ui::Slider* Slider_1 = nullptr;
    engine::ui::Slider* Slider_2 = nullptr;
    engine::ui::Slider* Slider_3 = nullptr;
    engine::ui::Slider* Slider_4 = nullptr;
    engine::ui::Slider* Slider_Throttle = nullptr;
    // Axis selectors; the screen fills them with axisOptions().
    engine::ui::Dropdown* Dropdown_pitch = nullptr;
    engine::ui::Dropdown* Dropdown_rudder = nullptr;
    engine::ui::Dropdown* Dropdown_aileron = nullptr;
    engine::ui::Dropdown* Dropdown_elevator = nullptr;
    engine::ui::Dropdown* Dropdown_Throttle = nullptr;
    // Reverse switches, on = reversed.
    engine::ui::Toggle* rev_p_t = nullptr;
    engine::ui::Toggle* rev_r_t = nullptr;
    engine::ui::Toggle* rev_a_t = nullptr;
    engine::ui::Toggle* rev_e_t = nullptr;
    engine::ui::Toggle* rev_t_t = nullptr;
    // Expo fields.
    engine::ui::InputField* exp_p_f = nullptr;
    engine::ui::InputField* exp_r_f = nullptr;
    engine::ui::InputField* exp_a_f = nullptr;
    engine::ui::InputField* exp_e_f = nullptr;
    engine::ui::InputField* exp_t_f = nullptr;
    // End-point capture switch.
    engine::ui::Toggle* calib_Max_Min = nullptr;
    // Negative end point, centre offset and positive end point of each channel.
    engine::ui::InputField* p_min = nullptr;
    engine::ui::InputField* p_center = nullptr;
    engine::ui::InputField* p_max = nullptr;
    engine::ui::InputField* r_min = nullptr;
    engine::ui::InputField* r_center = nullptr;
    engine::ui::InputField* r_max = nullptr;
    engine::ui::InputField* a_min = nullptr;
    engine::ui::InputField* a_center = nullptr;
    engine::ui::InputField* a_max = nullptr;
    engine::ui::InputField* e_min = nullptr;
    engine::ui::InputField* e_center = nullptr;
    engine::ui::InputField* e_max = nullptr;
    engine::ui::InputField* t_min = nullptr;
    engine::ui::InputField* t_center = nullptr;
    engine::ui::InputField* t_max = nullptr;

    // Calibrated readings (reading + centre offset), axis units.
    float Pitch_tr = 0.0f;
    float Rudder_tr = 0.0f;
    float Aileron_tr = 0.0f;
    float Elevator_tr = 0.0f;
    float Throttle_tr = 0.0f;
    // Shaped channel values, normally -1..1 (the preview does not clamp).
    float Pitch = 0.0f;
    float Rudder = 0.0f;
    float Aileron = 0.0f;
    float Elevator = 0.0f;
    float Throttle = 0.0f;

    std::unique_ptr<Logger> TrLogger;
    float timer = 0.0f;  // s, time stamp of the telemetry rows
    bool back = false;   // the screen is being left; no more telemetry rows

    static constexpr float logPeriod = 0.01f;  // s between telemetry rows
    static constexpr std::int32_t maxExpo = 99;

    // "Axis_1".."Axis_10", "VBCthr": the options of every selector, in this order.
    static const std::vector<std::string>& axisOptions();

    void start() override;
    void update() override;

    // Widens each end point to the calibrated reading when the reading lies beyond it.
    void CalibrateMinMax();
    // Takes the current readings as the centres: each offset becomes minus its reading.
    void Calibrate_center();
    // End points to 0.1 and -0.1, ready for a capture.
    void ResetMinMax();
    // Writes the thirty lines of "userPrefs".
    void Save();
    // Save and go to "Main_menu" / "Help".
    void Back();
    void Help();

    static float Expo(float tr_signal, std::int32_t expo);
    static float GetSign(float numb);

private:
    void Load();
    // Text as a float with "." as decimal point; on failure logs why and returns currentVal.
    float parseFloat(const std::string& text, float currentVal);
    void leave(const char* message, const char* scene);
    void writeCentreAndEndFields();
    void writeEndFields();
};
