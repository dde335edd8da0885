/*
 * Maps a frame to its ruler ticks and gap shading, both on the `drawn` scale, so they line up with
 * the tracks.
 */
#include "EditorFeature/UI/TrackViews/TrackMarksViewModelMapper.h"

#include <MappingKit/Mapping.h>

#include <algorithm>

namespace EditorFeature {

static_assert(MappingKit::Mapping<TrackMarksViewModelMapper>);

namespace {

constexpr double rulerHeight = 24;
constexpr double narrowest = 0.5;

} // namespace

TrackMarksViewModel TrackMarksViewModelMapper::map(const std::optional<TrackFrame>& frame) const
{
    if (!frame) return TrackMarksViewModel::empty();
    return {ruler.map(RulerInput{frame->reel, frame->drawn}), gaps(*frame)};
}

std::vector<FoundationKit::Rect> TrackMarksViewModelMapper::gaps(const TrackFrame& frame)
{
    const TimeScale& scale = frame.drawn;
    const double duration = std::max(0.0, frame.duration);
    std::vector<FoundationKit::Rect> out;
    const auto add = [&](double a, double b) {
        const double x0 = scale.x(std::clamp(a, 0.0, duration));
        // A reversed stretch becomes one of no width, which the test below drops.
        const double x1 = scale.x(std::clamp(std::max(a, b), 0.0, duration));
        if (x1 - x0 > narrowest) out.push_back({x0, rulerHeight, x1 - x0, frame.height - rulerHeight});
    };
    // Walks from the end of one piece to the start of the next: pieces 2 to 4 and 6 to 9 in 10
    // seconds leave 0 to 2, 4 to 6 and 9 to 10.
    double from = 0;
    for (const ReelPiece& piece : frame.reel.pieces) {
        add(from, piece.from);
        from = piece.to;
    }
    add(from, frame.duration);
    return out;
}

} // namespace EditorFeature
