#include "CaptureKit/SoundPadding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CaptureKit {

namespace {

constexpr int soundPaddingSoundRate = 48000;
// The gap the writer closes up rather than filling.
constexpr double allowance = 0.05;
constexpr double tail = 0.01;

void writeSilence(MovieOutput& output, int track, int channels, int frames, double at)
{
    if (frames <= 0) return;
    std::vector<float> silence(std::size_t(frames) * std::size_t(channels), 0.0f);
    output.appendSound(track, silence.data(), frames, at);
}

} // namespace

void padSound(MovieOutput& output, int track, int channels, double start, double soundEnd, double end, bool exact)
{
    const double missing = end - soundEnd;
    // Up to the allowance plus the tail, the tail alone would be laid straight after the sound and fall short.
    if (exact && missing > 0 && missing <= allowance + tail) {
        writeSilence(output, track, channels, int(std::lround(missing * soundPaddingSoundRate)), soundEnd);
        return;
    }
    if (missing <= allowance) return;
    writeSilence(output, track, channels, int(soundPaddingSoundRate * tail), std::max(start, end - tail));
}

} // namespace CaptureKit
