/*
 * Builds the tracks' shared geometry from one input. The folds go into `plain`, `drawn` starts as
 * its copy and takes the rooms and the arrival, and the rows give the heights. `lanes` later
 * derives the drop lanes from the finished frame.
 */
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <MappingKit/Mapping.h>

#include <utility>

namespace EditorFeature {

static_assert(MappingKit::Mapping<TrackFrameMapper>);

namespace {

// The visitor has no catch-all, so a new kind of row does not compile until it is given a lane
// here. Clips share the sound lane.
TrackLanes::Lane laneOf(const TrackRow& row)
{
    using Lane = TrackLanes::Lane;
    struct Visitor {
        Lane operator()(const TrackRow::Ruler&) const { return Lane::ruler; }
        Lane operator()(const TrackRow::Screen&) const { return Lane::screen; }
        Lane operator()(const TrackRow::Zoom&) const { return Lane::zoom; }
        Lane operator()(const TrackRow::Sound&) const { return Lane::sound; }
        Lane operator()(const TrackRow::Clip&) const { return Lane::sound; }
        Lane operator()(const TrackRow::Angle&) const { return Lane::angle; }
        Lane operator()(const TrackRow::AddAngle&) const { return Lane::angleBand; }
    };
    return std::visit(Visitor{}, row.value);
}

} // namespace

std::vector<RodeDid::ClosedRange> TrackFrameMapper::folds(const ReelMap& reel, const std::optional<OpenedCut>& opened)
{
    std::vector<RodeDid::ClosedRange> out;
    const std::optional<FoundationKit::Uuid> openedCut = opened ? std::optional(opened->cut) : std::nullopt;
    // Starts at the second piece, so fewer than two pieces give no folds. Pieces 0 to 4 and 6 to
    // 10 give the fold 4 to 6.
    for (std::size_t i = 1; i < reel.pieces.size(); ++i) {
        const ReelPiece& earlier = reel.pieces[i - 1];
        const ReelPiece& later = reel.pieces[i];
        // Two absent cuts count as equal: a gap without a cut folds only while some cut is open.
        if (later.from > earlier.to && later.cutBefore != openedCut) out.push_back({earlier.to, later.from});
    }
    return out;
}

TrackFrame TrackFrameMapper::map(const TrackFrameInput& input) const
{
    TrackFrame frame;
    // While a cut is held open, its own offset and pace replace the usual ones.
    frame.plain = TimeScale(input.duration, input.width, input.magnified,
                            input.opened ? input.opened->offset : input.offset, folds(input.reel, input.opened),
                            input.opened ? std::optional(input.opened->pace) : std::nullopt);

    // A copy, so the rooms and the arrival below never reach `plain`, on which drop places are
    // measured.
    frame.drawn = frame.plain;
    double taken = 0;
    for (const double room : input.rooms) {
        // Rooms of 10, -3 and 5 take 15 points.
        if (room > 0) taken += room;
    }
    frame.drawn.taken = taken;
    // At a spread of 1 the stretch is fully open and needs no squeezing; an empty or reversed one
    // is skipped. This comes after `taken` is set, because `opening` works from the scale that
    // already holds the rooms.
    if (input.arrival && input.spread != 1 && input.arrival->from < input.arrival->to) {
        frame.drawn = frame.drawn.opening({input.arrival->from, input.arrival->to}, input.arrival->width,
                                          input.spread);
    }

    frame.rows = TrackRow::rows(input.angleFiles, input.bandStands, input.soundKinds, input.lanes);
    // Both heights are taken from the rows, which must be built first.
    frame.height = TrackRow::height(frame.rows);
    frame.needed = TrackRow::needed(frame.rows, input.bandIsHeld);

    frame.places = TrackPlaces::places(input.reel);
    frame.reel = input.reel;
    frame.duration = input.duration;
    frame.fps = input.fps;
    frame.width = input.width;
    frame.bandIsHeld = input.bandIsHeld;
    frame.selection = input.selection;
    frame.isParting = input.isParting;
    frame.isOpened = input.opened.has_value();
    return frame;
}

TrackLanes TrackFrame::lanes() const
{
    std::vector<std::pair<TrackLanes::Lane, double>> bands;
    bands.reserve(rows.size());
    // One band per row, in row order, even where neighbours share a lane.
    for (const TrackRow& row : rows) bands.emplace_back(laneOf(row), row.height());
    std::vector<double> xs;
    xs.reserve(places.size());
    // Measured on `plain`, so opening a room does not shift the places themselves.
    for (const TrackPlace& place : places) xs.push_back(plain.x(place.at));
    return TrackLanes(bands, std::move(xs), width);
}

} // namespace EditorFeature
