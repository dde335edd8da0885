// The sound match on files: reading a file's sound into the analysis signal, and lining up two recordings of one
// moment made by different devices, exactly where they begin to overlap.

#include "SoundMatchFixtures.h"

#include <MediaKit/SoundMatch.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

using MediaKit::SoundMatch;
namespace fs = std::filesystem;

namespace {

// `seconds` of a sine at `frequency` Hz and level `level`, at `rate` Hz.
std::vector<float> fileMatchSine(double seconds, int rate, double frequency, double level)
{
    std::vector<float> out(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = float(level * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
    return out;
}

std::vector<float> fileMatchNoise(double seconds, int rate, double level, uint32_t seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, level);
    std::vector<float> out(std::size_t(seconds * rate));
    for (float& v : out) v = float(noise(random));
    return out;
}

class SoundMatchFiles : public testing::Test {
protected:
    static inline fs::path folder;
    static void SetUpTestSuite() { folder = TestSupport::makeTempFolder("soundmatch"); }
};

// Two devices heard one moment: a at 48 kHz from its moment 0, b at 44.1 kHz with its own clock, on which a's
// moment t falls at `offset` + t × `ratio`. Where they begin to overlap, a's moment 0 is b's moment `truth`.
struct FileMatchPair {
    fs::path a, b;
    double truth = 0;
};

// A pair of AAC movies of `seconds` each in `folder`; `shape` may change the source (48 kHz) before either device
// hears it, and `after` what each heard.
template <class Shape, class After>
FileMatchPair fileMatchPair(const fs::path& folder, const std::string& name, double offset, double ratio,
                            double seconds, uint32_t seed, Shape shape, After after)
{
    std::vector<float> source = SoundMatchFixtures::speechLike(seconds + std::fabs(offset) + 1, 48000, seed);
    shape(source);
    std::vector<float> a(source.begin(), source.begin() + std::ptrdiff_t(seconds * 48000));
    std::vector<float> b = SoundMatchFixtures::heard(source, 48000, 44100, offset, ratio, seconds);
    after(a, b);
    FileMatchPair pair{folder / (name + "-a.mov"), folder / (name + "-b.mov"),
                       offset >= 0 ? offset : offset / ratio};
    EXPECT_TRUE(SoundMatchFixtures::writeSound(pair.a, {{a, 48000, 1}}, "aac"));
    EXPECT_TRUE(SoundMatchFixtures::writeSound(pair.b, {{b, 44100, 1}}, "aac"));
    return pair;
}

} // namespace

TEST_F(SoundMatchFiles, TheSignalSumsTracksAveragesChannelsAndKeepsTheTrackTime)
{
    const std::vector<float> sine = fileMatchSine(3, 48000, 300, 0.5);
    std::vector<float> leftOnly(sine.size() * 2, 0.0f);
    for (std::size_t i = 0; i < sine.size(); ++i) leftOnly[2 * i] = 2 * sine[i];
    const auto file = [](const char* name) { return folder / name; };
    ASSERT_TRUE(SoundMatchFixtures::writeSound(file("mono.mov"), {{sine, 48000, 1}}, "pcm_f32le"));
    ASSERT_TRUE(SoundMatchFixtures::writeSound(file("stereo.mov"), {{leftOnly, 48000, 2}}, "pcm_f32le"));
    ASSERT_TRUE(SoundMatchFixtures::writeSound(file("two.mov"), {{sine, 48000, 1}, {sine, 48000, 1}}, "pcm_f32le"));
    const std::vector<float> low = fileMatchNoise(3, 3000, 0.3, 1);
    ASSERT_TRUE(SoundMatchFixtures::writeSound(file("low-and-mono.mov"), {{low, 3000, 1}, {sine, 48000, 1}},
                                               "pcm_f32le"));
    ASSERT_TRUE(SoundMatchFixtures::writeSound(file("low.wav"), {{low, 3000, 1}}, "pcm_f32le"));

    const auto mono = SoundMatch::samples(file("mono.mov"));
    ASSERT_TRUE(mono);
    // 3 s at 4 kHz, to the end; a 300 Hz tone keeps its level.
    EXPECT_EQ(mono->size(), 12000u);
    float loudest = 0;
    for (std::size_t i = 2000; i < 10000; ++i) loudest = std::max(loudest, std::fabs((*mono)[i]));
    EXPECT_NEAR(loudest, 0.5, 0.01);

    // Compressed, the track ends where its length says, not with the silence its last block is padded with.
    ASSERT_TRUE(SoundMatchFixtures::writeSound(file("mono-aac.mov"), {{sine, 48000, 1}}, "aac"));
    const auto compressed = SoundMatch::samples(file("mono-aac.mov"));
    ASSERT_TRUE(compressed);
    EXPECT_EQ(compressed->size(), 12000u);

    EXPECT_EQ(SoundMatch::samples(file("stereo.mov")), mono);
    EXPECT_EQ(SoundMatch::samples(file("low-and-mono.mov")), mono);
    std::vector<float> twice = *mono;
    for (float& v : twice) v *= 2;
    EXPECT_EQ(SoundMatch::samples(file("two.mov")), twice);

    // Nothing comes of a track below 4 kHz, a file that is not media, or no file.
    EXPECT_FALSE(SoundMatch::samples(file("low.wav")));
    { std::ofstream(file("text.mov")) << "not a movie"; }
    EXPECT_FALSE(SoundMatch::samples(file("text.mov")));
    EXPECT_FALSE(SoundMatch::samples(file("missing.mov")));
    EXPECT_FALSE(SoundMatch::offset(file("missing.mov"), file("mono.mov")));
    EXPECT_FALSE(SoundMatch::offset(file("mono.mov"), file("low.wav")));

    // A sound track that starts 2 s into the movie is silence before that.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=64x64:d=5:r=10", "-itsoffset", "2", "-i",
                                       QString::fromStdString(file("mono.mov").string()), "-c:v", "libx264", "-c:a",
                                       "copy", QString::fromStdString(file("late.mov").string())}));
    const auto late = SoundMatch::samples(file("late.mov"));
    ASSERT_TRUE(late);
    ASSERT_GT(late->size(), 12000u);
    EXPECT_EQ(std::vector<float>(late->begin(), late->begin() + 8000), std::vector<float>(8000, 0.0f));
    for (std::size_t i = 100; i < 4000; ++i) ASSERT_NEAR((*late)[8000 + i], (*mono)[i], 1e-6) << i;
}

TEST_F(SoundMatchFiles, NothingPastTheFirst1000SecondsIsRead)
{
    const fs::path file = folder / "long.wav";
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "anoisesrc=r=8000:a=0.3:d=1005", "-c:a", "pcm_s16le",
                                       QString::fromStdString(file.string())}));
    const auto signal = SoundMatch::samples(file);
    ASSERT_TRUE(signal);
    EXPECT_LE(signal->size(), 4000000u);
    EXPECT_GT(signal->size(), 3999900u);
    EXPECT_NE(signal->back(), 0.0f);
}

TEST_F(SoundMatchFiles, DriftingDevicesLineUpWhereTheyBeginToOverlap)
{
    const auto asIs = [](std::vector<float>&) {};
    const auto leaveAsIs = [](std::vector<float>&, std::vector<float>&) {};
    // The first 2.5 s of the overlap silent on both devices.
    const auto silentStart = [](std::vector<float>& source) {
        std::fill(source.begin(), source.begin() + 120000, 0.0f);
    };
    const struct {
        const char* name;
        FileMatchPair pair;
    } cases[] = {
        {"b's clock 40 ppm fast, a began later", fileMatchPair(folder, "fast", 3.2171, 1 + 40e-6, 60, 11, asIs, leaveAsIs)},
        {"b's clock 40 ppm slow, a began earlier",
         fileMatchPair(folder, "slow", -4.33347, 1 - 40e-6, 60, 12, asIs, leaveAsIs)},
        {"the first 2 s silent", fileMatchPair(folder, "silent", 1.70013, 1 + 40e-6, 60, 13, silentStart, leaveAsIs)},
    };
    for (const auto& c : cases) {
        const auto found = SoundMatch::offset(c.pair.a, c.pair.b);
        ASSERT_TRUE(found) << c.name;
        EXPECT_NEAR(found->offset, c.pair.truth, 0.0005) << c.name;
        EXPECT_GE(found->sureness, SoundMatch::sure) << c.name;
        // The whole-recording match alone is off by half the drift.
        const auto coarse = SoundMatch::offset(*SoundMatch::samples(c.pair.a), *SoundMatch::samples(c.pair.b));
        ASSERT_TRUE(coarse) << c.name;
        EXPECT_EQ(found->sureness, coarse->sureness) << c.name;
        std::printf("%s: coarse off by %.3f ms, exact by %.3f ms\n", c.name, 1000 * (coarse->offset - c.pair.truth),
                    1000 * (found->offset - c.pair.truth));
        // The other way about.
        const auto back = SoundMatch::offset(c.pair.b, c.pair.a);
        ASSERT_TRUE(back) << c.name;
        EXPECT_NEAR(back->offset, -c.pair.truth, 0.0005) << c.name;
    }
}

TEST_F(SoundMatchFiles, AWeakExactPeakKeepsTheWholeRecordingsAnswer)
{
    // The overlap begins with 2.5 s that the two devices heard differently (not silent, not alike).
    const auto strangers = [](std::vector<float>& a, std::vector<float>& b) {
        const auto noiseA = fileMatchNoise(2.5, 48000, 0.05, 21), noiseB = fileMatchNoise(2.5, 44100, 0.05, 22);
        std::copy(noiseA.begin(), noiseA.end(), a.begin());
        const auto from = std::ptrdiff_t(std::lround(2.10013 * 44100));
        std::copy(noiseB.begin(), noiseB.end(), b.begin() + from);
    };
    const auto pair = fileMatchPair(folder, "strangers", 2.10013, 1, 30, 14, [](std::vector<float>&) {}, strangers);
    const auto found = SoundMatch::offset(pair.a, pair.b);
    const auto coarse = SoundMatch::offset(*SoundMatch::samples(pair.a), *SoundMatch::samples(pair.b));
    ASSERT_TRUE(found);
    ASSERT_TRUE(coarse);
    EXPECT_EQ(*found, *coarse);
    EXPECT_NEAR(found->offset, 2.10013, 0.001);
}

TEST_F(SoundMatchFiles, AChancePairOfClapsGivesWayToAPeakConfirmedWhereTheRecordingsOverlap)
{
    // A door slam on each device, heard by that device alone, outweighs quiet talk: the whole recordings'
    // strongest peak pairs the slams (12 − 5 = 7 s), and b heard the talk twice (the second time a little
    // quieter, as a replay), so no peak is clear and the slams, the first claps of each, settle it.
    const auto slams = [](std::vector<float>& a, std::vector<float>& b) {
        a.resize(20 * 48000);
        const std::vector<float> replay(b.begin() + 2 * 44100, b.begin() + 22 * 44100);
        for (std::size_t i = 0; i < replay.size(); ++i) b[25 * 44100 + i] += 0.8f * replay[i];
        // A slam: a push and a pull of 2 ms each.
        for (std::size_t i = 0; i < 192; ++i) a[5 * 48000 + i] += i < 96 ? 0.9f : -0.9f;
        for (std::size_t i = 0; i < 176; ++i) b[12 * 44100 + i] += i < 88 ? 0.9f : -0.9f;
    };
    // Quiet talk, so the slams are the loudest steps.
    const auto quiet = [](std::vector<float>& source) {
        for (float& v : source) v *= 0.1f;
    };
    const auto pair = fileMatchPair(folder, "slams", 2.00037, 1, 50, 15, quiet, slams);
    const auto coarse = SoundMatch::offset(*SoundMatch::samples(pair.a), *SoundMatch::samples(pair.b));
    ASSERT_TRUE(coarse);
    ASSERT_NEAR(coarse->offset, 7, 0.06) << "the claps decide the whole recordings' match";
    const auto found = SoundMatch::offset(pair.a, pair.b);
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->offset, pair.truth, 0.0005);
    EXPECT_GE(found->sureness, SoundMatch::sure);
}

TEST_F(SoundMatchFiles, MatchesRunningAtOnceOnThePoolAnswerAsOneAfterTheOther)
{
    const auto pass = [](std::vector<float>&) {};
    const auto keep = [](std::vector<float>&, std::vector<float>&) {};
    const FileMatchPair first = fileMatchPair(folder, "pool1", 1.25, 1, 40, 31, pass, keep);
    const FileMatchPair second = fileMatchPair(folder, "pool2", -0.75, 1, 40, 32, pass, keep);
    const auto one = SoundMatch::offset(first.a, first.b), two = SoundMatch::offset(second.a, second.b);
    ASSERT_TRUE(one);
    ASSERT_TRUE(two);

    const auto onPool = [](FileMatchPair pair) {
        return AsyncKit::spawn(AsyncKit::poolExecutor(), [pair]() -> AsyncKit::Task<std::optional<SoundMatch::Found>> {
            co_return SoundMatch::offset(pair.a, pair.b);
        });
    };
    for (int round = 0; round < 2; ++round) {
        const auto x = onPool(first), y = onPool(second), z = onPool(first);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return x.isFinished() && y.isFinished() && z.isFinished(); }, 120000));
        EXPECT_EQ(x.result(), one);
        EXPECT_EQ(y.result(), two);
        EXPECT_EQ(z.result(), one);
    }
}
