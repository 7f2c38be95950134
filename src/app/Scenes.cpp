#include "app/Scenes.h"

#include "engine/SceneManager.h"

namespace app {

void registerScenes()
{
    // Placeholder content until the screens and the flight scene land.
    for (const char* name : {"Main_menu", "Field", "Transmitter", "HeliSettings", "Field_change", "Help"})
        engine::SceneManager::registerScene(name, [](engine::Scene& scene) { scene.createObject("Root"); });
}

} // namespace app
