#include "Probe.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/EngineItem.h>
#include <MediaKit/TakeBed.h>

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/MainExecutor.h>
#include <RodeDid/Take.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <thread>

using namespace MediaKit;
using MediaKitTests::ffmpeg;

namespace {

constexpr int rate = 48000;

QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The strength of one frequency in a stretch of samples (Goertzel), as an amplitude.
double tone(const std::vector<float>& s, std::size_t from, std::size_t count, double hz)
{
    const double w = 2 * std::numbers::pi * hz / rate, k = 2 * std::cos(w);
    double a = 0, b = 0;
    for (std::size_t i = from; i < from + count && i < s.size(); ++i) {
        const double c = s[i] + k * a - b;
        b = a;
        a = c;
    }
    return 2 * std::sqrt(std::max(0.0, a * a + b * b - k * a * b)) / double(count);
}

// The longest time a 2 ms sleep overslept while it ran. On a crowded virtual machine the whole guest can stop
// for about 100 ms; no sound output rides that out, so the checks below allow what the machine lost.
class StallWatch {
public:
    StallWatch()
        : thread_([this] {
            using namespace std::chrono;
            while (!done_) {
                const auto before = steady_clock::now();
                std::this_thread::sleep_for(2ms);
                const double late = duration<double>(steady_clock::now() - before).count() - 0.002;
                if (late > longest_) longest_ = late;
            }
        })
    {
    }
    ~StallWatch() { stop(); }
    double stop()
    {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return longest_;
    }

private:
    std::atomic<bool> done_ {false};
    std::atomic<double> longest_ {0};
    std::thread thread_;
};

} // namespace

// What the null sink's monitor hears while a cut take plays: the computer's 1 kHz and the microphone's 440 Hz
// (mono, muted from 2 to 4 s), both at their level, and no gap at the joint.
TEST(Sound_PlayerSound, TheSinkHearsTheBedAtTheClock)
{
    const auto folder = TestSupport::makeTempFolder("heard");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=30:duration=6", "-f", "lavfi", "-i",
                        "aevalsrc=0.125*sin(2*PI*1000*t)|0.125*sin(2*PI*1000*t):s=48000:d=6", "-f", "lavfi", "-i",
                        "aevalsrc=0.125*sin(2*PI*440*t):s=48000:d=6", "-map", "0:v", "-map", "1:a", "-map", "2:a",
                        "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                        "yuv420p", "-c:a", "pcm_s16le", text(folder / "screen.mov")}));
    RodeDid::Take take;
    take.folder = folder;
    take.duration = 6;
    take.fps = 30;
    RodeDid::Cut cut;
    cut.start = 4.5;
    cut.end = 5;
    take.cuts = std::vector<RodeDid::Cut>{cut};
    const TakeBed bed = TakeBed::make(take, true);
    ASSERT_EQ(bed.tracks.size(), 2u);
    const auto envelopes = bed.mix(RodeDid::Mix{}, {RodeDid::SoundKind::system, RodeDid::SoundKind::microphone}, 6);
    auto item = EngineItem::bed(bed);
    std::vector<SoundLanes::Gain> gains;
    for (std::size_t i = 0; i < envelopes.size(); ++i) {
        const bool microphone = std::get<TakeBed::Own>(bed.tracks[i].source).index == 1;
        gains.push_back([e = envelopes[i], microphone](double t) {
            return microphone && t >= 2 && t < 4 ? 0.f : e.gain(t);
        });
    }
    item->setGains(gains);

    // The monitor starts late: recording begins well ahead.
    const auto recorded = folder / "heard.raw";
    QProcess recorder;
    recorder.setStandardOutputFile(text(recorded));
    recorder.start("parec", {"--device=vsink.monitor", "--raw", "--format=float32le", "--rate=48000", "--channels=1",
                             "--latency-msec=10"});
    ASSERT_TRUE(recorder.waitForStarted(5000));
    QThread::msleep(3000);

    AsyncKit::ContinuousClock clock;
    StallWatch watch;
    {
        DecodingPlayer player(clock);
        player.setWaitsForMedia(false);
        player.replaceItem(item);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return item->status() == EngineItem::Status::ready; }, 10000));
        player.play();
        TestSupport::waitUntil([&] { return player.status() == EnginePlayer::Status::paused; }, 9000);
        EXPECT_EQ(player.status(), EnginePlayer::Status::paused);
    }
    // A stall shorter than this is one the output's own lead rides out.
    const double stall = std::max(0.0, watch.stop() - 0.03);
    QThread::msleep(300);
    recorder.terminate();
    recorder.waitForFinished(5000);

    QFile file(text(recorded));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::vector<float> s(std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));

    // The first sound heard: the player's clock ran from play() on, and the sound joins it where it is then
    // (the output connects to the server on first use), so times below are measured from the microphone's mute.
    std::size_t start = 0;
    while (start < s.size() && std::abs(s[start]) < 0.01) ++start;
    ASSERT_LT(start + std::size_t(5 * rate), s.size());
    const auto at = [&](double seconds) { return start + std::size_t(std::max(seconds, 0.0) * rate); };
    const std::size_t window = rate / 50;
    // A tone's level over a stretch: the level most 50 ms windows reach (a finer window would miss the output's
    // small bends; this passes over the dip where a busy machine woke the output late and it was placed again).
    const auto level = [&](double from, double to, double hz) {
        std::vector<double> levels;
        for (double t = from; t + 0.05 <= to; t += 0.05) levels.push_back(tone(s, at(t), rate / 20, hz));
        const auto k = levels.begin() + std::ptrdiff_t(levels.size() * 4 / 5);
        std::nth_element(levels.begin(), k, levels.end());
        return *k;
    };

    // The microphone is absent for two seconds: the longest stretch without it.
    double gone = 0, back = 0;
    for (double t = 0, quietFrom = -1; t < 5; t += 0.002) {
        const bool quiet = tone(s, at(t), window, 440) < 0.0625;
        if (quiet && quietFrom < 0) quietFrom = t;
        if (!quiet && quietFrom >= 0) {
            if (t - quietFrom > back - gone) gone = quietFrom, back = t;
            quietFrom = -1;
        }
    }
    EXPECT_NEAR(back - gone, 2.0, 0.05 + stall) << "the machine stalled " << stall << " s";

    // Both tones at the level they were recorded at (the mono microphone on both sides, not 3 dB down), and the
    // computer sound playing on while the microphone is muted.
    for (double hz : {1000.0, 440.0}) {
        EXPECT_NEAR(20 * std::log10(level(gone - 0.6, gone - 0.1, hz) / 0.125), 0, 1) << hz << " Hz before";
        EXPECT_NEAR(20 * std::log10(level(back + 0.05, back + 0.45, hz) / 0.125), 0, 1) << hz << " Hz after";
    }
    EXPECT_NEAR(20 * std::log10(level(gone + 0.5, gone + 1.5, 1000) / 0.125), 0, 1);
    EXPECT_LT(level(gone + 0.5, gone + 1.5, 440), 0.005);

    // At the joint, half a second after the microphone is back, the sound dips for a few milliseconds at most.
    const std::size_t joint = at(back + 0.01 + 0.5);
    int quietRun = 0, longest = 0;
    for (std::size_t ms = 0; ms < 200; ++ms) {
        float peak = 0;
        for (std::size_t i = 0; i < rate / 1000; ++i) peak = std::max(peak, std::abs(s[joint - rate / 10 + ms * 48 + i]));
        quietRun = peak < 0.01 ? quietRun + 1 : 0;
        longest = std::max(longest, quietRun);
    }
    EXPECT_LE(longest, 10 + int(std::ceil(stall * 1000))) << "the machine stalled " << stall << " s";
}

// A 3 s piece deleted and a wipe on the joint, played across the joint: the sink hears the kept beep before it
// and the next piece's beep after it, and nothing of the deleted beep that followed the outgoing piece's end.
TEST(Sound_PlayerSound, ATransitionPlaysNoSoundBeyondTheOutgoingPiecesEnd)
{
    const auto folder = TestSupport::makeTempFolder("wiped");
    // 1 kHz beeps of 0.1 s at 1.1, 2.1, ... 9.1 s; cut 5.0 ... 8.3: the beep at 5.1 is deleted.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=30:duration=10", "-f", "lavfi", "-i",
                        "aevalsrc='0.5*sin(2*PI*1000*t)*between(mod(t\\,1)\\,0.1\\,0.2)*gte(t\\,1)':s=48000:d=10",
                        "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le",
                        text(folder / "screen.mov")}));
    RodeDid::Take take;
    take.folder = folder;
    take.duration = 10;
    take.fps = 30;
    RodeDid::Transition wipe;
    wipe.kind = RodeDid::Transition::Kind::wipe;
    wipe.duration = 0.85;
    RodeDid::Cut cut;
    cut.start = 5.0;
    cut.end = 8.3;
    cut.transition = wipe;
    take.cuts = std::vector<RodeDid::Cut>{cut};
    const TakeBed bed = TakeBed::make(take, true);
    const auto envelopes = bed.mix(RodeDid::Mix{}, {RodeDid::SoundKind::system}, 10);
    auto item = EngineItem::bed(bed);
    std::vector<SoundLanes::Gain> gains;
    for (const auto& envelope : envelopes) gains.push_back([e = envelope](double t) { return e.gain(t); });
    item->setGains(gains);

    const auto recorded = folder / "heard.raw";
    QProcess recorder;
    recorder.setStandardOutputFile(text(recorded));
    recorder.start("parec", {"--device=vsink.monitor", "--raw", "--format=float32le", "--rate=48000", "--channels=1",
                             "--latency-msec=10"});
    ASSERT_TRUE(recorder.waitForStarted(5000));
    QThread::msleep(3000);
    AsyncKit::ContinuousClock clock;
    {
        DecodingPlayer player(clock);
        player.setWaitsForMedia(false);
        player.replaceItem(item);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return item->status() == EngineItem::Status::ready; }, 10000));
        bool sought = false;
        player.seek(3.9, 0, 0, [&](bool) { sought = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sought; }, 10000));
        player.play();
        TestSupport::waitUntil([&] { return player.status() == EnginePlayer::Status::paused; }, 9000);
    }
    QThread::msleep(300);
    recorder.terminate();
    recorder.waitForFinished(5000);
    QFile file(text(recorded));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::vector<float> s(std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));

    // The first beep heard is the kept one at 4.1 s of the reel; times below count from it.
    std::size_t start = 0;
    while (start < s.size() && std::abs(s[start]) < 0.05) ++start;
    ASSERT_LT(start + std::size_t(2 * rate), s.size());
    const auto decibels = [&](double from, double to) {
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t i = start + std::size_t(from * rate); i < start + std::size_t(to * rate) && i < s.size(); ++i, ++n)
            sum += double(s[i]) * s[i];
        return 10 * std::log10(std::max(sum / double(std::max<std::size_t>(n, 1)), 1e-20));
    };
    const double kept = decibels(0.01, 0.09);
    std::printf("kept beep %.1f dB, the deleted one's place %.1f dB, the next piece's beep %.1f dB\n", kept,
                decibels(1.01, 1.09), decibels(1.71, 1.79));
    EXPECT_GT(kept, -12);
    // The deleted beep would sound 1 s after the kept one; the next piece's (source 9.1 s) 1.7 s after it.
    EXPECT_LT(decibels(1.01, 1.09), kept - 40) << "the deleted beep is heard";
    EXPECT_NEAR(decibels(1.71, 1.79), kept, 3) << "the next piece's beep";
}
