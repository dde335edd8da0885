/*
 * Stacks lanes into bands from the top down, each starting where the one before ends, and answers
 * height queries against that stack. Both queries rely on the bands staying in that order.
 */
#include "EditorFeature/Domain/Model/TrackLanes.h"

#include <algorithm>

namespace EditorFeature {

namespace {

constexpr double laneMargin = 8;

} // namespace

TrackLanes::TrackLanes(const std::vector<std::pair<Lane, double>>& lanes, std::vector<double> places, double width)
    : places(std::move(places)), width(width)
{
    double top = 0;
    bands.reserve(lanes.size());
    for (const auto& [lane, height] : lanes) {
        bands.push_back({lane, top, height});
        top += height;
    }
}

std::optional<TrackLanes::Lane> TrackLanes::lane(double y) const
{
    if (bands.empty()) return std::nullopt;
    if (y < bands.front().top - laneMargin) return std::nullopt;
    if (y > bands.back().top + bands.back().height + laneMargin) return std::nullopt;
    // The first band whose bottom lies below y wins, so a shared edge belongs to the lower band.
    // With heights 24 and 48, y = 24 gives the second, y = -5 the first, and y = 75 falls through
    // to the last.
    for (const Band& band : bands)
        if (band.top + band.height > y) return band.lane;
    return bands.back().lane;
}

std::optional<RodeDid::ClosedRange> TrackLanes::angleSpan() const
{
    const auto isAngle = [](const Band& band) { return band.lane == Lane::angle || band.lane == Lane::angleBand; };
    const auto first = std::find_if(bands.begin(), bands.end(), isAngle);
    if (first == bands.end()) return std::nullopt;
    const auto last = std::find_if(bands.rbegin(), bands.rend(), isAngle);
    return RodeDid::ClosedRange{first->top, last->top + last->height};
}

} // namespace EditorFeature
