/*
 * Looks up the stored helicopter name in Helis once, in start(), and uses the index found to
 * decide which child model stays active. onTarget is static and is read inside start(), so it has
 * to be assigned before then for the chosen model to be followed.
 */
#include "screens/field/Heli_change.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "storage/HeliName.h"
#include "storage/LoadPrefs.h"

std::function<void(engine::Transform*)> Heli_change::onTarget;

void Heli_change::start()
{
    LoadPrefs prefs("Field");
    // The checked name, as the flight flies it.
    heliName = readHeliName();
    heli_number = -1.0f;
    for (size_t i = 0; i < Helis.size(); ++i) {
        // A substring match in which the first hit wins, so a stored "Logo" would also select
        // entry 0.
        if (Helis[i].find(heliName) != std::string::npos) {
            heli_number = static_cast<float>(i);
            break;
        }
    }
    engine::Log::message("Loaded Heli - " + heliName + ", number - " + engine::NumberText::format(heli_number));
    prefs.close();

    const std::vector<engine::Transform*> children = transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        engine::GameObject& model = children[i]->gameObject();
        if (static_cast<float>(i) == heli_number) {
            model.setActive(true);
            engine::Transform* followed = model.transform().childCount() > 0 ? model.transform().getChild(0) : nullptr;
            if (followed && onTarget)
                onTarget(followed);
        } else {
            model.setActive(false);
        }
    }
}
