/*
 * Turns the text of a settings file into axis definitions, and raw device readings into processed
 * values. load() reads the file and hands its text to parse(), which starts from builtIn() and
 * lays each good line from parseLine() over it with set(). One bad line rejects the whole file;
 * load() then falls back to the built-in axes with a warning, so its caller gets no error to
 * handle.
 */
#include "engine/input/InputSettings.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/Trim.h"

namespace engine {
namespace {

std::string trim(const std::string& text) { return std::string(trimmed(text)); }

// The whole text must be one number: "0.5x" and "+1" fail, since the end is checked and from_chars
// takes no plus sign. It does accept "inf" and "nan", which isfinite() then refuses. `out` changes
// only on success.
bool toFloat(const std::string& text, float& out)
{
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool toInt(const std::string& text, int& out)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

// One "name = source key=value ..." line; false with `error` set when it is bad.
bool parseLine(const std::string& line, AxisSetting& setting, std::string& error)
{
    // The first '=' ends the name, so a name may hold blanks but no '='.
    auto eq = line.find('=');
    if (eq == std::string::npos) {
        error = "expected \"<name> = <source> ...\"";
        return false;
    }
    // Starts from the struct's defaults, not from the built-in axis of that name: "VBCthr =
    // joystick axis=2" reads device 0, though the built-in one uses device 1.
    setting = AxisSetting{};
    setting.name = trim(line.substr(0, eq));
    if (setting.name.empty()) {
        error = "missing axis name";
        return false;
    }
    std::istringstream words(line.substr(eq + 1));
    std::string source;
    if (!(words >> source)) {
        error = "missing source for axis \"" + setting.name + "\"";
        return false;
    }
    if (source == "joystick")
        setting.source = AxisSource::Joystick;
    else if (source == "wheel")
        setting.source = AxisSource::Wheel;
    else if (source == "none")
        setting.source = AxisSource::None;
    else {
        error = "unknown source \"" + source + "\" (joystick, wheel or none)";
        return false;
    }

    std::string word;
    while (words >> word) {
        auto sep = word.find('=');
        std::string key = word.substr(0, sep);
        std::string value = sep == std::string::npos ? std::string() : word.substr(sep + 1);
        if (sep == std::string::npos || value.empty()) {
            error = "expected key=value, got \"" + word + "\"";
            return false;
        }
        bool ok = true;
        if (key == "device" || key == "axis") {
            if (setting.source != AxisSource::Joystick) {
                error = "\"" + key + "\" applies to joystick axes only";
                return false;
            }
            int n = 0;
            ok = toInt(value, n) && n >= 0;
            (key == "device" ? setting.device : setting.axis) = n;
        } else if (key == "dead") {
            // A dead zone of 1 would make process() divide by zero.
            ok = toFloat(value, setting.deadZone) && setting.deadZone >= 0.0f && setting.deadZone < 1.0f;
        } else if (key == "sensitivity") {
            ok = toFloat(value, setting.sensitivity);
        } else if (key == "invert") {
            ok = value == "0" || value == "1";
            setting.invert = value == "1";
        } else {
            error = "unknown key \"" + key + "\"";
            return false;
        }
        if (!ok) {
            error = "bad value \"" + value + "\" for " + key;
            return false;
        }
    }
    return true;
}

}  // namespace

float AxisSetting::process(float raw) const
{
    float a = std::fabs(raw);
    if (!(a > deadZone))  // also NaN
        return 0.0f;
    // Rescales so that the value starts from 0 at the edge of the dead zone and, before
    // sensitivity, still reaches 1 at full travel. With deadZone 0.2, sensitivity 2 and raw -0.6:
    // 0.4 / 0.8 = 0.5, signed -0.5, times 2 gives -1.
    float value = std::copysign((a - deadZone) / (1.0f - deadZone), raw) * sensitivity;
    return invert ? -value : value;
}

InputSettings InputSettings::builtIn()
{
    InputSettings settings;
    for (int i = 0; i < 10; ++i) {
        AxisSetting a;
        a.name = "Axis_" + std::to_string(i + 1);
        a.source = AxisSource::Joystick;
        a.axis = i;
        settings.axes_.push_back(a);
    }
    AxisSetting throttle;
    throttle.name = "VBCthr";
    throttle.source = AxisSource::Joystick;
    throttle.device = 1;
    throttle.axis = 2;
    settings.axes_.push_back(throttle);
    AxisSetting wheel;
    wheel.name = scrollWheelAxis;
    wheel.source = AxisSource::Wheel;
    wheel.deadZone = 0.0f;
    settings.axes_.push_back(wheel);
    return settings;
}

bool InputSettings::parse(const std::string& text, InputSettings& out, std::string& error)
{
    // Built apart from `out`, which is assigned only after the last line has passed.
    InputSettings result = builtIn();
    // Holds names from the text only, so a line may redefine a built-in axis but not one defined
    // by an earlier line.
    std::vector<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string body = trim(line);
        if (body.empty() || body[0] == '#')
            continue;
        AxisSetting setting;
        std::string why;
        if (!parseLine(body, setting, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        for (auto& name : seen)
            if (name == setting.name) {
                error = "line " + std::to_string(number) + ": axis \"" + name + "\" is defined twice";
                return false;
            }
        seen.push_back(setting.name);
        result.set(setting);
    }
    out = std::move(result);
    return true;
}

InputSettings InputSettings::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::warning("Input settings \"" + path + "\" not found; using the built-in axes.");
        return builtIn();
    }
    std::stringstream text;
    // An empty file sets only the failbit of `text`; str() is then empty and parse() gives the
    // built-in axes without a warning.
    text << in.rdbuf();
    InputSettings settings;
    std::string error;
    if (!parse(text.str(), settings, error)) {
        Log::warning("Input settings \"" + path + "\" " + error + "; using the built-in axes.");
        return builtIn();
    }
    return settings;
}

InputSettings InputSettings::loadDefault() { return load(defaultPath()); }

std::string InputSettings::defaultPath()
{
    std::error_code ec;
    // A Linux path; where it can't be read, the bare file name is returned, which resolves against
    // the working directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fileName;
    return pathBeside(exe.parent_path());
}

std::string InputSettings::pathBeside(const std::filesystem::path& folder)
{
    // Installed, the file lies in <prefix>/share/helisim beside <prefix>/bin.
    std::error_code ec;
    // For /usr/bin the installed path is /usr/share/helisim/input-settings.txt. With neither file
    // there, the path beside the executable is returned, so that is the one load() names in its
    // warning.
    const auto beside = folder / fileName;
    const auto installed = folder.parent_path() / "share" / "helisim" / fileName;
    if (!std::filesystem::exists(beside, ec) && std::filesystem::exists(installed, ec))
        return installed.string();
    return beside.string();
}

// The pointer leads into axes_, so a later set() that appends an axis can leave it dangling.
const AxisSetting* InputSettings::find(const std::string& name) const
{
    for (auto& a : axes_)
        if (a.name == name)
            return &a;
    return nullptr;
}

void InputSettings::set(const AxisSetting& setting)
{
    for (auto& a : axes_)
        if (a.name == setting.name) {
            a = setting;
            return;
        }
    axes_.push_back(setting);
}

}  // namespace engine
