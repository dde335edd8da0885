#pragma once

#include "EditorFeature/Domain/Model/ReelMap.h"
#include "EditorFeature/Domain/Model/TimeScale.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace EditorFeature {

// A boundary between pieces where something can be put in.
struct TrackPlace {
    // Where the place is drawn and measured.
    double at = 0;
    // The boundary it stands for.
    double moment = 0;

    bool operator==(const TrackPlace&) const = default;
};

struct TrackPlaces {
    TrackPlaces() = delete;
    // One place at each piece's start, and one just past the last piece's end so that it sorts after it.
    static std::vector<TrackPlace> places(const ReelMap& reel);
};

struct TrackRoom {
    TrackRoom() = delete;
    // Among equally near places the earliest.
    static std::optional<std::size_t> nearest(double x, const std::vector<TrackPlace>& places,
                                              const TimeScale& scale);
};

struct TrackZoom {
    TrackZoom() = delete;
    // Puts the time 24 points right of the inset, within the scroll range.
    static double offset(double following, const TimeScale& scale);
};

struct TransitionAim {
    TransitionAim() = delete;
    // The cut a carried transition lands on: the nearest within 48 points of the point, measured from the
    // ground's left edge, while the point is within 18 points above or below the ground.
    static std::optional<FoundationKit::Uuid> cut(FoundationKit::Point at, FoundationKit::Rect ground,
                                                  const ReelMap& reel, const TimeScale& scale, double width);
};

struct ZoomAimRule {
    ZoomAimRule() = delete;
    // Normalised to 0...1, kept far enough from the edges that the zoomed picture stays filled.
    static FoundationKit::Point spot(FoundationKit::Point at, FoundationKit::Size in, double level);
};

struct ArrivalRule {
    ArrivalRule() = delete;
    // The first piece within from...to, with a millisecond of slack at each end.
    static std::optional<std::size_t> piece(const ReelMap& reel, double from, double to);
};

} // namespace EditorFeature
