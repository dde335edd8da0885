/*
 * Turns the sounds' state, the track frame and the waveforms into lanes and blocks that can be
 * drawn without any arithmetic on time. For each sound the track mapper lays a base line, places
 * the parts as blocks on the drawn scale and works out which stretch of each is on screen. The
 * wave bars mapper gets that stretch and calls back through a reading function to learn where in
 * the recording a position lies. Nothing is kept between calls.
 */
#include "EditorFeature/UI/Sounds/SoundsTrackViewModel.h"

#include "EditorFeature/UI/Sounds/SoundLevels.h"

#include <MappingKit/Mapping.h>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

static_assert(MappingKit::Mapping<WaveBarsMapper>);
static_assert(MappingKit::Mapping<SoundsTrackViewModelMapper>);

namespace {

constexpr double soundsTrackBaseY = 17.5;
constexpr double waveBarsMiddle = 13;
constexpr double waveBarsTallest = 9;

// The index a fraction of the peaks lands on, held within 0...n before it becomes an integer.
std::size_t waveBarsIndex(double fraction, std::size_t n)
{
    const double at = std::floor(fraction * double(n));
    // Zero, negative and not-a-number all end here; casting an out-of-range double to an integer
    // is undefined.
    if (!(at > 0)) return 0;
    return at >= double(n) ? n : static_cast<std::size_t>(at);
}

} // namespace

// Null when the part has no block, as with a part too narrow to draw. The pointer goes into
// `blocks` and dies when that vector is changed or replaced.
const SoundBlockViewModel* SoundLaneViewModel::block(const FoundationKit::Uuid& id) const
{
    const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const SoundBlockViewModel& b) { return b.id == id; });
    return found == blocks.end() ? nullptr : &*found;
}

const SoundLaneViewModel* SoundsTrackViewModel::lane(OwnSoundKind kind) const
{
    const auto found = std::find_if(lanes.begin(), lanes.end(), [&](const SoundLaneViewModel& l) { return l.kind == kind; });
    return found == lanes.end() ? nullptr : &*found;
}

std::vector<FoundationKit::Rect> WaveBarsMapper::map(const WaveBarsInput& input) const
{
    std::vector<FoundationKit::Rect> bars;
    if (!input.peaks || input.peaks->empty() || !(input.width > 0) || !(input.near < input.far)) return bars;
    const std::vector<float>& peaks = *input.peaks;
    const std::size_t n = peaks.size();
    const double gain = input.volume * input.over;
    // Not a number draws as silence.
    const double amplitude = gain > 0 ? std::min(gain, 1.0) * waveBarsTallest : 0;
    bars.reserve(static_cast<std::size_t>((input.far - input.near) / pitch) + 2);
    // Starts on the pitch at or before `near`, so bars keep their places in the block while it
    // scrolls: near 10 starts at 9, drawn at x 0.
    for (double h = std::floor(input.near / pitch) * pitch; h < input.far; h += pitch) {
        const std::optional<double> f = input.reading ? input.reading(h) : std::nullopt;
        if (!f || !(*f >= 0 && *f < 1)) continue;
        const std::size_t first = std::min(n - 1, waveBarsIndex(*f, n));
        // At least one peak, even when a bar covers less than one. With 1024 peaks, fraction 0.25
        // and bar 1/256 it reads peaks 256 to 259.
        const std::size_t end = std::min(n, std::max(first + 1, waveBarsIndex(input.bar + *f, n)));
        float peak = 0;
        for (std::size_t i = first; i < end; ++i)
            if (peaks[i] > peak) peak = peaks[i];
        // A silent bar is still 1 point high; full gain and a peak of 1 give half 9, from y 4 to
        // 22.
        const double half = std::max(0.5, amplitude * double(std::pow(peak, 0.6f)));
        bars.push_back({h + 1 - input.near, waveBarsMiddle - half, 2, 2 * half});
    }
    return bars;
}

SoundsTrackViewModel SoundsTrackViewModelMapper::map(const SoundsTrackInput& input) const
{
    const TimeScale& scale = input.frame.drawn;
    const double duration = input.frame.duration;
    const double pps = scale.pointsPerSecond();
    const double barShare = WaveBarsMapper::pitch / pps / std::max(0.001, duration);
    const std::optional<EditorSelection>& selection = input.frame.selection;

    SoundsTrackViewModel track;
    track.lanes.reserve(input.part.lanes.size());
    for (const OwnSoundPart& sound : input.part.lanes) {
        SoundLaneViewModel lane;
        lane.kind = sound.kind;
        const double zero = scale.x(0);
        lane.silence = {zero, soundsTrackBaseY, std::max(0.0, scale.x(duration) - zero), 1};
        const double gain = sound.isCut ? sound.volume : 1;
        const auto waveform = input.waveforms.find(sound.kind);
        const std::vector<float>* peaks = waveform == input.waveforms.end() ? nullptr : &waveform->second;
        lane.blocks.reserve(sound.parts.size());
        for (const SoundSpanPart& part : sound.parts) {
            const double a = scale.x(part.start);
            const double raw = scale.x(part.end) - a;
            if (!(raw >= leastWidth)) continue;
            SoundBlockViewModel block;
            block.id = part.id;
            block.x = a;
            block.width = std::max(minWidth, raw);
            // At x -20 with width 100 on a 50-point scale, near is 20 and far 70. A block wholly
            // off screen gets far at or below near: no bars, but it stays in the lane.
            block.near = a >= 0 ? 0 : -a;
            block.far = std::min(scale.width() - a, block.width);
            WaveBarsInput bars{peaks, block.width, block.near, block.far, nullptr, barShare, part.volume, gain};
            // Without a duration there is no reading and so no bars. The captured `scale`
            // reference is used only within this call.
            if (duration > 0)
                bars.reading = [&scale, a, duration](double p) -> std::optional<double> { return scale.time(a + p) / duration; };
            block.bars = waveBars.map(bars);
            block.lineY = SoundLevels::lineY(part.volume);
            block.levelText = SoundLevels::levelText(part.volume, sound.muted);
            block.isPicked = selection && *selection == EditorSelection::sound(sound.kind, part.id);
            block.isMuted = sound.muted;
            block.isHeld = input.held && *input.held == SoundPartKey{sound.kind, part.id};
            lane.blocks.push_back(std::move(block));
        }
        track.lanes.push_back(std::move(lane));
    }
    return track;
}

} // namespace EditorFeature
