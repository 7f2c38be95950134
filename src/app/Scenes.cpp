#include "app/Scenes.h"

#include "app/FieldScene.h"
#include "ads/AdService.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace app {

void configureEngine(engine::Application& application)
{
    engine::Time::setFixedDeltaTime(physicsStep);
    application.setFrameGate([](float realFrameTime) {
        ads::AdService& service = ads::AdService::instance();
        service.tick(realFrameTime);
        return !service.isShowingVideo();
    });
}

void registerScenes()
{
    // Placeholder content until the screens and the flight scene land.
    engine::SceneManager::registerScene("Field", buildFieldScene);
    for (const char* name : {"Main_menu", "Transmitter", "HeliSettings", "Field_change", "Help"})
        engine::SceneManager::registerScene(name, [](engine::Scene& scene) { scene.createObject("Root"); });
}

} // namespace app
