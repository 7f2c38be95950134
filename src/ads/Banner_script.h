#pragma once
// Requests a video advert of its placement every second while no video of its own shows, and
// again as soon as its previous video has been watched to the end. It relies on the content
// side of the advertising service having been initialised elsewhere (by AdsPlacement).
#include "ads/VideoAdComponent.h"

class Banner_script : public VideoAdComponent {
public:
    static constexpr float requestInterval = 1.0f;  // s between requests while armed

    float counter = 0.0f;  // s since the last request

    Banner_script() : VideoAdComponent(ads::bannerPlacementId) {}

    void update() override;

protected:
    void beforeShow() override;
    void beforeRetry() override;
    void onFinished() override;
};
