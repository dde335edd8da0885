// The joined record and pointer track of a put-in. Prints
//   (a) splicing a one-hour 60 Hz pointer track (216,000 samples, 3,000 clicks, 500 looks, 50 pictures,
//       100 breaks) with a ten-minute guest / copying the host track (goal ≤ 4);
//   (b) splicing a take of 400 cuts, 300 placed zooms, 5 angles and 60 clips with a take like it / laying out
//       that take's reel (goal ≤ 20).
// Usage: SpliceBench [rounds, default 21]: the median round of each counts.

#include "BenchGoals.h"

#include <MediaKit/Splicer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using RodeDid::CursorKind;
using RodeDid::CursorTrack;
using RodeDid::Take;

namespace {

// Times the joining of two recordings held in memory, once as pointer tracks and once as whole
// takes, each against a plainer job on the host alone. The inputs are built by formula, so sizes
// and times are the same on every run and only the ids are random. Each round times the yardstick
// and then the splice, and the medians of both give the ratio. That ratio is printed and then
// handed to the goals, which decide the exit code unless the jobs yielded nothing at all.
double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes its own copy, so sorting leaves the caller's rounds in order. It needs at least one value;
// an even count gives the upper of the two middle ones, so four values give index 2.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

CursorTrack track(double lasting, int clicks, int looks, int pictures, int breaks)
{
    CursorTrack result;
    const int samples = int(lasting * 60);
    result.t.reserve(samples);
    result.x.reserve(samples);
    result.y.reserve(samples);
    for (int i = 0; i < samples; ++i) {
        result.t.push_back(i / 60.0);
        // The remainders scatter the pointer without a random source: x stays from 0.5 to below
        // 0.9, y from 0.5 down to above 0.1. Sample 1 has x = 0.5 + 0.4 * 37 / 101, about 0.647.
        result.x.push_back(0.5 + 0.4 * ((i * 37) % 101) / 101.0);
        result.y.push_back(0.5 - 0.4 * ((i * 53) % 97) / 97.0);
    }
    for (int i = 0; i < clicks; ++i) {
        // Each click sits in the middle of its equal slot: 3,000 clicks in 3,600 s make slots of
        // 1.2 s, so the first goes down at 0.6 s and up at 0.7 s.
        const double down = lasting * (i + 0.5) / clicks;
        result.clicks.push_back({down, down + 0.1, i % 3, 0.3, 0.6});
    }
    for (int i = 0; i < pictures; ++i) {
        // Names restart at p0 for each track, so every picture name of the guest is also one of
        // the host's.
        result.images["p" + std::to_string(i)] = {"p" + std::to_string(i) + ".png", 32, 32, 4, 4};
    }
    for (int i = 0; i < looks; ++i) {
        std::optional<std::string> image;
        if (pictures > 0 && i % 2 == 0) image = "p" + std::to_string(i % pictures);
        result.looks.push_back({lasting * i / looks, i % 2 ? CursorKind::text : CursorKind::other, image});
    }
    std::vector<double> b;
    // Dividing by breaks + 1 keeps every break strictly inside the track: 100 breaks in 3,600 s
    // start at about 35.6 s and end at about 3,564.4 s.
    for (int i = 1; i <= breaks; ++i) b.push_back(lasting * i / (breaks + 1));
    result.breaks = b;
    return result;
}

// The counts are fixed whatever the duration, so a ten-minute take is six times as dense as an
// hour. The take is built as values alone; nothing is written to its folder.
Take heavyTake(double duration)
{
    Take take;
    take.duration = duration;
    take.folder = "/nonexistent-splice-bench";
    std::vector<RodeDid::Cut> cuts;
    for (int i = 0; i < 400; ++i) {
        const double at = duration * (i + 0.5) / 400;
        RodeDid::Cut cut{FoundationKit::Uuid::random(), at, at + 0.5, std::nullopt};
        // Every second cut gets a default transition, so both kinds are spliced, 200 of each.
        if (i % 2) cut.transition = RodeDid::Transition{};
        cuts.push_back(cut);
    }
    take.cuts = cuts;
    RodeDid::ZoomStyle zoom;
    for (int i = 0; i < 300; ++i) {
        // In an hour the zooms start 12 s apart; in 600 s they start 2 s apart, and each ends just
        // where the next begins.
        const double at = duration * (i + 0.2) / 300;
        zoom.placed.push_back({FoundationKit::Uuid::random(), at, at + 2, 2.0, 0.4, 0.6});
        zoom.skipped.push_back(at + 5);
    }
    take.zoom = zoom;
    std::vector<RodeDid::Angle> angles;
    for (int a = 0; a < 5; ++a) {
        RodeDid::Angle angle;
        angle.file = "angle-" + std::to_string(a) + ".mov";
        angle.duration = duration;
        angle.spans = {{0, duration, 0}};
        for (int i = 0; i < 60; ++i) {
            const double at = duration * (i + 0.1) / 60;
            angle.pieces.push_back({FoundationKit::Uuid::random(), at, at + 10});
        }
        angles.push_back(angle);
    }
    take.angles = angles;
    RodeDid::Mix mix;
    std::vector<RodeDid::Mix::Part> parts;
    for (int i = 0; i < 50; ++i) {
        const double at = duration * i / 50;
        // Each part fills half its slot, leaving a gap of the same length before the next: 36 s of
        // every 72 s in an hour.
        parts.push_back({FoundationKit::Uuid::random(), at, at + duration / 100, 0.7});
    }
    mix.microphone.parts = parts;
    mix.system.volume = 0.6;
    for (int i = 0; i < 60; ++i) {
        RodeDid::Mix::Clip clip;
        clip.file = "clip-" + std::to_string(i) + ".m4a";
        clip.start = duration * i / 60;
        clip.duration = 5;
        mix.clips.push_back(clip);
    }
    take.mix = mix;
    take.sound = RodeDid::Sound{true, true};
    return take;
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is no number reads as 0 and is raised to 1, so the medians have a value to pick.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const FoundationKit::Rect in{0.1, 0, 0.8, 1};

    const CursorTrack host = track(3600, 3000, 500, 50, 100);
    // A sixth of the host's length with about a sixth of its counts, so both tracks are equally
    // dense.
    const CursorTrack guest = track(600, 500, 83, 8, 16);
    std::vector<double> copying, splicing;
    // Sums the sizes of the results, which keeps the timed work in use; a total of 0 ends the run
    // as broken.
    std::size_t kept = 0;
    for (int i = 0; i < rounds; ++i) {
        // Copy and splice alternate within a round, so a slow spell of the machine tends to touch
        // both. Each result is local to its lambda, so freeing it is timed as well.
        copying.push_back(seconds([&] {
            const CursorTrack copy = host;
            kept += copy.t.size();
        }));
        splicing.push_back(seconds([&] {
            const CursorTrack joined = MediaKit::Splicer::spliced(host, guest, 600, 1800, in, "a1b2c3d4");
            kept += joined.t.size();
        }));
    }
    const double copied = median(copying);
    const double spliced = median(splicing);
    std::printf("(a) pointer track: splice %.2f ms / copy %.2f ms = %.2f (goal <= 4)\n", spliced * 1e3, copied * 1e3,
                spliced / copied);

    const Take hostTake = heavyTake(3600);
    const Take guestTake = heavyTake(600);
    std::vector<double> reeling, joining;
    for (int i = 0; i < rounds; ++i) {
        reeling.push_back(seconds([&] { kept += hostTake.reel().pieces().size(); }));
        joining.push_back(seconds([&] {
            const Take joined =
                MediaKit::Splicer::spliced(hostTake, guestTake, 600, 1800, in, "screen-a1b2c3d4.mov", "cursor-a1b2c3d4.json");
            kept += joined.cuts->size();
        }));
    }
    const double reeled = median(reeling);
    const double joined = median(joining);
    std::printf("(b) take: splice %.3f ms / reel %.3f ms = %.2f (goal <= 20)\n", joined * 1e3, reeled * 1e3,
                joined / reeled);
    BenchGoals goals("SpliceBench");
    goals.atMost("(a) pointer track: splice / copy", spliced / copied, 4);
    goals.atMost("(b) take: splice / reel", joined / reeled, 20);
    return kept == 0 ? BenchExit::broken : goals.end();
}
