#include "app/Scenes.h"

#include "app/FieldScene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace app {

void configureEngine() { engine::Time::setFixedDeltaTime(physicsStep); }

void registerScenes()
{
    // Placeholder content until the screens and the flight scene land.
    engine::SceneManager::registerScene("Field", buildFieldScene);
    for (const char* name : {"Main_menu", "Transmitter", "HeliSettings", "Field_change", "Help"})
        engine::SceneManager::registerScene(name, [](engine::Scene& scene) { scene.createObject("Root"); });
}

} // namespace app
