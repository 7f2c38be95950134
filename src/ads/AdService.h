#pragma once
// The advertising service, one per process. No advertising network is reachable, so this is a
// small local service that behaves like one: each side (banners, placement content) is
// initialised with a game identifier and a test-mode flag and gets ready a short while later;
// a banner placement shows at the bottom centre of the window over the scene; a video
// placement shows as a full-window overlay for its length, can be skipped after a few seconds,
// and reports failed, skipped or finished to its completion callback.
//
// The service keeps only state; the front-end draws the banner and the video overlay from it.
// Its clock is frame time: the application calls tick() once a frame. Completion callbacks run
// inside tick() or skipVideo(), on the main thread. Settings: AdSettings.h.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSettings.h"

namespace ads {

// Placements the service knows.
inline constexpr const char* bannerPlacementId = "Banner_1";
inline constexpr const char* videoPlacementId = "rewardedVideo";

enum class ShowResult { Failed, Skipped, Finished };

enum class BannerPosition { TopLeft, TopCenter, TopRight, Center, BottomLeft, BottomCenter, BottomRight };

struct PlacementContent {
    enum class Type { Banner, Video };
    std::string placementId;
    Type type = Type::Banner;
    bool isShowableVideo() const { return type == Type::Video; }
};

struct BannerState {
    bool shown = false;
    std::string placementId;  // the banner last shown
    BannerPosition position = BannerPosition::BottomCenter;
};

struct VideoOverlay {
    bool showing = false;
    std::string placementId;
    float elapsed = 0.0f;    // s since the video started
    float length = 0.0f;     // s
    float skipAfter = 0.0f;  // s
    bool canSkip() const { return showing && elapsed >= skipAfter; }
    float remaining() const { return length > elapsed ? length - elapsed : 0.0f; }
};

class AdService {
public:
    using Completion = std::function<void(ShowResult)>;
    enum class Side { Banner, Content };

    static AdService& instance();

    // The settings; the "ads" file is read on first use.
    const AdSettings& settings();
    // Forgets every initialisation, the banner and any video (pending callbacks are dropped)
    // and takes these settings.
    void reset(const AdSettings& settings);
    // reset() with the settings read again from the "ads" file.
    void reloadSettings();

    // Initialising a side that is already initialised changes nothing. An empty game
    // identifier is refused and logged; that side stays uninitialised.
    void initialize(Side side, const std::string& gameId, bool testMode);
    bool isInitialized(Side side) const;
    // The test-mode flag of the first initialisation.
    bool testMode() const { return testMode_; }

    // The banner side is ready.
    bool isReady() const;
    // The content side is ready and knows the placement.
    bool isReady(const std::string& placementId);
    // The placement's content once it is ready, else none.
    std::optional<PlacementContent> getPlacementContent(const std::string& placementId);
    // Starts a showable video. The completion callback gets Finished when the video has run
    // its length, Skipped when skipVideo() ends it, or Failed (on the next tick) when the
    // content is no showable video, the content side is not ready, a video is already showing
    // or the settings make videos fail.
    void showVideo(const PlacementContent& content, Completion onFinish);

    void setBannerPosition(BannerPosition position);
    // Shows a banner placement once the banner side is ready; otherwise nothing happens.
    void showBanner(const std::string& placementId);
    // Hides the banner; it stays loaded.
    void hideBanner();
    const BannerState& banner() const { return banner_; }

    const VideoOverlay& video() const { return video_; }
    bool isShowingVideo() const { return video_.showing; }
    // Ends a video that can be skipped; true when it did.
    bool skipVideo();

    // Advances the service by one frame of dt seconds.
    void tick(float dt);

    // Placement lookups (isReady with a placement and getPlacementContent) since the last reset.
    long placementQueries() const { return placementQueries_; }

private:
    AdService() = default;
    struct SideState {
        bool initialized = false;
        float sinceInit = 0.0f;  // s
    };
    SideState& side(Side s) { return s == Side::Banner ? bannerSide_ : contentSide_; }
    const SideState& side(Side s) const { return s == Side::Banner ? bannerSide_ : contentSide_; }
    bool sideReady(Side s) const;
    static std::optional<PlacementContent::Type> placementType(const std::string& placementId);

    std::optional<AdSettings> settings_;
    SideState bannerSide_;
    SideState contentSide_;
    bool testMode_ = false;
    BannerState banner_;
    VideoOverlay video_;
    Completion videoDone_;
    std::vector<Completion> failed_;  // reported on the next tick
    long placementQueries_ = 0;
};

}  // namespace ads
