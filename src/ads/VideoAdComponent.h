#pragma once
// What the video-advert components share: the arming flag, the one waiting request and the
// completion callback. A component holds at most one waiting request; ShowAd() while one
// waits changes nothing. The request is run once a frame from update() through WaitForAd():
// it waits while the placement is not ready, shows the placement's video (disarming the
// component until a finished result re-arms it), or, when the placement holds no showable
// video, re-arms the component and waits again from the next frame, so a placement without a
// video costs one lookup a frame and never loops within a frame.
#include <memory>
#include <string>

#include "ads/AdService.h"
#include "engine/Component.h"

class VideoAdComponent : public engine::Component {
public:
    bool cond = true;  // armed: the timer may start a request
    std::string placementId;

    // Starts one waiting request, unless one is already waiting.
    void ShowAd();
    // The completion callback of a shown video.
    void AdFinished(ads::ShowResult result);

    bool requestWaiting() const { return waiting_; }

protected:
    explicit VideoAdComponent(std::string placement) : placementId(std::move(placement)) {}
    // One frame of the waiting request, if there is one.
    void WaitForAd();

    virtual void beforeShow() {}
    virtual void beforeRetry() {}
    virtual void onFinished() {}

private:
    bool waiting_ = false;
    // Lets a callback that outlives the component find it gone.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
