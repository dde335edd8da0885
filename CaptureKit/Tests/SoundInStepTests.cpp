#include "ToneAndFlash.h"

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CameraTakeRecorder.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/RecordTiming.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/SyntheticCamera.h>
#include <CaptureKit/X11Backend.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cstdio>

using namespace CaptureKit;
using namespace ToneAndFlash;

namespace {

// The instant a tone is heard comes from what its own stream reports, and the recorder's stamps from the
// server's figures of the recording stream: each is good to a few milliseconds.
constexpr double slack = 0.006;

} // namespace

TEST(RecordTiming, SoundIsStampedWithWhenItIsHeard)
{
    struct Case {
        const char* name;
        RecordTiming timing;
        std::int64_t readIndex;
        double heard;
    };
    constexpr int bytesPerFrame = 8;  // stereo floats
    const Case cases[] = {
        // 0.1 s queued for the reader, taken 5 ms after capture: heard 0.105 s before the figures.
        {"a microphone", {100, 48000 * 8, 0.005, 0}, 48000 * 8 - 4800 * 8, 99.895},
        // A monitor hands over what its sink plays 1.2 s later.
        {"a monitor ahead of its sink", {100, 48000 * 8, 0, 1.2}, 48000 * 8 - 4800 * 8, 101.1},
        // Read on past the figures: counted on at the nominal rate.
        {"read past the server's figures", {100, 48000 * 8, 0, 0.5}, 48000 * 8 + 24000 * 8, 101.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(heardTime(c.timing, c.readIndex, bytesPerFrame, 48000), c.heard, 1e-9) << c.name;
}

TEST(RecordTiming, ALineThroughTheServersFiguresSmoothsThemAndFollowsTheSourcesClock)
{
    struct Case {
        const char* name;
        double drift;  // how much faster the source's clock runs than the host's
        double noise;  // seconds either way in each of the server's figures
    };
    const Case cases[] = {
        {"figures off by up to 5 ms", 0, 0.005},
        {"a source clock 0.1% fast", 0.001, 0.005},
        {"a source clock 0.1% slow", -0.001, 0.005},
    };
    constexpr int bytesPerFrame = 4;
    for (const auto& c : cases) {
        HeardClock clock(bytesPerFrame, 48000);
        std::uint32_t seed = 7;
        double worst = 0;
        // Figures every tenth of a second for a minute; a buffer read half a second behind each.
        for (int i = 0; i < 600; ++i) {
            const double host = 1000 + i * 0.1;
            auto bytesAt = [&](double t) { return std::int64_t((t - 1000) * 48000 * (1 + c.drift)) * bytesPerFrame; };
            seed = seed * 1664525u + 1013904223u;
            const double error = c.noise * (double(seed >> 8) / double(1u << 24) * 2 - 1);
            clock.add({host + error, bytesAt(host), 0, 0});
            if (i >= 30) worst = std::max(worst, std::abs(*clock.heard(bytesAt(host - 0.5)) - (host - 0.5)));
        }
        EXPECT_LT(worst, 0.003) << c.name;
    }
}

TEST(RecordTiming, AMonitorsLineGoesThroughItsEarliestFigures)
{
    // A monitor's figures are on time or late: stamped up to half a millisecond after they were taken, and now
    // and then, for runs of figures, 4.8 ms late all at once (what the monitor held back, counted nowhere).
    struct Case {
        const char* name;
        double drift;  // how much faster the source's clock runs than the host's
        int onTime;    // figures in a row on time...
        int late;      // ...then in a row 4.8 ms late, over and over
    };
    const Case cases[] = {
        {"short runs of late figures", 0, 3, 4},
        {"most of three seconds late, the on-time ones at its start", 0, 8, 22},
        {"a source clock 0.1% fast", 0.001, 5, 10},
    };
    constexpr int bytesPerFrame = 8;
    for (const auto& c : cases) {
        HeardClock clock(bytesPerFrame, 48000, HeardClock::Figures::lateOnly);
        std::uint32_t seed = 11;
        double worst = 0;
        for (int i = 0; i < 300; ++i) {
            const double host = 1000 + i * 0.1;
            auto bytesAt = [&](double t) { return std::int64_t((t - 1000) * 48000 * (1 + c.drift)) * bytesPerFrame; };
            seed = seed * 1664525u + 1013904223u;
            const double stamped = 0.0005 * double(seed >> 8) / double(1u << 24);
            const bool late = i % (c.onTime + c.late) >= c.onTime;
            clock.add({host + stamped + (late ? 0.0048 : 0), bytesAt(host), 0, 0});
            // The buffer read right after these figures.
            if (i >= 30) worst = std::max(worst, std::abs(*clock.heard(bytesAt(host - 0.01)) - (host - 0.01)));
        }
        EXPECT_LT(worst, 0.001) << c.name;
    }
}

TEST(HostClock, AWallClockMomentIsPlacedByAReadingThatNoWaitPutOff)
{
    // The wall clock runs 1,000 s ahead of the host clock. The first reading was put aside for 8 ms between its
    // host-clock reads (the wall clock read at either end of that wait); the second was not.
    const long long wallAt100 = 1'100'000'000;
    struct Case {
        const char* name;
        std::vector<ClockReading> readings;
        double placed;
    };
    const Case cases[] = {
        {"a wait before the wall clock's read",
         {{100.0, wallAt100 + 8'000, 100.008}, {100.010, wallAt100 + 10'000, 100.010}}, 99.5},
        {"a wait after the wall clock's read", {{100.0, wallAt100, 100.008}, {100.010, wallAt100 + 10'000, 100.010}},
         99.5},
        {"no wait", {{100.0, wallAt100, 100.0}}, 99.5},
    };
    for (const auto& c : cases) {
        std::size_t next = 0;
        const double placed = hostTimeOfWall(
            wallAt100 - 500'000, [&] { return c.readings.at(std::min(next++, c.readings.size() - 1)); });
        EXPECT_NEAR(placed, c.placed, 1e-6) << c.name;
    }
}

TEST(Sound_Recorder, AToneAndAFlashAtOneInstantLandTogetherOnBothSoundTracks)
{
    TonePlayer computer("vsink");
    TonePlayer microphone("micfeed");
    FlashWindow flash(0, 0, 320, 240);
    computer.warmUp();
    microphone.warmUp();

    // The flashing window belongs to this process: nothing is kept out of the picture.
    auto content = X11Backend::shared()->shareableContent();
    ContentFilter filter{ContentFilter::DisplayContent{content.displays.front(), {}}};
    auto file = TestSupport::makeTempFolder("instep") / "screen.mov";
    Recorder recorder;
    recorder.start(filter, FoundationKit::Rect(0, 0, 320, 240), 60, {true, true}, file);
    // The null sinks' monitors start late.
    sleepUntil(hostTime() + 2.5);
    struct Flash {
        int track;  // 0 the computer's sound, 1 the microphone
        double heard;
    };
    std::vector<Flash> flashes;
    for (int i = 0; i < 10; ++i) {
        const int track = i % 2;
        auto heard = (track == 0 ? computer : microphone).play(0.3);
        ASSERT_TRUE(heard) << "the tone's stream gave no timing";
        sleepUntil(*heard);
        flash.show(true);
        sleepUntil(*heard + 0.3);
        flash.show(false);
        flashes.push_back({track, *heard});
        sleepUntil(*heard + 1.2);
    }
    auto summary = recorder.stop();
    ASSERT_TRUE(summary.heard.system && summary.heard.microphone);

    const auto whites = brightenings(file);
    const std::vector<double> tones[] = {toneStarts(file, 0), toneStarts(file, 1)};
    ASSERT_EQ(whites.size(), flashes.size());
    ASSERT_EQ(tones[0].size(), 5u);
    ASSERT_EQ(tones[1].size(), 5u);
    std::size_t late = 0;
    for (std::size_t i = 0; i < flashes.size(); ++i) {
        auto tone = nearest(tones[flashes[i].track], whites[i]);
        ASSERT_TRUE(tone) << "flash " << i;
        // The sound lies where it was heard.
        const double placed = summary.start + *tone - flashes[i].heard;
        const double offset = whites[i] - *tone;
        std::printf("flash %zu (%s): tone placed %+.1f ms from when it was heard, "
                    "first white frame %+.1f ms after it\n",
                    i, flashes[i].track == 0 ? "computer" : "microphone", placed * 1000, offset * 1000);
        EXPECT_NEAR(placed, 0, slack) << "flash " << i;
        // The screen's frame after the flash may come late when the machine is busy; the ones that came in
        // time show the tone at most a frame before.
        if (summary.start + whites[i] - flashes[i].heard > 1.0 / 60 + slack) {
            ++late;
            continue;
        }
        EXPECT_GE(offset, -slack) << "flash " << i;
        EXPECT_LE(offset, 1.0 / 60 + slack) << "flash " << i;
    }
    std::printf("%zu of %zu frames after a flash came late\n", late, flashes.size());
}

TEST(Sound_CameraTakeRecorder, TheVoiceBesideACameraTakeKeepsToTheCamerasTimeCode)
{
    TonePlayer microphone("micfeed");
    microphone.warmUp();
    auto camera = std::make_shared<SyntheticCamera>();
    CameraHub hub([camera] { return std::vector<std::shared_ptr<CameraSource>>{camera}; });
    CameraTakeRecorder::Environment environment;
    environment.hub = &hub;
    CameraTakeRecorder recorder(environment);
    auto folder = TestSupport::makeTempFolder("instep");
    recorder.start(camera->id(), 30, true, folder / "clip.mov", folder / "voice.m4a", false);
    sleepUntil(hostTime() + 2.5);
    std::vector<double> heard;
    for (int i = 0; i < 5; ++i) {
        auto at = microphone.play(0.3);
        ASSERT_TRUE(at) << "the tone's stream gave no timing";
        heard.push_back(*at);
        sleepUntil(*at + 1.2);
    }
    auto stopping = AsyncKit::spawn(AsyncKit::poolExecutor(), recorder.stop());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stopping.isFinished(); }, 60000));
    auto summary = stopping.result();
    ASSERT_TRUE(summary.hasSeparateAudio);

    const auto tones = toneStarts(folder / "voice.m4a", 0);
    ASSERT_EQ(tones.size(), heard.size());
    MediaKit::VideoReader movie(folder / "clip.mov");
    auto first = movie.next();
    ASSERT_TRUE(first);
    // Time 0 of both files, by the camera's own time code.
    auto zero = SyntheticCamera::readTime(first->frame);
    ASSERT_TRUE(zero);
    EXPECT_NEAR(*zero, summary.start, 1e-3);
    std::size_t late = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const double placed = *zero + tones[i] - heard[i];
        // The camera's picture on screen when the tone starts in the voice file was taken at most a frame
        // before the tone was heard, unless a busy encoder left frames out there.
        auto shown = movie.frame(tones[i]);
        ASSERT_TRUE(shown) << "tone " << i;
        auto taken = SyntheticCamera::readTime(shown->frame);
        ASSERT_TRUE(taken) << "tone " << i;
        const double offset = heard[i] - *taken;
        std::printf("tone %zu: placed %+.1f ms from when it was heard, %+.1f ms after the picture shown with it\n", i,
                    placed * 1000, offset * 1000);
        EXPECT_NEAR(placed, 0, slack) << "tone " << i;
        if (tones[i] - shown->time > 1.0 / 30 + slack) {
            ++late;
            continue;
        }
        EXPECT_GE(offset, -slack) << "tone " << i;
        EXPECT_LE(offset, 1.0 / 30 + slack) << "tone " << i;
    }
    std::printf("%zu of %zu pictures around a tone were left out\n", late, heard.size());
}
