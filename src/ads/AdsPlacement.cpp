/*
 * Counts frame time in the shared counter and raises a video request when it passes the interval,
 * then polls that request every frame, so it outlives the frame that made it.
 */
#include "ads/AdsPlacement.h"

#include <cmath>

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "storage/LoadPrefs.h"

AdsPlacement::AdsPlacement() : VideoAdComponent(ads::videoPlacementId)
{
    auto& settings = ads::AdService::instance().settings();
    gameId = settings.gameId;
    testMode = settings.testMode;
}

void AdsPlacement::start()
{
    ads::AdService::instance().initialize(ads::AdService::Side::Content, gameId, testMode);
    LoadPrefs prefs("timer");
    float stored = prefs.loadFloat("counter", 0.0f);
    prefs.close();
    counter = std::isfinite(stored) ? stored : 0.0f;
}

void AdsPlacement::update()
{
    counter += engine::Time::deltaTime();
    // While the component is disarmed the counter runs on past 300, so re-arming it then brings a
    // request in the next update().
    if (counter > videoInterval && cond) {
        counter = 0.0f;
        ShowAd();
    }
    WaitForAd();
}

void AdsPlacement::goToGAame() { engine::SceneManager::loadScene("Main_menu"); }
