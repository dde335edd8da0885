#pragma once

#include <FoundationKit/Geometry.h>
#include <RodeDid/Take.h>

#include <optional>

namespace CaptureKit {

// The dotted rounded rectangle round what a take records, in the surface's own top-left-origin points.
struct OutlineShape {
    FoundationKit::Rect rect;
    double radius = 0;
    bool operator==(const OutlineShape&) const = default;
};

namespace OutlineGeometry {

// The shape round `rect` on a surface of `surface` points, or nothing when too little of it remains to be seen.
std::optional<OutlineShape> path(FoundationKit::Rect rect, RodeDid::Take::Source::Kind kind, FoundationKit::Size surface);

// The dash period nearest 8 points that fits a whole number of dots round the rounded rectangle.
double gap(FoundationKit::Rect rect, double radius);

} // namespace OutlineGeometry

} // namespace CaptureKit
