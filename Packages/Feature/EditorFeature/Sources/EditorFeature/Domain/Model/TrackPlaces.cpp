/*
 * Turns points on the tracks into places, cuts, scroll offsets and zoom spots, and finds the piece
 * that fills a stretch of time. Places are built from the reel's pieces, and distances to places
 * and cuts are compared in points after conversion through the time scale, so zoom and folds
 * affect what is nearest.
 */
#include "EditorFeature/Domain/Model/TrackPlaces.h"

#include <algorithm>
#include <cmath>

using FoundationKit::Point;
using FoundationKit::Rect;
using FoundationKit::Size;
using FoundationKit::Uuid;

namespace EditorFeature {

namespace {

// Minimum edges belong to the rectangle, maximum edges do not.
bool holds(const Rect& rect, Point p)
{
    return rect.minX() <= p.x && p.x < rect.maxX() && rect.minY() <= p.y && p.y < rect.maxY();
}

constexpr double afterEnd = 0.000001;
constexpr double followLead = 24;
constexpr double aimReachAbove = 18;
constexpr double aimReachSideways = 48;
constexpr double arrivalSlack = 0.001;

} // namespace

std::vector<TrackPlace> TrackPlaces::places(const ReelMap& reel)
{
    std::vector<TrackPlace> places;
    if (reel.pieces.empty()) return places;
    places.reserve(reel.pieces.size() + 1);
    // Pieces 0 to 4 and 4 to 9 give places at 0, 4 and 9.000001, the last still standing for
    // moment 9. An empty reel has no places.
    for (const ReelPiece& piece : reel.pieces) places.push_back({piece.from, piece.from});
    const double end = reel.pieces.back().to;
    places.push_back({end + afterEnd, end});
    return places;
}

std::optional<std::size_t> TrackRoom::nearest(double x, const std::vector<TrackPlace>& places,
                                              const TimeScale& scale)
{
    if (places.empty()) return std::nullopt;
    std::size_t best = 0;
    double bestDistance = std::abs(scale.x(places[0].at) - x);
    for (std::size_t i = 1; i < places.size(); ++i) {
        const double distance = std::abs(scale.x(places[i].at) - x);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

double TrackZoom::offset(double following, const TimeScale& scale)
{
    // Scrolling is cleared on a copy so that x is measured from the start of the content. An
    // unscrolled x of 100 gives 100 - 14 - 24 = 62, then held between 0 and the reach.
    TimeScale unscrolled = scale;
    unscrolled.offset = 0;
    const double o = unscrolled.x(following) - TimeScale::inset - followLead;
    return std::min(unscrolled.reach(), std::max(0.0, o));
}

std::optional<Uuid> TransitionAim::cut(Point at, Rect ground, const ReelMap& reel, const TimeScale& scale,
                                       double width)
{
    if (width <= 0) return std::nullopt;
    // Grows upwards and downwards only; the sideways limit applies to the distance from the cut
    // instead.
    const Rect grown(ground.minX(), ground.minY() - aimReachAbove, ground.maxX() - ground.minX(),
                     ground.maxY() - ground.minY() + 2 * aimReachAbove);
    if (!holds(grown, at)) return std::nullopt;
    const double x = at.x - ground.minX();
    std::optional<Uuid> best;
    double bestDistance = 0;
    for (const ReelPiece& piece : reel.pieces) {
        if (!piece.cutBefore) continue;
        const double distance = std::abs(scale.x(piece.from) - x);
        if (!best || distance < bestDistance) {
            best = piece.cutBefore;
            bestDistance = distance;
        }
    }
    if (best && bestDistance <= aimReachSideways) return best;
    return std::nullopt;
}

Point ZoomAimRule::spot(Point at, Size in, double level)
{
    if (level <= 1) return {0.5, 0.5};
    // Half the visible share of the picture. At level 2 it is 0.25, so a spot at 0.1 moves to 0.25
    // and one at 0.9 to 0.75.
    const double h = 0.5 / level;
    const double nx = in.width > 1 ? at.x / in.width : at.x;
    const double ny = in.height > 1 ? at.y / in.height : at.y;
    return {std::min(1 - h, std::max(h, nx)), std::min(1 - h, std::max(h, ny))};
}

std::optional<std::size_t> ArrivalRule::piece(const ReelMap& reel, double from, double to)
{
    for (std::size_t i = 0; i < reel.pieces.size(); ++i) {
        const ReelPiece& piece = reel.pieces[i];
        if (from - arrivalSlack <= piece.from && piece.to <= to + arrivalSlack) return i;
    }
    return std::nullopt;
}

} // namespace EditorFeature
