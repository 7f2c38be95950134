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
//
// Beside the setup itself: a line naming the connected input devices, live; a Detect button
// per channel (detect_p .. detect_t) that asks for that channel's stick to be moved and selects
// the axis that travels the most (radio/AxisDetector.h), as if chosen in the selector; a second
// press of a Detect button, or leaving, cancels it. A message line gives the detection's
// progress and result and names channels that share an axis. While "userPrefs" holds no axis
// names, a game controller in slot 0 starts the selectors and reverse switches in the gamepad
// layout (TransmitterProfile::applyGamepadLayout), and they follow plugging as long as the user
// has not changed them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "logging/Logger.h"
#include "radio/AxisDetector.h"
#include "radio/TransmitterProfile.h"

namespace engine::ui {
class Button;
class Dropdown;
class Text;
class InputField;
class Slider;
class Toggle;
}  // namespace engine::ui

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

    // Detect buttons: pitch, rudder, aileron, elevator, throttle.
    engine::ui::Button* detect_p = nullptr;
    engine::ui::Button* detect_r = nullptr;
    engine::ui::Button* detect_a = nullptr;
    engine::ui::Button* detect_e = nullptr;
    engine::ui::Button* detect_t = nullptr;
    engine::ui::Text* devices_text = nullptr;  // the connected input devices
    engine::ui::Text* detect_text = nullptr;   // detection progress and result, shared axes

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
    // Starts detecting the axis of a channel (0 pitch, 1 rudder, 2 aileron, 3 elevator,
    // 4 throttle), or cancels the detection of that channel when it is running.
    void Detect(int channel);
    // The channel being detected, or -1.
    int detecting() const { return detectChannel_; }
    const AxisDetector& detector() const { return detector_; }

    static constexpr const char* detectLabel = "Detect";
    static constexpr const char* cancelLabel = "Cancel";
    static constexpr const char* noDeviceText = "No transmitter or gamepad connected: plug one in";

    static float Expo(float tr_signal, std::int32_t expo);
    static float GetSign(float numb);

private:
    void Load();
    // Text as a float with "." as decimal point; on failure logs why and returns currentVal.
    float parseFloat(const std::string& text, float currentVal);
    void leave(const char* message, const char* scene);
    void writeCentreAndEndFields();
    void writeEndFields();
    void followDevices();
    void runDetection(const float* raw);
    void showMessages();
    void showMapping(const TransmitterProfile& mapping);
    TransmitterProfile shownMapping() const;
    bool sameMapping(const TransmitterProfile& a, const TransmitterProfile& b) const;

    AxisDetector detector_;
    int detectChannel_ = -1;
    std::string detectMessage_;         // the last detection's prompt or result
    bool axisNamesStored_ = true;       // "userPrefs" held axis names at start
    TransmitterProfile loadedMapping_;  // axes and reverse factors as loaded
    TransmitterProfile deviceMapping_;  // the built-in mapping last shown for the devices
    unsigned long devicesSeen_ = 0;     // Input::devicesChanged() at the last look
    bool devicesShown_ = false;
};
