/*
 * Runs the components that request videos, AdsPlacement and Banner_script, through minutes of
 * simulated frames and checks when videos appear, how often the service is asked and what state
 * the components are left in. AdsPlacement asks after a count of 300 s, which begins at the value
 * stored in the "timer" settings record; Banner_script asks every second. The early tests step a
 * bare scene, while the screen tests go through the application and scene manager, so that leaving
 * one screen stores the count which the next one reads. Query counts expose requests that pile up
 * or go on when they should have stopped.
 */
#include <memory>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/BannerAds.h"
#include "ads/Banner_script.h"
#include "engine/Application.h"
#include "storage/SavePrefs.h"

namespace {

// Frame-time moments at which a video overlay appeared and went away.
struct VideoWatch {
    // Both lists hold times at the end of a frame, so a change is seen at most one frame late.
    std::vector<double> starts, ends;
    bool showing = false;
    void see(double now, bool nowShowing)
    {
        // Only a change of state is recorded: an overlay that stays up for 15 s adds one start and
        // one end. The caller has to call this after every frame, or a short showing could be
        // missed.
        if (nowShowing != showing)
            (nowShowing ? starts : ends).push_back(now);
        showing = nowShowing;
    }
};

// Replaces the whole "timer" record with this single value. It must run before the AdsPlacement
// that is to read it starts.
void writeTimer(float counter)
{
    SavePrefs prefs("timer");
    prefs.save("counter", counter);
    prefs.close();
}

}  // namespace

TEST_F(AdsTest, FinishedVideoRearmsAndTheNextComes300sAfterThePreviousRequest)
{
    engine::Scene scene("s");
    auto* placement = scene.createObject("ads")->addComponent<AdsPlacement>();
    VideoWatch watch;
    // 620 s take in the end of the second video at 615 s and stop well before a third could be due
    // at 900 s.
    while (now < 620.0) {
        frame(scene);
        watch.see(now, service().isShowingVideo());
    }
    ASSERT_EQ(watch.starts.size(), 2u);
    EXPECT_NEAR(watch.starts[0], 300.0, 0.1);
    EXPECT_NEAR(watch.starts[1], 600.0, 0.1);  // not 615: the count restarted at the request
    ASSERT_EQ(watch.ends.size(), 2u);
    EXPECT_NEAR(watch.ends[0], 315.0, 0.1);
    EXPECT_NEAR(watch.ends[1], 615.0, 0.1);
    EXPECT_TRUE(placement->cond);
    // The test never initialises the service itself, so this shows that AdsPlacement did.
    EXPECT_TRUE(service().isInitialized(ads::AdService::Side::Content));
}

namespace {

struct DisarmCase {
    const char* name;
    ads::PlacementMode mode;
    bool skip;  // skip the video 6 s in; otherwise it fails to show
};

class VideoDisarm : public AdsTest, public ::testing::WithParamInterface<DisarmCase> {};

}  // namespace

TEST_P(VideoDisarm, SkippedOrFailedVideoLeavesTheComponentUnarmed)
{
    settings.placements = GetParam().mode;
    resetService();
    engine::Scene scene("s");
    auto* placement = scene.createObject("ads")->addComponent<AdsPlacement>();
    // The request falls due at 300 s; by 301 s the video is either on screen or has failed.
    runUntil(scene, 301.0);
    if (GetParam().skip) {
        ASSERT_TRUE(service().isShowingVideo());
        runUntil(scene, 2.0);
        // The skip limit is 5 s and the video has run for about 3 s; the 4 s that follow take it
        // past the limit.
        EXPECT_FALSE(service().skipVideo());  // the skip button is not up yet
        runUntil(scene, 4.0);
        EXPECT_TRUE(service().skipVideo());
    }
    EXPECT_FALSE(service().isShowingVideo());
    EXPECT_FALSE(placement->cond);

    long queries = service().placementQueries();
    VideoWatch watch;
    // 700 s hold two full counts of 300 s, so a component that was still armed would have asked
    // again.
    double until = now + 700.0;
    while (now < until) {
        frame(scene);
        watch.see(now, service().isShowingVideo());
    }
    EXPECT_TRUE(watch.starts.empty());
    EXPECT_EQ(service().placementQueries(), queries);  // no request either
}

INSTANTIATE_TEST_SUITE_P(Results, VideoDisarm,
                         ::testing::Values(DisarmCase{"skipped", ads::PlacementMode::Ready, true},
                                           DisarmCase{"failed", ads::PlacementMode::Fail, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, StoredCountIsWhereTheVideoCountStarts)
{
    struct Case {
        float stored;
        double firstVideo;  // s after the screen started
    };
    // A stored 250 leaves 50 s of the 300 s count. A stored NaN must count as zero, since
    // comparisons with it are false and the count would never reach its limit.
    for (Case c : {Case{250.0f, 50.0}, Case{std::nanf(""), 300.0}}) {
        SCOPED_TRACE(c.stored);
        resetService();
        writeTimer(c.stored);
        // The clock runs on across the cases unless it is set back here, and firstVideo is
        // measured from zero.
        now = 0.0;
        engine::Scene scene("s");
        scene.createObject("ads")->addComponent<AdsPlacement>();
        ASSERT_TRUE(runUntil(scene, 400.0, [&] { return service().isShowingVideo(); }));
        EXPECT_NEAR(now, c.firstVideo, 0.1);
    }
}

namespace {

// Stand-ins for the screens that write the "timer" record: the main menu writes 0 at its
// start, the flight scene writes the count when it is left or restarted.
struct MenuTimerWriter : engine::Component {
    void start() override { writeTimer(0.0f); }
};

struct FlightTimerWriter : engine::Component {
    // Reads the static counter, which does not depend on the AdsPlacement of the same object still
    // being alive.
    void onDestroy() override { writeTimer(AdsPlacement::counter); }
};

// Takes the frames through the application instead of the fixture's frame, so that scene changes
// run the real start and destroy callbacks. The fixture's tear-down unloads the scene and clears
// the registered ones.
class ScreensTest : public AdsTest {
protected:
    void SetUp() override
    {
        AdsTest::SetUp();
        engine::SceneManager::registerScene(
            "Main_menu", [](engine::Scene& s) { s.createObject("Menu")->addComponent<MenuTimerWriter>(); });
        engine::SceneManager::registerScene("Field", [](engine::Scene& s) {
            auto* o = s.createObject("Heli");
            o->addComponent<FlightTimerWriter>();
            o->addComponent<AdsPlacement>();
        });
    }

    void load(const std::string& scene)
    {
        engine::SceneManager::loadScene(scene);
        // The requested scene becomes active during a frame, not in the loadScene call, so one
        // step has to pass before the name is checked.
        step();
        ASSERT_EQ(engine::SceneManager::activeSceneName(), scene);
    }

    void step()
    {
        app.frame(dt);
        service().tick(dt);
        now += dt;
    }

    // Seconds of frames until a video shows, or -1 within `limit` seconds.
    double untilVideo(double limit)
    {
        // The time is relative to this call, not to the start of the scene or of the count.
        double start = now;
        while (now - start < limit) {
            step();
            if (service().isShowingVideo())
                return now - start;
        }
        return -1.0;
    }

    engine::Application app;
};

}  // namespace

TEST_F(ScreensTest, CountAddsUpAcrossFlightRestarts)
{
    ASSERT_TRUE(app.start("Main_menu"));
    load("Field");
    EXPECT_EQ(untilVideo(200.0), -1.0);
    load("Field");  // restart
    // The first flight stores about 200 s when the restart destroys it, and the new one goes on
    // from there: 100 s are left of the 300 s.
    EXPECT_NEAR(untilVideo(150.0), 100.0, 0.2);
}

TEST_F(ScreensTest, MainMenuVisitStartsTheCountAgain)
{
    ASSERT_TRUE(app.start("Field"));
    EXPECT_EQ(untilVideo(200.0), -1.0);
    auto* placement = engine::SceneManager::activeScene()->findComponent<AdsPlacement>();
    ASSERT_NE(placement, nullptr);
    placement->goToGAame();
    // Leaving the flight scene stores about 200 s, then the menu's start overwrites it with 0. In
    // the reverse order the next video would come after 100 s instead of 300 s. The placement
    // pointer must not be used after this step, because its scene is gone.
    step();
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Main_menu");
    load("Field");
    EXPECT_NEAR(untilVideo(400.0), 300.0, 0.2);
}

namespace {

struct IdleCase {
    const char* name;
    ads::PlacementMode mode;
    bool withPlacement;  // an AdsPlacement initialises the content side
    // BannerAds is in the scene in both cases but is not counted here, as it adds no placement
    // queries. Banner_script does not initialise the content side, so without an AdsPlacement its
    // own request waits for good.
    int waiting;         // components whose request waits
};

class IdleService : public AdsTest, public ::testing::WithParamInterface<IdleCase> {};

}  // namespace

TEST_P(IdleService, ShowsNothingAndAsksOncePerFramePerComponent)
{
    const IdleCase& c = GetParam();
    settings.placements = c.mode;
    resetService();
    engine::Scene scene("s");
    auto* o = scene.createObject("ads");
    o->addComponent<BannerAds>();
    if (c.withPlacement)
        o->addComponent<AdsPlacement>();
    auto* script = o->addComponent<Banner_script>();
    script->placementId = ads::videoPlacementId;

    // Past two timer periods of AdsPlacement and hundreds of Banner_script's.
    runUntil(scene, 650.0);
    long before = service().placementQueries();
    // 10 s are 500 frames of 0.02 s; the small tolerance in runUntil keeps rounding from adding
    // another. Two waiting components therefore make 1000 queries and one makes 500. Requests that
    // piled up over the 650 s before would give more.
    runUntil(scene, 10.0);
    EXPECT_EQ(service().placementQueries() - before, c.waiting * 500);
    EXPECT_TRUE(script->requestWaiting());
    EXPECT_FALSE(service().isShowingVideo());
    EXPECT_EQ(log.count("Ad not null"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleService,
                         ::testing::Values(IdleCase{"never_ready", ads::PlacementMode::NeverReady, true, 2},
                                           IdleCase{"content_side_never_initialised", ads::PlacementMode::Ready, false,
                                                    1}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct NoVideoCase {
    const char* name;
    ads::PlacementMode mode;
    const char* placementId;
};

class NoVideo : public AdsTest, public ::testing::WithParamInterface<NoVideoCase> {};

}  // namespace

TEST_P(NoVideo, RearmsAndRetriesOncePerFrame)
{
    settings.placements = GetParam().mode;
    resetService();
    engine::Scene scene("s");
    auto* o = scene.createObject("ads");
    auto* placement = o->addComponent<AdsPlacement>();
    auto* script = o->addComponent<Banner_script>();
    script->placementId = GetParam().placementId;

    // Long enough for Banner_script's first request at 1 s, and far too short for AdsPlacement's
    // at 300 s, so the queries and log lines counted below come from the script alone.
    runUntil(scene, 2.0);
    for (int i = 0; i < 3; ++i) {
        int retries = log.count("ad=null");
        long queries = service().placementQueries();
        frame(scene);
        EXPECT_EQ(log.count("ad=null") - retries, 1);
        // The placement reports ready but its content is no showable video, so each attempt costs
        // both queries, re-arms the script and leaves a new request for the next frame. More than
        // two would mean several requests running side by side.
        EXPECT_EQ(service().placementQueries() - queries, 2);  // ready?, content
        EXPECT_TRUE(script->cond);
        EXPECT_TRUE(script->requestWaiting());
    }
    EXPECT_FALSE(service().isShowingVideo());
    EXPECT_TRUE(placement->cond);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoVideo,
                         ::testing::Values(NoVideoCase{"video_placement_without_video", ads::PlacementMode::NotAVideo,
                                                       ads::videoPlacementId},
                                           NoVideoCase{"banner_placement", ads::PlacementMode::Ready,
                                                       ads::bannerPlacementId}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, NotAVideoAtTheTimerRearmsThePlacementWithoutAStorm)
{
    settings.placements = ads::PlacementMode::NotAVideo;
    resetService();
    engine::Scene scene("s");
    auto* placement = scene.createObject("ads")->addComponent<AdsPlacement>();
    // One second after the request fell due, the component is already in its retry loop; the next
    // frame must hold a single attempt of two queries.
    runUntil(scene, 301.0);
    long queries = service().placementQueries();
    frame(scene);
    EXPECT_EQ(service().placementQueries() - queries, 2);
    EXPECT_TRUE(placement->cond);
    EXPECT_TRUE(placement->requestWaiting());
    EXPECT_FALSE(service().isShowingVideo());
}

TEST_F(AdsTest, BannerScriptRequestsEverySecondAndAgainWhenItsVideoFinished)
{
    engine::Scene scene("s");
    auto* o = scene.createObject("ads");
    // Needed to initialise the content side; its own first request at 300 s lies far beyond this
    // run.
    o->addComponent<AdsPlacement>();
    auto* script = o->addComponent<Banner_script>();
    script->placementId = ads::videoPlacementId;
    VideoWatch watch;
    while (now < 40.0) {
        frame(scene);
        watch.see(now, service().isShowingVideo());
    }
    ASSERT_EQ(watch.starts.size(), 3u);
    EXPECT_NEAR(watch.starts[0], 1.0, 0.05);
    // Each video lasts 15 s and the next request is served within a few frames of its end, so the
    // starts are 1 s, 16 s and 31 s, and the tolerance grows with each video.
    EXPECT_NEAR(watch.starts[1], 16.0, 0.1);  // right after the first ended
    EXPECT_NEAR(watch.starts[2], 31.0, 0.15);
    EXPECT_EQ(log.count("Ad not null"), 3);
    // The third video would end at about 46 s, after the run, so three are shown but only two
    // finish.
    EXPECT_EQ(log.count("Finished"), 2);
}

TEST_F(AdsTest, VideoEndingAfterItsComponentIsGoneIsHarmless)
{
    // Held by pointer so that the scene can be destroyed while its video is still playing.
    auto scene = std::make_unique<engine::Scene>("s");
    auto* script = scene->createObject("ads")->addComponent<Banner_script>();
    script->placementId = ads::videoPlacementId;
    // There is no AdsPlacement here to initialise the content side.
    service().initialize(ads::AdService::Side::Content, "game", true);
    runUntil(*scene, 1.1);
    ASSERT_TRUE(service().isShowingVideo());
    scene.reset();
    // Ends the 15 s video after the script that asked for it is destroyed. The result must not
    // reach that component, which would log "Finished".
    service().tick(20.0f);
    EXPECT_FALSE(service().isShowingVideo());
    EXPECT_EQ(log.count("Finished"), 0);
}
