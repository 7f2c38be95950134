/*
 * Keeps a clock for each side of the service: initialize() starts it, tick() advances it, and the
 * queries compare it with the ready delay from the settings. Banner calls depend on the banner
 * side's clock, placement content and videos on the content side's, so one side can be ready while
 * the other is not. A video is a set of times plus a held callback, and either tick() or
 * skipVideo() ends it. Failures are queued for the next tick(), so showVideo() never calls back
 * into its caller.
 */
#include "ads/AdService.h"

#include <utility>

#include "engine/Log.h"

namespace ads {

AdService& AdService::instance()
{
    static AdService service;
    return service;
}

const AdSettings& AdService::settings()
{
    if (!settings_)
        settings_ = AdSettings::load();
    return *settings_;
}

void AdService::reset(const AdSettings& settings)
{
    settings_ = settings;
    bannerSide_ = {};
    contentSide_ = {};
    testMode_ = false;
    banner_ = {};
    video_ = {};
    videoDone_ = nullptr;
    failed_.clear();
    placementQueries_ = 0;
}

void AdService::reloadSettings() { reset(AdSettings::load()); }

void AdService::initialize(Side s, const std::string& gameId, bool testMode)
{
    SideState& state = side(s);
    if (state.initialized)
        return;
    if (gameId.empty()) {
        engine::Log::error("ads: can't initialise without a game identifier");
        return;
    }
    // Without this, settings_ could still be empty after an initialisation, and sideReady(), which
    // is const and can't load them, would keep answering false.
    settings();  // the ready delay comes from the settings file
    // Tested before state.initialized is set below; otherwise this call would count itself as an
    // earlier one and the flag would never be taken.
    if (!bannerSide_.initialized && !contentSide_.initialized)
        testMode_ = testMode;
    state.initialized = true;
    state.sinceInit = 0.0f;
}

bool AdService::isInitialized(Side s) const { return side(s).initialized; }

bool AdService::sideReady(Side s) const
{
    // With a delay of 2 s, a side at 1.9 s is not ready and one at 2.0 s is; a delay of 0 makes it
    // ready as soon as it is initialised.
    const SideState& state = side(s);
    return state.initialized && settings_ && settings_->placements != PlacementMode::NeverReady &&
           state.sinceInit >= settings_->readyDelay;
}

bool AdService::isReady() const { return sideReady(Side::Banner); }

std::optional<PlacementContent::Type> AdService::placementType(const std::string& placementId)
{
    if (placementId == bannerPlacementId)
        return PlacementContent::Type::Banner;
    if (placementId == videoPlacementId)
        return PlacementContent::Type::Video;
    return std::nullopt;
}

bool AdService::isReady(const std::string& placementId)
{
    // Counted before the tests, so lookups that find nothing ready count too.
    ++placementQueries_;
    return sideReady(Side::Content) && placementType(placementId).has_value();
}

std::optional<PlacementContent> AdService::getPlacementContent(const std::string& placementId)
{
    ++placementQueries_;
    if (!sideReady(Side::Content))
        return std::nullopt;
    auto type = placementType(placementId);
    if (!type)
        return std::nullopt;
    // The placement still counts as ready, but its content is a banner, so isShowableVideo() is
    // false and callers take their no-video path.
    if (*type == PlacementContent::Type::Video && settings_->placements == PlacementMode::NotAVideo)
        type = PlacementContent::Type::Banner;
    return PlacementContent{placementId, *type};
}

void AdService::showVideo(const PlacementContent& content, Completion onFinish)
{
    // Getting past this test means sideReady() was true, so settings_ holds a value and can be
    // dereferenced below.
    bool fails = !content.isShowableVideo() || !sideReady(Side::Content) || video_.showing ||
                 settings().placements == PlacementMode::Fail;
    if (fails) {
        if (onFinish)
            failed_.push_back(std::move(onFinish));
        return;
    }
    video_ = {true, content.placementId, 0.0f, settings_->videoLength, settings_->skipAfter};
    videoDone_ = std::move(onFinish);
}

void AdService::setBannerPosition(BannerPosition position) { banner_.position = position; }

void AdService::showBanner(const std::string& placementId)
{
    if (!isReady())
        return;
    // An unknown placement gives nullopt, which also differs from Banner, so it is refused like
    // the video placement.
    if (placementType(placementId) != PlacementContent::Type::Banner) {
        engine::Log::warning("ads: no banner placement - " + placementId);
        return;
    }
    banner_.shown = true;
    banner_.placementId = placementId;
}

void AdService::hideBanner() { banner_.shown = false; }

bool AdService::skipVideo()
{
    if (!video_.canSkip())
        return false;
    // The overlay is cleared and the callback moved out before the call, so a callback that starts
    // another video finds the slot free and its new state is not wiped afterwards.
    video_.showing = false;
    if (Completion done = std::exchange(videoDone_, nullptr))
        done(ShowResult::Skipped);
    return true;
}

void AdService::tick(float dt)
{
    // The negated test also turns NaN into 0; once added to a clock, NaN would stay there.
    if (!(dt > 0.0f))
        dt = 0.0f;
    // Callbacks may start another video or fail again; those wait for the next tick.
    std::vector<Completion> failed;
    failed.swap(failed_);
    for (Completion& done : failed)
        done(ShowResult::Failed);

    // The failed callbacks have already run, so a side they initialise or a video they start gets
    // this frame's dt as well.
    for (SideState* state : {&bannerSide_, &contentSide_})
        if (state->initialized)
            state->sinceInit += dt;

    if (video_.showing) {
        video_.elapsed += dt;
        if (video_.elapsed >= video_.length) {
            // Cleared before the callback, as in skipVideo(); a video started from here stays at 0
            // s until the next tick.
            video_.showing = false;
            if (Completion done = std::exchange(videoDone_, nullptr))
                done(ShowResult::Finished);
        }
    }
}

}  // namespace ads
