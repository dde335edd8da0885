#include "Probe.h"

#include <MediaKit/SoundReader.h>
#include <MediaKit/Waveform.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using namespace MediaKit;
using MediaKitTests::ffmpeg;
namespace fs = std::filesystem;

namespace {

class WaveformPeaks : public testing::Test {
protected:
    static inline fs::path folder;

    static void SetUpTestSuite() { folder = TestSupport::makeTempFolder("waveform"); }

    // The fixture of that name, made by the ffmpeg command on first use.
    static fs::path file(const std::string& name)
    {
        const fs::path path = folder / name;
        if (fs::exists(path)) return path;
        // Plain float samples, so the levels found are the levels made.
        const std::map<std::string, QString> wavs = {
            // 2 s at 48 kHz: twice full scale for the first second, half of it for the second.
            {"loud.wav", "aevalsrc=exprs=if(lt(t\\,1)\\,2\\,0.5)*sin(2*PI*440*t):s=48000:d=2"},
            // Eight samples of 0.1 to 0.8 at 8 kHz.
            {"eight.wav", "aevalsrc=exprs=0.1*(n+1):s=8000:d=0.001"},
            // Half a second at 8 kHz rising from 0 and falling to 0, every sample a level of its own.
            {"rising.wav", "aevalsrc=exprs=n/4000:s=8000:d=0.5"},
            {"falling.wav", "aevalsrc=exprs=(4000-n)/4000:s=8000:d=0.5"},
            // Steady levels 0.8 and 0.2 on the two sides.
            {"sides.wav", "aevalsrc=exprs=0.8|0.2:s=8000:d=0.5"},
        };
        const QString out = QString::fromStdString(path.string());
        if (auto wav = wavs.find(name); wav != wavs.end())
            EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", wav->second, "-c:a", "pcm_f32le", out})) << name;
        else if (name == "silence.m4a")
            EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "3", "-c:a", "aac", out}));
        return path;
    }
};

} // namespace

TEST_F(WaveformPeaks, NoPositiveDurationOrCountOrNoReadableTrackGivesNothing)
{
    const struct {
        const char* name;
        fs::path file;
        int track;
        double duration;
        int count;
    } cases[] = {
        {"duration 0", file("loud.wav"), 0, 0, 10},
        {"negative duration", file("loud.wav"), 0, -1, 10},
        {"count 0", file("loud.wav"), 0, 2, 0},
        {"negative count", file("loud.wav"), 0, 2, -5},
        {"no such file", folder / "missing.wav", 0, 2, 10},
        {"no such track", file("loud.wav"), 1, 2, 10},
        {"not media", file("."), 0, 2, 10},
    };
    for (const auto& c : cases) EXPECT_TRUE(Waveform::peaks(c.file, c.track, c.duration, c.count).empty()) << c.name;
}

TEST_F(WaveformPeaks, LevelsAreLinearCappedAtFullScaleAndZeroPastTheTrack)
{
    // Silence is zeros.
    EXPECT_EQ(Waveform::peaks(file("silence.m4a"), 0, 3, 30), std::vector<float>(30, 0.0f));

    // Four slots of a second over a two-second track: over full scale gives 1, half scale about a half (no
    // scaling to the loudest), and the two seconds after its end stay 0.
    const auto peaks = Waveform::peaks(file("loud.wav"), 0, 4, 4);
    ASSERT_EQ(peaks.size(), 4u);
    EXPECT_EQ(peaks[0], 1.0f);
    EXPECT_NEAR(peaks[1], 0.5, 0.02);
    EXPECT_EQ(peaks[2], 0.0f);
    EXPECT_EQ(peaks[3], 0.0f);

    // A span shorter than the track ignores the rest: only the loud second.
    const auto first = Waveform::peaks(file("loud.wav"), 0, 1, 1);
    EXPECT_EQ(first, std::vector<float>{1.0f});
    const auto halfway = Waveform::peaks(file("loud.wav"), 0, 1.5, 3);
    ASSERT_EQ(halfway.size(), 3u);
    EXPECT_NEAR(halfway[2], 0.5, 0.02);

    // Two sides are read as their mean.
    const auto sides = Waveform::peaks(file("sides.wav"), 0, 0.5, 5);
    ASSERT_EQ(sides.size(), 5u);
    for (float value : sides) EXPECT_NEAR(value, 0.5, 1e-5);
}

TEST_F(WaveformPeaks, WithMoreSlotsThanSamplesEachSampleLandsInOneSlot)
{
    // 8 samples over 32 slots: sample j lands in slot 4j, the slots between stay 0.
    const auto peaks = Waveform::peaks(file("eight.wav"), 0, 0.001, 32);
    std::vector<float> expected(32, 0.0f);
    for (int j = 0; j < 8; ++j) expected[std::size_t(4 * j)] = 0.1f * float(j + 1);
    ASSERT_EQ(peaks.size(), expected.size());
    for (std::size_t i = 0; i < peaks.size(); ++i) EXPECT_NEAR(peaks[i], expected[i], 1e-6) << "slot " << i;
}

TEST_F(WaveformPeaks, ASlotOverTwoPiecesOfSoundTakesTheLargerOfBoth)
{
    // The pieces the reader hands over must end inside a slot of 40 samples for this to show anything.
    SoundReader reader(file("rising.wav"), {0, 8000, 1, SoundReader::SampleFormat::f32});
    bool splitsASlot = false;
    while (auto chunk = reader.next()) {
        const int64_t end = std::llround(chunk->time * 8000) + chunk->frames;
        if (end < 4000 && end % 40 != 0) splitsASlot = true;
    }
    ASSERT_TRUE(splitsASlot);

    // 100 slots of 40 samples: rising, each slot's loudest is its last sample; falling, its first.
    const auto rising = Waveform::peaks(file("rising.wav"), 0, 0.5, 100);
    const auto falling = Waveform::peaks(file("falling.wav"), 0, 0.5, 100);
    ASSERT_EQ(rising.size(), 100u);
    ASSERT_EQ(falling.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_NEAR(rising[std::size_t(i)], (40 * i + 39) / 4000.0, 1e-6) << "slot " << i;
        EXPECT_NEAR(falling[std::size_t(i)], (4000 - 40 * i) / 4000.0, 1e-6) << "slot " << i;
    }
}
