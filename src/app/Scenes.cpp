/*
 * Applies the simulator's physics step and advert gate to an engine application, and fills the
 * scene registry with the screens, the flight field and the log object common to the scenes.
 */
#include "app/Scenes.h"

#include "ads/AdService.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "logging/LogHandler.h"
#include "screens/ScreenScenes.h"
#include "screens/field/FieldScene.h"

namespace app {

void configureEngine(engine::Application& application)
{
    engine::Time::setFixedDeltaTime(physicsStep);
    // The service is ticked with real frame time, so its clock still runs while a false result
    // holds the flight.
    application.setFrameGate([](float realFrameTime) {
        ads::AdService& service = ads::AdService::instance();
        service.tick(realFrameTime);
        return !service.isShowingVideo();
    });
}

void registerScenes()
{
    registerScreenScenes();
    // The builder can also take options; the lambda makes the call without them.
    engine::SceneManager::registerScene("Field", [](engine::Scene& scene) { buildFieldScene(scene); });
    // Every scene copies the engine log into Runtime_Logs/GameLog.txt.
    engine::SceneManager::setCommonContent(
        [](engine::Scene& scene) { scene.createObject("GameLog")->addComponent<LogHandler>(); });
}

}  // namespace app
