/*
 * Cycles the banner with one timer that runs whether or not the service is ready. Passing the
 * period shows the banner and restarts the timer; passing the display time hides it.
 */
#include "ads/BannerAds.h"

#include "ads/AdService.h"
#include "engine/Log.h"
#include "engine/Time.h"

BannerAds::BannerAds()
{
    auto& settings = ads::AdService::instance().settings();
    gameID = settings.gameId;
    testMode = settings.testMode;
}

void BannerAds::start()
{
    engine::Log::message("Banner_start");
    auto& service = ads::AdService::instance();
    service.initialize(ads::AdService::Side::Banner, gameID, testMode);
    service.setBannerPosition(ads::BannerPosition::BottomCenter);
    bannerShown = false;
    timer = firstTimer;
}

void BannerAds::update()
{
    timer += engine::Time::deltaTime();
    t = static_cast<std::int32_t>(timer);
    auto& service = ads::AdService::instance();
    if (service.isReady()) {
        if (timer > period) {
            // If the service gets ready at 362.4 s with last_t already 362, the banner shows at
            // once, but the timer restarts and hiding is armed only when t reaches 363.
            if (t != last_t) {
                bannerShown = true;
                timer = 0.0f;
            }
            service.showBanner(bannerPlacement);
        }
        if (timer > showFor && bannerShown) {
            bannerShown = false;
            service.hideBanner();
        }
    }
    last_t = t;
}

void BannerAds::onDestroy() { ads::AdService::instance().hideBanner(); }
