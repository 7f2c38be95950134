/*
 * Drives the advertising service directly, without a scene: it loads settings from a file, starts
 * the two sides and shows videos, and time moves only through tick. The service is one shared
 * instance, so the fixture resets it before each test with no ready delay, a 15 s video and a skip
 * after 5 s. A test that needs other settings changes the fixture's copy first and then resets the
 * service again. Outcomes are read from the service's state, the log and the results handed to a
 * callback.
 */
#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"

using ads::AdService;
using ads::PlacementMode;
using ads::ShowResult;

namespace {

struct SettingsCase {
    const char* name;
    const char* file;  // content of settings/ads.txt, or nullptr for no file
    ads::AdSettings expected;
    // True when the reload must log an unknown placements mode; other bad values are checked only
    // through the settings they fall back to.
    bool warns;
};

ads::AdSettings with(std::string gameId, bool testMode, float readyDelay, float videoLength, float skipAfter,
                     PlacementMode mode)
{
    return {std::move(gameId), testMode, readyDelay, videoLength, skipAfter, mode};
}

class SettingsFile : public AdsTest, public ::testing::WithParamInterface<SettingsCase> {};

}  // namespace

TEST_P(SettingsFile, ReadsEveryKeyAndFallsBackOnBadValues)
{
    const SettingsCase& c = GetParam();
    if (c.file)
        dir.write("settings/ads.txt", c.file);
    // The fixture has already put its own settings into the service, so the file, or its absence,
    // counts only after this reload.
    service().reloadSettings();
    const ads::AdSettings& s = service().settings();
    EXPECT_EQ(s.gameId, c.expected.gameId);
    EXPECT_EQ(s.testMode, c.expected.testMode);
    EXPECT_FLOAT_EQ(s.readyDelay, c.expected.readyDelay);
    EXPECT_FLOAT_EQ(s.videoLength, c.expected.videoLength);
    EXPECT_FLOAT_EQ(s.skipAfter, c.expected.skipAfter);
    EXPECT_EQ(s.placements, c.expected.placements);
    EXPECT_EQ(log.containsSubstring("unknown placements mode"), c.warns);
}

// The values of every_key from gameId to skipAfter differ from those never_ready expects for
// absent keys, so a key that is not read shows up. GoogleTest accepts only letters, digits and
// underscores in the generated names.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFile,
    ::testing::Values(SettingsCase{"missing", nullptr, ads::AdSettings{}, false},
                      SettingsCase{"every_key",
                                   "gameId=1234567\ntestMode=False\nreadyDelay=0.5\nvideoLength=30\nskipAfter=3\n"
                                   "placements=not_a_video\n",
                                   with("1234567", false, 0.5f, 30.0f, 3.0f, PlacementMode::NotAVideo), false},
                      SettingsCase{"never_ready", "placements=never_ready\n",
                                   with("helisim-local", true, 2.0f, 15.0f, 5.0f, PlacementMode::NeverReady), false},
                      SettingsCase{"bad_values", "readyDelay=-1\nvideoLength=abc\nplacements=sometimes\n",
                                   ads::AdSettings{}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, SidesGetReadyAfterTheDelayEachOnItsOwn)
{
    settings.readyDelay = 2.0f;
    resetService();
    service().initialize(AdService::Side::Content, "game", true);
    EXPECT_FALSE(service().isReady(ads::videoPlacementId));
    service().tick(1.0f);
    service().initialize(AdService::Side::Banner, "game", false);
    // The content side is now at 1.99 s of its 2 s; the next 0.02 s take it to 2.01 s, while the
    // banner side has only 1.01 s.
    service().tick(0.99f);
    EXPECT_FALSE(service().isReady(ads::videoPlacementId));
    service().tick(0.02f);
    EXPECT_TRUE(service().isReady(ads::videoPlacementId));
    EXPECT_FALSE(service().isReady("noSuchPlacement"));
    EXPECT_FALSE(service().isReady());  // the banner side started a second later
    // Without a placement, isReady needs both sides; this step brings the banner side to 2.01 s.
    service().tick(1.0f);
    EXPECT_TRUE(service().isReady());
    EXPECT_TRUE(service().testMode());  // from the first initialisation

    // Initialising again does not restart the clock.
    service().initialize(AdService::Side::Content, "game", true);
    EXPECT_TRUE(service().isReady(ads::videoPlacementId));
}

TEST_F(AdsTest, EmptyGameIdentifierIsRefused)
{
    service().initialize(AdService::Side::Banner, "", true);
    // The fixture's ready delay is zero, so a side that is still not ready after this second was
    // refused, not late.
    service().tick(1.0f);
    EXPECT_FALSE(service().isInitialized(AdService::Side::Banner));
    EXPECT_FALSE(service().isReady());
    service().showBanner(ads::bannerPlacementId);
    EXPECT_FALSE(service().banner().shown);
    EXPECT_TRUE(log.containsSubstring("game identifier"));
}

TEST_F(AdsTest, VideoReportsFinishedSkippedOrFailed)
{
    service().initialize(AdService::Side::Content, "game", true);
    std::vector<ShowResult> results;
    auto record = [&](ShowResult r) { results.push_back(r); };
    auto video = service().getPlacementContent(ads::videoPlacementId);
    ASSERT_TRUE(video && video->isShowableVideo());

    service().showVideo(*video, record);
    ASSERT_TRUE(service().isShowingVideo());
    service().showVideo(*video, record);  // one overlay at a time
    EXPECT_TRUE(results.empty());         // failures arrive with the next tick
    // Delivers the refusal of the second request and leaves 1 s of the 15 s video, which the
    // refusal must not disturb.
    service().tick(14.0f);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_FLOAT_EQ(service().video().remaining(), 1.0f);
    service().tick(1.0f);
    EXPECT_EQ(results.back(), ShowResult::Finished);
    EXPECT_FALSE(service().isShowingVideo());

    results.clear();
    service().showVideo(*video, record);
    service().tick(4.9f);
    EXPECT_FALSE(service().video().canSkip());
    EXPECT_FALSE(service().skipVideo());
    // 4.9 s plus 0.1 s reaches the 5 s limit, where skipping becomes possible.
    service().tick(0.1f);
    EXPECT_TRUE(service().skipVideo());
    EXPECT_FALSE(service().isShowingVideo());
    // Runs past the full video length: a skipped video must not report Finished as well.
    service().tick(20.0f);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});

    results.clear();
    auto banner = service().getPlacementContent(ads::bannerPlacementId);
    ASSERT_TRUE(banner && !banner->isShowableVideo());
    service().showVideo(*banner, record);
    service().tick(0.02f);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_FALSE(service().isShowingVideo());
}
