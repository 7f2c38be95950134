#pragma once
// The named input axes and how each reads its device: the file "input-settings.txt" shipped
// next to the executables.
//
// File format: UTF-8 text, one axis per line; blank lines and lines starting with '#' are
// ignored.
//
//     <name> = <source> [<key>=<value> ...]
//
//   name         the axis name components ask for; may contain blanks ("Mouse ScrollWheel").
//   source       "joystick": a device axis of a joystick or game controller (an RC transmitter
//                or its USB dongle is a joystick); "wheel": the mouse scroll wheel (notches this
//                frame, positive = up); "none": always 0.
//   device=N     joystick only: the device slot, 0 = the first connected joystick or game
//                controller, 1 = the second. A device keeps its slot while connected; a new
//                device takes the lowest free slot. Default 0.
//   axis=N       joystick only: the device axis, 0-based. Default 0. Game controllers number
//                their axes left x, left y, right x, right y, left trigger, right trigger; their
//                sticks read right and up positive, as a transmitter's do.
//   dead=F       dead zone as a fraction of the travel, 0 <= F < 1. Default 0.001.
//   sensitivity=F  factor on the value after the dead zone. Default 1.
//   invert=0|1   negates the processed value. Default 0.
//
// Numbers use a decimal point whatever the locale. Axes the file leaves out keep their
// built-in definitions (below); the file may also add axes of other names.
//
// Values: raw = the device value (-1..1 for device axes, notches for the wheel), untouched.
// Processed = 0 while |raw| <= dead, otherwise sign(raw) * (|raw| - dead) / (1 - dead) *
// sensitivity, negated when inverted. It is not clamped.
//
// Built-in axes: "Axis_1" .. "Axis_10" = axes 0..9 of device 0; "VBCthr" = axis 2 of device 1
// (the throttle of a second device, such as a separate throttle quadrant or a second dongle);
// "Mouse ScrollWheel" = the wheel with no dead zone. All with dead zone 0.001 (the wheel 0),
// sensitivity 1, not inverted.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class AxisSource { None, Joystick, Wheel };

struct AxisSetting {
    std::string name;
    AxisSource source = AxisSource::None;
    int device = 0;            // device slot, 0 = first connected
    int axis = 0;              // device axis index, 0-based
    float deadZone = 0.001f;   // fraction of the travel, 0..1
    float sensitivity = 1.0f;  // factor, dimensionless
    bool invert = false;

    // The processed value of a raw reading.
    float process(float raw) const;
};

class InputSettings {
public:
    static constexpr const char* fileName = "input-settings.txt";
    static constexpr const char* scrollWheelAxis = "Mouse ScrollWheel";

    // The built-in definitions (see above).
    static InputSettings builtIn();

    // Reads settings text over the built-in axes. On failure returns false with the error
    // as "line N: description" and leaves `out` unchanged.
    static bool parse(const std::string& text, InputSettings& out, std::string& error);

    // Reads the file; when it is missing or bad, writes one warning to the engine log and
    // returns the built-in definitions.
    static InputSettings load(const std::string& path);
    // load() of the file next to the running executable.
    static InputSettings loadDefault();
    // pathBeside() the folder of the running executable.
    static std::string defaultPath();
    // `folder` joined with fileName; when that file is missing and an installed one is there,
    // <folder>/../share/helisim/fileName.
    static std::string pathBeside(const std::filesystem::path& folder);

    const std::vector<AxisSetting>& axes() const { return axes_; }
    const AxisSetting* find(const std::string& name) const;
    // Adds the axis or replaces the one of the same name.
    void set(const AxisSetting& setting);

private:
    std::vector<AxisSetting> axes_;
};

}  // namespace engine
