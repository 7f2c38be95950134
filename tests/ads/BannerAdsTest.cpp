/*
 * Runs the banner component in a bare scene, frame by frame, and watches the service's banner
 * state from outside. The timeline test records each flip of that state with its frame time and
 * compares the list with the expected 30 s on, 90 s off rhythm. The other tests cover the two ways
 * to have no banner: its component was destroyed, or the service never became ready.
 */
#include <vector>

#include "AdsFixture.h"
#include "ads/BannerAds.h"

namespace {

struct Change {
    double at;  // s
    bool shown;
};

struct TimelineCase {
    float readyDelay;  // s
    // s; the cycle counts from the first ready frame in which the whole seconds of the timer
    // change, which may come up to a second after the banner first showed
    double slack;
};

class BannerTimeline : public AdsTest, public ::testing::WithParamInterface<TimelineCase> {};

}  // namespace

TEST_P(BannerTimeline, ShowsAtFirstReadyFrameHidesAfter30AndReturnsEvery120)
{
    float readyDelay = GetParam().readyDelay;
    settings.readyDelay = readyDelay;
    resetService();
    engine::Scene scene("s");
    scene.createObject("banner")->addComponent<BannerAds>();

    std::vector<Change> changes;
    bool shown = false;
    // The run ends between the fifth change, due about 240 s after the first, and the sixth at 270
    // s, so exactly five are recorded.
    while (now < readyDelay + 260.0) {
        frame(scene);
        if (service().banner().shown != shown) {
            shown = service().banner().shown;
            changes.push_back({now, shown});
        }
    }

    // A frame updates the components before it ticks the service, and its time is taken at its
    // end, hence the one dt on top of the delay.
    double first = readyDelay + dt;
    std::vector<Change> expected{
        {first, true}, {first + 30, false}, {first + 120, true}, {first + 150, false}, {first + 240, true}};
    ASSERT_EQ(changes.size(), expected.size());
    // The first showing gets no slack; only the later changes may lag by the case's slack.
    EXPECT_LE(changes[0].at, first + dt + 0.001);  // float sums may need one more frame
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GE(changes[i].at, expected[i].at - 0.05) << "change " << i;
        EXPECT_LE(changes[i].at, expected[i].at + GetParam().slack + 0.05) << "change " << i;
        EXPECT_EQ(changes[i].shown, expected[i].shown) << "change " << i;
    }
    EXPECT_EQ(service().banner().placementId, "Banner_1");
    EXPECT_EQ(service().banner().position, ads::BannerPosition::BottomCenter);
    EXPECT_TRUE(log.contains("Banner_start"));
}

INSTANTIATE_TEST_SUITE_P(ReadyDelays, BannerTimeline,
                         ::testing::Values(TimelineCase{0.0f, 0.0}, TimelineCase{2.5f, 1.0}));

TEST_F(AdsTest, BannerIsHiddenWhenTheComponentIsDestroyed)
{
    engine::Scene scene("s");
    auto* object = scene.createObject("banner");
    object->addComponent<BannerAds>();
    frame(scene);
    ASSERT_TRUE(service().banner().shown);
    scene.destroy(object);
    // Destruction is deferred to the end of a frame, so the banner goes away only once this frame
    // has run.
    frame(scene);
    EXPECT_FALSE(service().banner().shown);
}

TEST_F(AdsTest, NeverReadyServiceShowsNoBanner)
{
    settings.placements = ads::PlacementMode::NeverReady;
    resetService();
    engine::Scene scene("s");
    auto* banner = scene.createObject("banner")->addComponent<BannerAds>();
    EXPECT_FALSE(runUntil(scene, 400.0, [&] { return service().banner().shown; }));
    EXPECT_FALSE(banner->bannerShown);
    // The timer must count through the whole wait, even though the service is never ready.
    EXPECT_GT(banner->timer, 360.0f + 399.0f);
}
