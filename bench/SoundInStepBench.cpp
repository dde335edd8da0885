// Sound and picture in step over a long take: the screen recorder records a 320×240 corner of the display at
// 60 fps with the computer's sound and the microphone, while a window there flashes white at the instant a
// tone is heard, every 10 s on each of the two (the computer's on the tens, the microphone's five seconds
// later). Prints, for each sound track, the largest and the last offset between a flash's first white frame
// and its tone's start in the movie (goal: both within one frame, 0 to 16.7 ms; a white frame the screen
// grabber took late is counted), the same for the tone against the instant it was heard, and the track's
// length against the movie's. Run it under the test command's display and sound server (Xvfb, the null sinks vsink
// and micfeed, vmic as the default source).
//
//   SoundInStepBench [seconds] [seconds from one flash to the next]   (600 and 5 unless given; the smallest run,
//                                                                      to see it work: 2 0.5)
// A take under 12.5 s waits less before its first flash and after warming the tones (a fifth and a tenth of
// its length, not 2.5 s and 1 s): the shortest only shows the bench works.

#include "BenchExit.h"
#include "BenchGoals.h"
#include "BenchSupport.h"
#include "ToneAndFlash.h"

#include <CaptureKit/HostClock.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/X11Backend.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace CaptureKit;
using namespace ToneAndFlash;

int main(int argc, char** argv)
{
    BenchGoals goals("SoundInStepBench");
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
    // Half a second still leaves a dark moment between a 0.3 s flash and the next.
    const double gap = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 5.0;
    if (!std::getenv("DISPLAY") || !std::getenv("PULSE_SERVER")) {
        std::fprintf(stderr, "needs the test display and sound server (DISPLAY, PULSE_SERVER)\n");
        return BenchExit::broken;
    }
    int noArguments = 0;
    QCoreApplication app(noArguments, nullptr);
    const auto folder = BenchSupport::scratch();
    const auto file = folder / "screen.mov";

    TonePlayer players[] = {TonePlayer("vsink"), TonePlayer("micfeed")};
    FlashWindow flash(0, 0, 320, 240);
    // Both streams warmed: a first tone each, not listened for, and one moment's wait. The first waits for the
    // null sink's first request (up to 2 s after the stream starts), the second mostly meanwhile.
    for (auto& player : players) player.play(0.05);
    sleepUntil(hostTime() + std::min(1.0, seconds / 10));
    auto content = X11Backend::shared()->shareableContent();
    ContentFilter filter{ContentFilter::DisplayContent{content.displays.front(), {}}};
    Recorder recorder;
    recorder.start(filter, FoundationKit::Rect{{0, 0}, {320, 240}}, 60, {true, true}, file);
    const double begun = hostTime();
    // The null sinks' monitors start late.
    double next = begun + std::min(2.5, seconds / 5);
    struct Flash {
        int track;
        double heard;
    };
    std::vector<Flash> flashes;
    for (int i = 0; next < begun + seconds - 1; ++i) {
        sleepUntil(next);
        const int track = i % 2;
        auto heard = players[track].play(0.3);
        if (!heard) {
            std::fprintf(stderr, "the tone's stream gave no timing\n");
            return BenchExit::broken;
        }
        sleepUntil(*heard);
        flash.show(true);
        sleepUntil(*heard + 0.3);
        flash.show(false);
        flashes.push_back({track, *heard});
        next += gap;
    }
    sleepUntil(begun + seconds);
    const auto summary = recorder.stop();

    const auto whites = brightenings(file);
    const std::vector<double> tones[] = {toneStarts(file, 0), toneStarts(file, 1)};
    const char* names[] = {"computer sound", "microphone"};
    std::printf("recorded %.1f s, %d frames (%d dropped), %zu flashes, %zu white flashes seen\n", summary.duration,
                summary.frames, summary.dropped, flashes.size(), whites.size());
    for (int track = 0; track < 2; ++track) {
        double largest = 0, last = NAN, placedLargest = 0, placedLast = NAN;
        int matched = 0, late = 0;
        for (std::size_t i = 0; i < flashes.size() && i < whites.size(); ++i) {
            if (flashes[i].track != track) continue;
            auto tone = nearest(tones[track], whites[i]);
            if (!tone) continue;
            const double offset = whites[i] - *tone;
            const double placed = summary.start + *tone - flashes[i].heard;
            if (std::abs(offset) > std::abs(largest)) largest = offset;
            if (std::abs(placed) > std::abs(placedLargest)) placedLargest = placed;
            last = offset;
            placedLast = placed;
            // A frame of the screen taken more than a frame after the flash: the picture was late, not the sound.
            if (summary.start + whites[i] - flashes[i].heard > 1.0 / 60 + 0.002) ++late;
            ++matched;
        }
        MediaKit::SoundReader reader(file, {track, rate, 1, MediaKit::SoundReader::SampleFormat::f32});
        double end = 0;
        while (auto chunk = reader.next()) end = chunk->time + double(chunk->frames) / rate;
        std::printf("%s: %d tones matched; first white frame after the tone: largest %+.1f ms, last %+.1f ms "
                    "(goal 0 to +16.7; %d white frames came late); tone against when it was heard: largest %+.1f ms, "
                    "last %+.1f ms; track %.3f s against the movie's %.3f s (%+.1f ms)\n",
                    names[track], matched, largest * 1000, last * 1000, late, placedLargest * 1000, placedLast * 1000,
                    end, summary.duration, (end - summary.duration) * 1000);
        const std::string what = std::string(names[track]) + ": first white frame after the tone (largest), ms";
        goals.atLeast(what, matched ? largest * 1000 : -1, 0);
        goals.atMost(what, matched ? std::max(largest * 1000, 0.0) : -1, 16.7);
    }
    std::filesystem::remove_all(folder);
    return goals.end();
}
