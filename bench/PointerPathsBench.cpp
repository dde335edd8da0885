// The pointer path and the zoom camera of a ten-minute 60 fps take with a busy pointer, asked for every
// output frame the way the exporter asks them. Reports the time per frame as a fraction of the frame's
// duration (1/60 s); the goal is below 1%.
#include "BenchGoalsMain.h"

#include <RodeDid/Camera.h>
#include <RodeDid/CursorPath.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

using namespace RodeDid;

namespace {

// In seconds. The samples, clicks, cuts, placed zooms and frames asked for all follow from this
// length, so changing it resizes the whole load together.
constexpr double takeLength = 600;
constexpr double frameRate = 60;

// A sample every 1/120 s wandering over the whole picture, a click every 2 s, a cut every minute.
CursorTrack busyTrack()
{
    CursorTrack track;
    const auto samples = static_cast<int>(takeLength * 120);
    // One more than the 600 * 120 = 72,000 steps, because the loop below includes both ends: the
    // last sample falls exactly on t = 600.
    track.t.reserve(samples + 1);
    track.x.reserve(samples + 1);
    track.y.reserve(samples + 1);
    for (int i = 0; i <= samples; ++i) {
        const double t = i / 120.0;
        track.t.push_back(t);
        // The product of sine and cosine stays within ±1, so x stays between 0.05 and 0.95.
        track.x.push_back(0.5 + 0.45 * std::sin(t * 0.7) * std::cos(t * 0.13));
        track.y.push_back(0.5 + 0.45 * std::sin(t * 0.53 + 1));
    }
    for (double down = 1; down < takeLength; down += 2) {
        track.clicks.push_back({down, down + 0.12, 0, 0.5 + 0.4 * std::sin(down), 0.5 + 0.4 * std::cos(down)});
    }
    track.looks = {{0, CursorKind::arrow, std::nullopt}};
    return track;
}

std::vector<double> cutBreaks()
{
    std::vector<double> breaks;
    // The strict comparison leaves the end of the take out: the breaks are 60, 120 and so on to
    // 540, nine in all.
    for (double b = 60; b < takeLength; b += 60) breaks.push_back(b);
    return breaks;
}

ZoomStyle zoomSettings()
{
    ZoomStyle style;
    // Starts run from 30 to 570, 13 zooms of 4 s each; the 45 s step keeps them from overlapping.
    for (double start = 30; start < takeLength; start += 45) {
        ZoomStyle::Placed p;
        p.start = start;
        p.end = start + 4;
        p.scale = 2.2;
        p.x = 0.3;
        p.y = 0.7;
        style.placed.push_back(p);
    }
    style.skipped = {8.4, 100.4};
    return style;
}

using Clock = std::chrono::steady_clock;

// Building the paths and camera is timed apart from asking them, with three clock readings an
// iteration; both sums grow over all iterations and are averaged at the end.
void PointerAndZoomPerFrame(benchmark::State& state)
{
    const CursorTrack track = busyTrack();
    const std::vector<double> breaks = cutBreaks();
    const ZoomStyle zoom = zoomSettings();
    const auto frames = static_cast<int>(takeLength * frameRate);
    double buildSeconds = 0;
    double askSeconds = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        const CursorPath::Base base(track, takeLength, breaks, true, true);
        const CursorPath drawn(base, 0.45, true);
        // The camera follows a path of its own, built with other settings than the drawn one, so
        // each iteration pays for two bases.
        const CursorPath follow(CursorPath::Base(track, takeLength, breaks, false, false), 0.92, false);
        const Camera camera(track, takeLength, zoom, follow, breaks);
        const auto built = Clock::now();
        double sink = 0;
        for (int frame = 0; frame < frames; ++frame) {
            const double t = frame / frameRate;
            const auto p = drawn.position(t);
            const auto ripples = drawn.ripples(t);
            const auto view = camera.view(t);
            sink += p.x + drawn.press(t) + drawn.presence(t) + static_cast<double>(ripples.size()) + view.scale +
                    view.centre.y;
        }
        // Using the sum keeps the compiler from dropping the queries whose results feed it.
        benchmark::DoNotOptimize(sink);
        const auto finished = Clock::now();
        buildSeconds += std::chrono::duration<double>(built - started).count();
        askSeconds += std::chrono::duration<double>(finished - built).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double frameDuration = 1 / frameRate;
    // The one-off build is spread over the 36,000 frames: a build of 36 ms would count as 1 µs a
    // frame.
    const double perFrameBuild = buildSeconds / iterations / frames;
    const double perFrameAsk = askSeconds / iterations / frames;
    state.counters["build_frac"] = perFrameBuild / frameDuration;
    state.counters["ask_frac"] = perFrameAsk / frameDuration;
    // The goal in main reads this counter by its name, so the two strings must change together.
    state.counters["frame_frac"] = (perFrameBuild + perFrameAsk) / frameDuration;
    state.counters["goal_frac"] = 0.01;
}

} // namespace

BENCHMARK(PointerAndZoomPerFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchGoalsMain::run(argc, argv, "PointerPathsBench",
                               {{"PointerAndZoomPerFrame", "time a frame / the frame's duration",
                                 [](const auto& run) { return BenchGoalsMain::counter(run, "frame_frac"); }, true, 0.01}});
}
