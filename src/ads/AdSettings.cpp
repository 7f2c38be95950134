/*
 * Reads the advert settings over the struct's defaults, checking the durations and the mode before
 * they are stored, so the service can compare its clocks with them directly.
 */
#include "ads/AdSettings.h"

#include <cmath>

#include "engine/Log.h"
#include "storage/LoadPrefs.h"

namespace ads {
namespace {

// Accepts 0 and finite positive times; for a video length, -3 or NaN gives back the fallback of
// 15.
float secondsOr(LoadPrefs& prefs, const char* name, float fallback)
{
    float value = prefs.loadFloat(name, fallback);
    return std::isfinite(value) && value >= 0.0f ? value : fallback;
}

// Matching is exact, including case, so "Ready" is logged as unknown and then treated as the
// normal mode.
PlacementMode placementMode(const std::string& text)
{
    if (text == "ready")
        return PlacementMode::Ready;
    if (text == "never_ready")
        return PlacementMode::NeverReady;
    if (text == "not_a_video")
        return PlacementMode::NotAVideo;
    if (text == "fail")
        return PlacementMode::Fail;
    engine::Log::warning("ads: unknown placements mode - " + text);
    return PlacementMode::Ready;
}

}  // namespace

AdSettings AdSettings::load()
{
    AdSettings s;
    LoadPrefs prefs("ads");
    s.gameId = prefs.loadString("gameId", s.gameId);
    s.testMode = prefs.loadBool("testMode", s.testMode);
    s.readyDelay = secondsOr(prefs, "readyDelay", s.readyDelay);
    s.videoLength = secondsOr(prefs, "videoLength", s.videoLength);
    s.skipAfter = secondsOr(prefs, "skipAfter", s.skipAfter);
    s.placements = placementMode(prefs.loadString("placements", "ready"));
    prefs.close();
    return s;
}

}  // namespace ads
