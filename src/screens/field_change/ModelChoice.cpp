#include "screens/field_change/ModelChoice.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/Dropdown.h"
#include "flight/PhysicsSettings.h"
#include "storage/LoadPrefs.h"

namespace modelChoice {

std::string label(const std::string& model)
{
    std::string text = model;
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

void show(engine::ui::Dropdown& dropdown)
{
    const auto& names = flightModelNames();
    std::vector<std::string> labels;
    for (const std::string& name : names)
        labels.push_back(label(name));
    dropdown.addOptions(labels);
    const std::string chosen = PhysicsSettings::load().model;
    const auto at = std::find(names.begin(), names.end(), chosen);
    dropdown.setValueWithoutNotify(at == names.end() ? 0 : static_cast<int>(at - names.begin()));
}

void store(const engine::ui::Dropdown& dropdown)
{
    const auto& names = flightModelNames();
    const int index = std::clamp(dropdown.value(), 0, static_cast<int>(names.size()) - 1);
    PhysicsSettings settings;
    settings.model = names[static_cast<std::size_t>(index)];
    if (settings.model != classicModelName || LoadPrefs::fileExists(PhysicsSettings::fileName))
        settings.save();
}

}  // namespace modelChoice
