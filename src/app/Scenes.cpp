#include "app/Scenes.h"

#include "app/screens/ScreenScenes.h"
#include "engine/SceneManager.h"

namespace app {

void registerScenes()
{
    registerScreenScenes();
    // Placeholder content until the flight scene lands.
    for (const char* name : {"Field"})
        engine::SceneManager::registerScene(name, [](engine::Scene& scene) { scene.createObject("Root"); });
}

} // namespace app
