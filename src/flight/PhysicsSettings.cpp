#include "flight/PhysicsSettings.h"

#include <cctype>

#include "engine/Log.h"
#include "storage/LoadPrefs.h"
#include "storage/SavePrefs.h"

namespace {


std::string modelList()
{
    std::string text;
    const auto& names = flightModelNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

// Blanks around the name are dropped and letters compare in any case, as a hand-edited file may
// have them.
std::string normalized(std::string name)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!name.empty() && blank(name.back()))
        name.pop_back();
    std::size_t first = 0;
    while (first < name.size() && blank(name[first]))
        ++first;
    name.erase(0, first);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

PhysicsSettings PhysicsSettings::load()
{
    PhysicsSettings settings;
    // No file, no reader: the Classic model leaves the log as it was.
    if (!LoadPrefs::fileExists(fileName))
        return settings;
    LoadPrefs prefs(fileName);
    const std::string model = normalized(prefs.loadString("model", classicModelName));
    prefs.close();
    if (isFlightModel(model))
        settings.model = model;
    else
        engine::Log::warning("Physics - model \"" + model + "\" is not " + modelList() + ": " + classicModelName +
                             " is flown");
    return settings;
}

void PhysicsSettings::save() const
{
    SavePrefs prefs(fileName);
    prefs.save("model", isFlightModel(model) ? model : std::string(classicModelName));
    prefs.close();
}
