/*
 * Carries one request from ShowAd() to the service and re-arms the component when its video
 * finishes.
 */
#include "ads/VideoAdComponent.h"

void VideoAdComponent::ShowAd() { waiting_ = true; }

void VideoAdComponent::WaitForAd()
{
    if (!waiting_)
        return;
    auto& service = ads::AdService::instance();
    if (!service.isReady(placementId))
        return;
    auto content = service.getPlacementContent(placementId);
    if (content && content->isShowableVideo()) {
        waiting_ = false;
        beforeShow();
        cond = false;
        // The callback holds a weak pointer because a shared one would keep the marker alive
        // itself, and expired() would then never become true.
        std::weak_ptr<char> alive = alive_;
        service.showVideo(*content, [this, alive](ads::ShowResult result) {
            if (!alive.expired())
                AdFinished(result);
        });
        return;
    }
    // The new request keeps the slot and first asks again next frame.
    beforeRetry();
    cond = true;
}

void VideoAdComponent::AdFinished(ads::ShowResult result)
{
    if (result != ads::ShowResult::Finished)
        return;
    onFinished();
    cond = true;
}
