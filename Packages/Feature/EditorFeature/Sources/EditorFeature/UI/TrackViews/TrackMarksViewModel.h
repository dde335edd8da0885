#pragma once

#include <FoundationKit/Geometry.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// One tick of the ruler, in the ruler row's points.
struct RulerMarkViewModel {
    FoundationKit::Rect rect;
    // The time of a major tick that has room for it.
    std::optional<std::string> label;
    // The label's leading edge, vertically centred on it.
    FoundationKit::Point labelAt;

    bool operator==(const RulerMarkViewModel&) const = default;
    STOREKIT_FIELDS(rect, label, labelAt)
};

// The ruler's ticks and the shading of left-out time (in the tracks area's points) of one frame.
struct TrackMarksViewModel {
    std::vector<RulerMarkViewModel> ruler;
    std::vector<FoundationKit::Rect> gaps;

    static TrackMarksViewModel empty() { return {}; }

    bool operator==(const TrackMarksViewModel&) const = default;
    STOREKIT_FIELDS(ruler, gaps)
};

} // namespace EditorFeature
