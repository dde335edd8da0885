// Converts 10^6 times through the timeline's scale (x, then back to a time) and through its reel map (output,
// then back to a source time) on a one-hour take with 2,000 cut-away gaps and on one with 20,000, and prints
// the ratio 20,000 : 2,000 for each; goal below 2.5 (each lookup bisects, so ten times the gaps adds a few
// steps, where a walk over them would take ten times as long).
// Usage: TimeScaleBench [rounds, default 3]: the best round of each counts.

#include "BenchGoals.h"

#include <EditorFeature/Domain/Model/ReelMap.h>
#include <EditorFeature/Domain/Model/TimeScale.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace EditorFeature;

namespace {

constexpr double hour = 3600;
constexpr int conversions = 1'000'000;

struct Take {
    TimeScale scale;
    ReelMap reel;
};

// Pieces of equal length with a gap of a third of a piece between each two, spanning the hour.
Take cutInto(int gaps)
{
    const double step = hour / (gaps + 1);
    const double gap = step / 4;
    std::vector<RodeDid::ClosedRange> folds;
    ReelMap reel;
    double at = 0;
    for (int i = 0; i <= gaps; ++i) {
        const double from = i == 0 ? 0 : i * step + gap;
        const double to = (i + 1) * step;
        if (i > 0) folds.push_back({i * step, from});
        reel.pieces.push_back(ReelPiece{.from = from, .to = to, .at = at});
        at += to - from;
    }
    TimeScale scale(hour, 1600, 8, 0, std::move(folds));
    scale.offset = scale.reach() / 3;
    return {std::move(scale), std::move(reel)};
}

// Times scattered over the hour, the same on every run.
std::vector<double> scattered()
{
    std::vector<double> times(conversions);
    unsigned state = 12345;
    for (double& t : times) {
        state = state * 1664525u + 1013904223u;
        t = double(state >> 8) / double(1u << 24) * hour;
    }
    return times;
}

template <class Work>
double best(int rounds, Work work)
{
    double fastest = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        work();
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest;
}

volatile double sink;

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<double> times = scattered();
    double scaleSeconds[2]{};
    double reelSeconds[2]{};
    const int gapCounts[2] = {2000, 20000};
    for (int k = 0; k < 2; ++k) {
        const Take take = cutInto(gapCounts[k]);
        scaleSeconds[k] = best(rounds, [&] {
            double sum = 0;
            for (double t : times) sum += take.scale.time(take.scale.x(t));
            sink = sum;
        });
        reelSeconds[k] = best(rounds, [&] {
            double sum = 0;
            for (double t : times) sum += take.reel.source(take.reel.output(t));
            sink = sum;
        });
        std::printf("%d gaps: scale %.1f ms, reel map %.1f ms\n", gapCounts[k], scaleSeconds[k] * 1e3,
                    reelSeconds[k] * 1e3);
    }
    const double scaleRatio = scaleSeconds[1] / scaleSeconds[0];
    const double reelRatio = reelSeconds[1] / reelSeconds[0];
    std::printf("scale 20,000 : 2,000 = %.2f (goal below 2.5) %s\n", scaleRatio, scaleRatio < 2.5 ? "met" : "MISSED");
    std::printf("reel map 20,000 : 2,000 = %.2f (goal below 2.5) %s\n", reelRatio, reelRatio < 2.5 ? "met" : "MISSED");
    BenchGoals goals("TimeScaleBench");
    goals.atMost("scale 20,000 : 2,000", scaleRatio, 2.5);
    goals.atMost("reel map 20,000 : 2,000", reelRatio, 2.5);
    return goals.end();
}
