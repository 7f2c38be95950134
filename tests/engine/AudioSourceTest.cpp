/*
 * Checks when an audio source starts, how a restart is made visible, and how clips validate and
 * produce their samples. No sound device is involved: the tests read only the state of sources and
 * clips.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"

using namespace engine;

namespace {

// 480 samples at 48000 Hz last 0.01 s, the length checked further down.
AudioClipPtr tone() { return AudioClip::make("tone", std::vector<float>(480, 0.25f), 48000); }

}  // namespace

TEST(AudioSource, PlaysOnAwakeOnlyWithAClipAndTheFlagSet)
{
    struct Case {
        bool withClip;
        bool playOnAwake;
        bool playing;
    };
    for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        Scene scene("s");
        // Holds back waking until finishBuilding. Without it addComponent would wake the source
        // before its clip and flag were set.
        scene.beginBuilding();
        auto* source = scene.createObject("motor")->addComponent<AudioSource>();
        // Scene data fills the fields before the component wakes.
        if (c.withClip)
            source->clip = tone();
        source->playOnAwake = c.playOnAwake;
        scene.finishBuilding();
        EXPECT_EQ(source->isPlaying(), c.playing) << c.withClip << c.playOnAwake;
    }
}

TEST(AudioSource, CountsRestartsSoTheBackendCanReplay)
{
    Scene scene("s");
    auto* source = scene.createObject("motor")->addComponent<AudioSource>();
    EXPECT_FALSE(source->isPlaying());  // woke at once, before it had a clip
    source->clip = tone();
    source->play();
    // Compared relative to this value, since isPlaying stays true across a restart and only the
    // count shows it.
    auto first = source->playCount();
    source->play();  // restart while playing
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playCount(), first + 1);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioClip, RejectsANonPositiveSampleRateAndReportsItsLength)
{
    EXPECT_THROW(AudioClip("bad", {0.0f}, 0), std::invalid_argument);
    EXPECT_DOUBLE_EQ(tone()->length(), 0.01);
}

TEST(AudioClip, RunsItsSynthesiserOnceOnFirstUseAndChecksTheCount)
{
    int runs = 0;
    // The declared count gives the length, 480 / 48000, without running the synthesiser. The first
    // samples() call runs it and the second reuses the result.
    auto clip = AudioClip::make("lazy", 480, 48000, [&runs] {
        ++runs;
        return std::vector<float>(480, 0.5f);
    });
    EXPECT_DOUBLE_EQ(clip->length(), 0.01);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(clip->samples().size(), 480u);
    EXPECT_EQ(clip->samples()[0], 0.5f);
    EXPECT_EQ(runs, 1);

    // Making the clip succeeds; the mismatch of 10 samples against 480 surfaces only when they are
    // read.
    auto wrong = AudioClip::make("wrong", 480, 48000, [] { return std::vector<float>(10, 0.0f); });
    EXPECT_THROW(wrong->samples(), std::logic_error);
}
