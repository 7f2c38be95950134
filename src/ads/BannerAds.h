#pragma once
// Shows the banner placement at the bottom centre of the screen for 30 s out of every 120 s,
// from the first frame in which the advertising service is ready. The banner is hidden when
// the component is destroyed.
#include <cstdint>
#include <string>

#include "engine/Component.h"

class BannerAds : public engine::Component {
public:
    static constexpr float showFor = 30.0f;      // s the banner stays up
    static constexpr float period = 120.0f;      // s from one showing to the next
    static constexpr float firstTimer = 360.0f;  // s, so the first ready frame shows at once

    std::string bannerPlacement = "Banner_1";
    bool testMode = false;
    std::string gameID;
    float timer = 0.0f;  // s since the banner last showed
    bool bannerShown = false;
    std::int32_t t = 0;       // whole seconds of timer this frame
    std::int32_t last_t = 0;  // and in the previous frame

    BannerAds();

    void start() override;
    void update() override;
    void onDestroy() override;
};
