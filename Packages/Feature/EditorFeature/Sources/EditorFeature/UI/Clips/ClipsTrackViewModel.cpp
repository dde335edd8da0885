/*
 * Turns the clips, the track frame and the waveforms into lanes of ready-to-draw blocks, with one
 * name cell per lane. The public map walks the lanes and hands each clip to the private block,
 * which moves between three scales: source time, time in the edited video, and points on the
 * tracks. The reel converts between the two times, the frame's scale between source time and
 * points. The two lookups by id serve readers of the finished model.
 */
#include "EditorFeature/UI/Clips/ClipsTrackViewModel.h"

#include <MappingKit/Mapping.h>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

static_assert(MappingKit::Mapping<ClipsTrackViewModelMapper>);

const ClipBlockViewModel* ClipLaneViewModel::block(const FoundationKit::Uuid& id) const
{
    // The pointer leads into the vector itself, so it holds only until the blocks are changed or
    // destroyed.
    const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const ClipBlockViewModel& b) { return b.id == id; });
    return found == blocks.end() ? nullptr : &*found;
}

const ClipLaneViewModel* ClipsTrackViewModel::lane(const FoundationKit::Uuid& id) const
{
    const auto found = std::find_if(lanes.begin(), lanes.end(), [&](const ClipLaneViewModel& l) { return l.lane == id; });
    return found == lanes.end() ? nullptr : &*found;
}

double ClipsTrackViewModelMapper::lineY(double volume)
{
    // The negated test also sends zero and negative volumes to the bottom; infinity lands there
    // too, not at full volume.
    if (!std::isfinite(volume) || !(volume > 0)) return 22;
    // Volume 0.5 gives 4 + 18 * 0.5 = 13; anything above 1 stays at 4.
    return 4 + 18 * (1 - std::min(volume, 1.0));
}

ClipsTrackViewModel ClipsTrackViewModelMapper::map(const ClipsTrackInput& input) const
{
    ClipsTrackViewModel track;
    if (input.part.lanes.empty()) return track;
    track.lanes.reserve(input.part.lanes.size());
    track.names.reserve(input.part.lanes.size());
    for (const ClipLanePart& lanePart : input.part.lanes) {
        ClipLaneViewModel lane;
        lane.lane = lanePart.lane;
        // The clips' order is kept within a lane, and a clip whose lane is not among the lanes
        // gets no block.
        for (const ClipPart& clip : input.part.clips)
            if (clip.lane == lanePart.lane) lane.blocks.push_back(block(clip, input));
        track.lanes.push_back(std::move(lane));
        const bool muted = lanePart.isMuted;
        // Pushed in step with the lanes, so a lane and its name cell share an index.
        track.names.push_back({lanePart.lane, "music.note", lanePart.title, muted,
                               muted ? "speaker.slash.fill" : "speaker.wave.2.fill", muted, lanePart.muteHelp,
                               lanePart.help});
    }
    return track;
}

// The block lies from the clip's start, moved forward into a kept piece, over what of it the edited video
// plays; its bars read the file only where the tracks show a kept stretch.
ClipBlockViewModel ClipsTrackViewModelMapper::block(const ClipPart& clip, const ClipsTrackInput& input) const
{
    const TimeScale& scale = input.frame.drawn;
    const ReelMap& reel = input.part.reel;
    const double pps = scale.pointsPerSecond();
    const double u = reel.output(clip.start);
    // The edited video's length. A last piece placed at 6 that runs from 10 to 14 ends it at 10;
    // back() must not be reached without pieces.
    const double end = reel.pieces.empty() ? 0 : reel.pieces.back().at + (reel.pieces.back().to - reel.pieces.back().from);
    // With the clip at 8, an end of 10 and 5 seconds heard, 2 are shown; a clip starting past the
    // end shows 0.
    const double shown = std::min(std::max(end - u, 0.0), clip.heard);
    // A level that is no finite number is silence everywhere it is drawn.
    const double volume = std::isfinite(clip.volume) ? clip.volume : 0;

    ClipBlockViewModel block;
    block.id = clip.id;
    block.x = scale.x(reel.kept(clip.start));
    // The right edge is taken back to source time before it is scaled, because the tracks are laid
    // out in source time.
    block.width = std::max(minWidth, scale.x(reel.source(u + shown)) - block.x);
    block.near = std::max(0.0, -block.x);
    // In a view 500 wide, a block at 400 that is 200 wide has far at 100. One that starts beyond
    // the right edge gets a negative far.
    block.far = std::min(scale.width() - block.x, block.width);

    const auto waveform = input.waveforms.find(clip.id);
    WaveBarsInput bars;
    bars.peaks = waveform == input.waveforms.end() ? nullptr : &waveform->second;
    bars.width = block.width;
    bars.near = block.near;
    bars.far = block.far;
    // The share of the file one bar covers: its pitch in seconds over the duration, with a floor
    // that keeps a zero duration from dividing.
    bars.bar = WaveBarsMapper::pitch / pps / std::max(0.001, clip.duration);
    bars.volume = volume;
    bars.over = 1;
    if (bars.peaks && clip.duration > 0) {
        // Scale and reel are captured by reference into the input, so this function must not
        // outlive the call.
        bars.reading = [&scale, &reel, x = block.x, u, shown, skipped = clip.skipped,
                        duration = clip.duration](double h) -> std::optional<double> {
            const double t = scale.time(x + h);
            if (!reel.index(t)) return std::nullopt;
            const double o = reel.output(t) - u;
            // The end is exclusive. At 3 seconds into the clip, with 2 skipped in a 10 second
            // file, the reading is (3 + 2) / 10 = 0.5.
            if (!(o >= 0 && o < shown)) return std::nullopt;
            return (o + skipped) / duration;
        };
    }
    block.bars = waveBars.map(bars);
    block.lineY = lineY(clip.volume);
    block.levelText = clip.levelText;
    block.isPicked = input.frame.selection && *input.frame.selection == EditorSelection::clip(clip.id);
    block.isMuted = clip.muted;
    block.isHeld = input.held && *input.held == clip.id;
    block.help = clip.blockHelp;
    return block;
}

} // namespace EditorFeature
