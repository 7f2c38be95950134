#include "screens/field_change/Field_change.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "screens/field_change/ModelChoice.h"
#include "storage/HeliName.h"
#include "storage/LoadPrefs.h"
#include "storage/SavePrefs.h"

namespace {
bool isOn(const engine::ui::Toggle* t) { return t && t->isOn(); }
}  // namespace

void Field_change::start()
{
    if (toggle1)
        toggle1->onValueChanged.addListener([this](bool on) { Toggle1ValueChanged(on); });
    if (toggle2)
        toggle2->onValueChanged.addListener([this](bool on) { Toggle2ValueChanged(on); });
    if (toggle_Goblin380)
        toggle_Goblin380->onValueChanged.addListener([this](bool on) { Toggle_Goblin380_ValueChanged(on); });
    if (toggle_Logo600)
        toggle_Logo600->onValueChanged.addListener([this](bool on) { Toggle_Logo600_ValueChanged(on); });

    // Without stored choices the ticks show the helicopter that the flight flies.
    const std::string flown = readHeliName();
    LoadPrefs prefs("Field");
    bool field1 = prefs.loadBool("field_1", true);
    if (toggle1)
        toggle1->setIsOn(field1);
    bool field2 = prefs.loadBool("field_2", false);
    if (toggle2)
        toggle2->setIsOn(field2);
    bool goblin = prefs.loadBool("Goblin380", flown == "Goblin380");
    if (toggle_Goblin380)
        toggle_Goblin380->setIsOn(goblin);
    bool logo = prefs.loadBool("Logo600", flown == "Logo600");
    if (toggle_Logo600)
        toggle_Logo600->setIsOn(logo);
    prefs.close();

    const WindSettings w = WindSettings::load();
    if (wind_speed)
        wind_speed->setValueWithoutNotify(std::round(w.speed));
    if (wind_from)
        wind_from->setValueWithoutNotify(std::round(w.fromDeg) >= 360.0f ? 0.0f : std::round(w.fromDeg));
    if (wind_turbulence)
        wind_turbulence->setValueWithoutNotify(static_cast<int>(w.turbulence));
    if (physics_model)
        modelChoice::show(*physics_model);
    update();
}

WindSettings Field_change::wind() const
{
    WindSettings w;
    // A missing widget leaves the default of WindSettings in place.
    if (wind_speed)
        w.speed = wind_speed->value();
    if (wind_from)
        w.fromDeg = wind_from->value();
    if (wind_turbulence)
        w.turbulence = static_cast<Turbulence>(std::clamp(wind_turbulence->value(), 0, 3));
    return w.checked();
}

void Field_change::update()
{
    const WindSettings w = wind();
    // The text is rebuilt only when the value differs from the one last shown. The remembered
    // values start at -1, below the sliders' minimum of 0, so the first call fills both labels.
    if (wind_speed_label && w.speed != shownSpeed_) {
        wind_speed_label->text = speedText(w.speed);
        shownSpeed_ = w.speed;
    }
    if (wind_from_label && w.fromDeg != shownFrom_) {
        wind_from_label->text = fromText(w.fromDeg);
        shownFrom_ = w.fromDeg;
    }
}

std::string Field_change::speedText(float speed)
{
    if (speed == 0.0f)
        return "Speed: calm";
    return "Speed " + std::to_string(static_cast<int>(std::lround(speed))) + " m/s";
}

std::string Field_change::fromText(float fromDeg) { return "From " + windDirectionText(fromDeg); }

void Field_change::Back()
{
    SavePrefs prefs("Field");
    prefs.save("field_1", isOn(toggle1));
    prefs.save("field_2", isOn(toggle2));
    prefs.save("Goblin380", isOn(toggle_Goblin380));
    prefs.save("Logo600", isOn(toggle_Logo600));
    if (isOn(toggle_Goblin380))
        prefs.save("heliName", "Goblin380");
    if (isOn(toggle_Logo600))
        prefs.save("heliName", "Logo600");
    prefs.close();

    // Calm air with no file leaves the settings as they were.
    const WindSettings w = wind();
    if (wind_speed && (!w.calm() || LoadPrefs::fileExists(WindSettings::fileName)))
        w.save();
    if (physics_model)
        modelChoice::store(*physics_model);
    engine::SceneManager::loadScene("Main_menu");
}

void Field_change::Toggle1ValueChanged(bool) { engine::Log::message("Toggle 1 - changed"); }
void Field_change::Toggle2ValueChanged(bool) { engine::Log::message("Toggle 2 - changed"); }
void Field_change::Toggle_Goblin380_ValueChanged(bool) { engine::Log::message("Changed to Goblin 380"); }
void Field_change::Toggle_Logo600_ValueChanged(bool) { engine::Log::message("Changed to Logo 600"); }
