#pragma once

#include <FoundationKit/Geometry.h>

#include <QString>

#include <optional>

namespace CaptureKit::RegionRules {

// The smallest region that can be confirmed, in points on each side.
inline constexpr double minimumSide = 48;

struct Buttons {
    FoundationKit::Rect use;
    FoundationKit::Rect cancel;
    bool operator==(const Buttons&) const = default;
};

// The rectangle a drag from `anchor` to `point` selects: clipped to `bounds`, grown to whole points, then cut to
// an even width and height (video encoders want even sides).
FoundationKit::Rect dragged(FoundationKit::Point anchor, FoundationKit::Point point, FoundationKit::Rect bounds);

// Whether a selection is large enough to be confirmed.
bool confirmable(const FoundationKit::Rect& selection);

// Where the two buttons go for `selection` within `bounds`: below it, or inside it near the bottom edge, and at
// least 10 points inside the sides. None when the selection cannot be confirmed.
std::optional<Buttons> buttonPlaces(const FoundationKit::Rect& bounds, const FoundationKit::Rect& selection);

// The size label, such as "302 × 200".
QString sizeText(const FoundationKit::Rect& selection);

// The label's top-left corner: 10 below the selection, or 10 above it when it would reach the bottom edge.
FoundationKit::Point labelOrigin(const FoundationKit::Rect& bounds, const FoundationKit::Rect& selection, double textHeight);

// Whether `rect` contains `point`, its far edges excluded.
bool contains(const FoundationKit::Rect& rect, FoundationKit::Point point);

} // namespace CaptureKit::RegionRules
