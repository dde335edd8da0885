#pragma once

#include <RodeDid/ClosedRange.h>

#include <optional>
#include <utility>
#include <vector>

namespace EditorFeature {

// The lanes of the tracks as something carried over them sees them.
struct TrackLanes {
    enum class Lane { ruler, screen, zoom, sound, angle, angleBand };

    struct Band {
        Lane lane = Lane::ruler;
        // Points from the top of the tracks.
        double top = 0;
        double height = 0;
        bool operator==(const Band&) const = default;
    };

    // From top to bottom.
    std::vector<Band> bands;
    // X positions of the put-in places, in order.
    std::vector<double> places;
    double width = 0;

    TrackLanes() = default;
    // Lanes with their heights from top to bottom.
    TrackLanes(const std::vector<std::pair<Lane, double>>& lanes, std::vector<double> places, double width);

    // With a margin of 8 points above the first band and below the last.
    std::optional<Lane> lane(double y) const;
    // From the first angle or angle band to the last.
    std::optional<RodeDid::ClosedRange> angleSpan() const;

    bool operator==(const TrackLanes&) const = default;
};

} // namespace EditorFeature
