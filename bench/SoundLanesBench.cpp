// The sound lanes' model: two lanes (the computer's sound uncut, the microphone cut into a part a minute) at a
// visible width of 1,920 points, magnification 50, scrolled to the middle, each with 360,000 peaks.
// (a) mean time per map of a one-hour recording as a share of a 60 Hz frame: goal at most 0.05;
// (b) the one-hour map's time over a one-minute recording's at the same width: goal at most 1.5, since bars
//     are made only for the visible stretch.
// Usage: SoundLanesBench [rounds, default 5]: the best round of each counts.

#include "BenchGoals.h"

#include <EditorFeature/UI/Sounds/SoundsTrackViewModel.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace EditorFeature;

namespace {

constexpr double frameBudget = 1.0 / 60;
constexpr std::size_t peakCount = 360000;

SoundsTrackInput lanesOf(double duration)
{
    OwnSoundPart system;
    system.kind = OwnSoundKind::system;
    system.parts = {{FoundationKit::Uuid{}, 0, duration, 1}};
    OwnSoundPart mic;
    mic.kind = OwnSoundKind::microphone;
    mic.isCut = true;
    mic.volume = 0.9;
    const int parts = std::max(1, int(duration / 60));
    for (int i = 0; i < parts; ++i) {
        FoundationKit::Uuid id;
        id.bytes[0] = std::uint8_t(i % 256);
        id.bytes[1] = std::uint8_t(i / 256);
        mic.parts.push_back({id, duration * i / parts, duration * (i + 1) / parts, 0.5 + 0.01 * (i % 50)});
    }

    TrackFrameInput input;
    input.reel = ReelMap{{ReelPiece{0, duration, 0}}};
    input.duration = duration;
    input.fps = 60;
    input.width = 1920;
    input.magnified = 50;
    TrackFrame frame = TrackFrameMapper().map(input);
    input.offset = frame.drawn.reach() / 2;
    frame = TrackFrameMapper().map(input);

    std::vector<float> peaks(peakCount);
    for (std::size_t i = 0; i < peakCount; ++i) peaks[i] = float(std::fabs(std::sin(double(i) * 0.013)));
    return {SoundsPart{{system, mic}, std::nullopt}, frame,
            {{OwnSoundKind::system, peaks}, {OwnSoundKind::microphone, peaks}}, std::nullopt};
}

double bestMap(const SoundsTrackInput& input, int rounds, int calls, std::size_t& bars)
{
    const SoundsTrackViewModelMapper mapper;
    double fastest = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) {
            const SoundsTrackViewModel model = mapper.map(input);
            for (const auto& lane : model.lanes)
                for (const auto& block : lane.blocks) bars += block.bars.size();
        }
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest / calls;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const SoundsTrackInput hour = lanesOf(3600);
    const SoundsTrackInput minute = lanesOf(60);
    std::size_t hourBars = 0, minuteBars = 0;
    const double hourSeconds = bestMap(hour, rounds, 200, hourBars);
    const double minuteSeconds = bestMap(minute, rounds, 200, minuteBars);

    const double share = hourSeconds / frameBudget;
    const double ratio = hourSeconds / minuteSeconds;
    std::printf("bars per map: one hour %zu, one minute %zu\n", hourBars / (200 * std::size_t(rounds)),
                minuteBars / (200 * std::size_t(rounds)));
    std::printf("(a) one-hour map: %.1f us = %.4f of a 60 Hz frame (goal at most 0.05) %s\n", hourSeconds * 1e6, share,
                share <= 0.05 ? "met" : "MISSED");
    std::printf("(b) one hour / one minute: %.1f us / %.1f us = %.2f (goal at most 1.5) %s\n", hourSeconds * 1e6,
                minuteSeconds * 1e6, ratio, ratio <= 1.5 ? "met" : "MISSED");
    BenchGoals goals("SoundLanesBench");
    goals.atMost("(a) one-hour map, of a 60 Hz frame", share, 0.05);
    goals.atMost("(b) one hour / one minute", ratio, 1.5);
    return goals.end();
}
