/*
 * Lays each angle lane out as a row of rectangles on the frame's drawn scale. For each lane the
 * stills are cut and placed first, then put in one list that its reaches and shown pieces all
 * carry, so a row costs one pass over the strip however many stretches it has. Rows keep the order
 * of the lanes, and a lane without a strip still gets its row, only without stills.
 */
#include "EditorFeature/UI/Angles/AngleTrackViewModel.h"

#include "EditorFeature/EditorStrings.h"

#include <MappingKit/Mapping.h>

#include <algorithm>

namespace EditorFeature {

static_assert(MappingKit::Mapping<AngleTrackViewModelMapper>);

using Mapper = AngleTrackViewModelMapper;

namespace {

// The least width is added on the right, so the start stays at its true x. A stretch from x 100 to
// 100.5 comes out as 100 to 102, and one folded to nothing is still 2 wide.
FoundationKit::Rect angleTrackStretchRect(const TimeScale& scale, double start, double end)
{
    const double x0 = scale.x(start);
    return {x0, Mapper::rowTop, std::max(Mapper::leastStretch, scale.x(end) - x0), Mapper::tall};
}

std::optional<AngleHintViewModel> angleTrackHint(const AngleHint& hint, const TimeScale& scale)
{
    // A reach that begins left of the row's edge keeps its hint in view: x -30 is raised to 0 and
    // the label stands at 8, while x 50 puts it at 58.
    if (const auto* howTo = std::get_if<AngleHint::HowTo>(&hint.value))
        return AngleHintViewModel{howTo->text, std::max(0.0, scale.x(howTo->reachStart)) + 8, 12, false};
    if (const auto* warning = std::get_if<AngleHint::NoOverlap>(&hint.value))
        return AngleHintViewModel{warning->text, 16, 16, true};
    return std::nullopt;
}

} // namespace

AngleTracksViewModel AngleTrackViewModelMapper::map(const AngleTracksInput& input) const
{
    // Being an lvalue of the same type as the map's values, this lets the choice below bind by
    // reference, so no strip is copied.
    static const std::vector<StillViewModel> noStrip;
    const TimeScale& scale = input.frame.drawn;
    AngleTracksViewModel model;
    model.tracks.reserve(input.part.lanes.size());
    for (const AngleLanePart& lane : input.part.lanes) {
        const auto strip = input.strips.find(lane.file);
        // Worked out once; every stretch of the lane shares them.
        const AngleStillsViewModel laneStills(
            stills(lane, strip == input.strips.end() ? noStrip : strip->second, input.frame, tall));
        AngleTrackViewModel track;
        track.file = lane.file;
        track.isHidden = lane.isHidden;
        track.reaches.reserve(lane.reaches.size());
        for (const RodeDid::ClosedRange& reach : lane.reaches)
            track.reaches.push_back({angleTrackStretchRect(scale, reach.lower, reach.upper), laneStills});
        track.shown.reserve(lane.pieces.size());
        track.pieces.reserve(lane.pieces.size());
        // Both lists are filled in step, so the same index in `shown` and `pieces` means the same
        // piece.
        for (const AnglePiecePart& piece : lane.pieces) {
            track.shown.push_back({angleTrackStretchRect(scale, piece.start, piece.end), laneStills});
            const double x = scale.x(piece.start);
            const bool isPicked = input.frame.selection == EditorSelection::angle(piece.id);
            // The hit box has a larger least width than the stretch drawn for it: a piece 1 point
            // wide is drawn 2 wide but can be grabbed over 6.
            track.pieces.push_back({piece.id, x, std::max(leastPiece, scale.x(piece.end) - x), isPicked, lane.pieceHelp});
        }
        track.hint = angleTrackHint(lane.hint, scale);
        model.tracks.push_back(std::move(track));
    }
    // One note for all the tracks, set even when there are no lanes yet.
    if (const auto& work = input.anglingHere)
        model.addingNote = EditorStrings::Angles::adding(work->name, work->importing, work->percent);
    return model;
}

// Each still of the angle's own time is cut to the spans that play it, and left out when it falls off the
// visible width, inside a fold, or is too thin to see.
std::vector<AngleStillViewModel> AngleTrackViewModelMapper::stills(const AngleLanePart& lane,
                                                                   const std::vector<StillViewModel>& strip,
                                                                   const TrackFrame& frame, double tall)
{
    std::vector<AngleStillViewModel> out;
    if (lane.spans.empty()) return out;
    const TimeScale& scale = frame.drawn;
    const double width = scale.width();
    // A still played by several spans is put out once for each of them, so the list runs span by
    // span and not by the strip's order.
    for (const AngleSpan& span : lane.spans) {
        const double played = span.end - span.start;
        for (const StillViewModel& still : strip) {
            // Both times here are the angle's own. The comparison is strict, so a still that only
            // touches the span's edge is left out.
            if (!(still.from < span.from + played && span.from < still.to)) continue;
            // Moves the overlap from the angle's time to the recording's. With a span from 10 to
            // 14 that plays the angle from 3, a still over 2 to 5 lands on 10 to 12, and one over
            // 5 to 8 lands on 12 to 14, cut at the span's end.
            const double t0 = still.from <= span.from ? span.start : span.start + (still.from - span.from);
            const double t1 = std::min(span.end, span.start + (still.to - span.from));
            const double x0 = scale.x(t0);
            const double x1 = scale.x(t1);
            // Asked as a negated whole so that an x that is not a number also fails and is
            // skipped.
            if (!(x1 > 0 && x0 < width && x1 - x0 > thinnestStill)) continue;
            const auto& image = still.picture.image;
            // A height of 0 would divide by zero in the aspect below.
            if (!image || image->height() < 1) continue;
            const double aspect = double(image->width()) / double(image->height());
            // Takes the smallest size that covers the slot at the picture's aspect. At aspect 2, a
            // slot 20 wide gets a picture 68 by 34, hanging 24 over each side; a slot 100 wide
            // gets 100 by 50, hanging 8 over the top and bottom.
            const double w = std::max(x1 - x0, tall * aspect);
            const double h = w / aspect;
            out.push_back({{x0, rowTop, x1 - x0, tall},
                           {(x0 + x1) / 2 - w / 2, rowTop + tall / 2 - h / 2, w, h},
                           still.picture});
        }
    }
    return out;
}

} // namespace EditorFeature
