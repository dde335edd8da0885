/*
 * Checks how a step envelope turns into a start volume and a list of ramps, and how those scale
 * samples. The table test feeds envelopes to follow() and compares volumeAtZero and ramps exactly,
 * then reads gain() and apply() from one ramp. The second test goes through audioMix(), which
 * makes one set of parameters per track.
 */
#include <MediaKit/AudioMix.h>

#include <gtest/gtest.h>

using namespace MediaKit;
using Step = RodeDid::Mix::Level::Step;
using Ramp = AudioMix::Ramp;

namespace {
// Start is rounded to the 48000 grid and the length is 480/48000 = 10 ms, so an expected ramp can
// be compared exactly.
Ramp ramp(double start, float from, float to)
{
    return {MediaTime::fromSeconds(start, 48000), {480, 48000}, from, to};
}
} // namespace

TEST(AudioMix, EveryChangeOfLevelBecomesATenMillisecondRamp)
{
    struct Case {
        const char* name;
        std::vector<Step> envelope;
        float atZero;
        std::vector<Ramp> ramps;
    };
    // A ramp is centred on its step: 2 s gives 1.995 to 2.005. In "queued" the step at 1.004 would
    // start at 0.999, but waits for the ramp ending at 1.005. In "near zero" -0.003 becomes 0.
    const Case cases[] = {
        {"empty", {}, 1, {}},
        {"all at 1", {{0, 1}, {2, 1}, {5, 1}}, 1, {}},
        {"muted", {{0, 0}, {3, 0}}, 0, {}},
        {"down and up", {{0, 1}, {2, 0.5f}, {4, 1}}, 1, {ramp(1.995, 1, 0.5f), ramp(3.995, 0.5f, 1)}},
        {"queued", {{0, 1}, {1.0, 0}, {1.004, 1}}, 1, {ramp(0.995, 1, 0), ramp(1.005, 0, 1)}},
        {"near zero", {{0, 1}, {0.002, 0.25f}}, 1, {ramp(0, 1, 0.25f)}},
        {"first step's time is not read", {{0.7, 0.3f}, {1, 0.3f}}, 0.3f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMix::InputParameters p;
        p.follow(c.envelope);
        EXPECT_EQ(p.volumeAtZero, c.atZero);
        EXPECT_EQ(p.ramps, c.ramps);
    }
    AudioMix::InputParameters p;
    p.follow({{0, 1}, {2, 0.5f}});
    EXPECT_FLOAT_EQ(p.gain(1), 1);
    // 2 s is halfway through the ramp from 1 to 0.5.
    EXPECT_NEAR(p.gain(2), 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(p.gain(3), 0.5f);
    int16_t samples[4] = {1000, -1000, 1000, -1000};
    p.apply(samples, 2, 2, 1, 3.0);
    EXPECT_EQ(samples[0], 500);
    EXPECT_EQ(samples[3], -500);
}

TEST(AudioMix, TracksFollowTheLevelOfTheirKind)
{
    RodeDid::Mix mix;
    mix.microphone.muted = true;
    std::vector<MediaReader::SoundTrack> tracks(3);
    for (int i = 0; i < 3; ++i) tracks[i].id = i + 2;
    // Kinds pair with tracks by position: ids 2 and 3 are system and microphone, and id 4 has
    // none.
    const auto result = audioMix(mix, tracks, {RodeDid::SoundKind::system, RodeDid::SoundKind::microphone}, 10);
    ASSERT_EQ(result.inputParameters.size(), 3u);
    EXPECT_EQ(result.inputParameters[0].volumeAtZero, 1);
    EXPECT_EQ(result.inputParameters[1].volumeAtZero, 0);
    EXPECT_EQ(result.inputParameters[2].volumeAtZero, 1) << "no kind: volume 1 throughout";
    EXPECT_TRUE(result.inputParameters[2].ramps.empty());
    EXPECT_EQ(result.inputParameters[1].trackId, 3);
    EXPECT_TRUE(audioMix(mix, {}, {}, 10).inputParameters.empty());
}
