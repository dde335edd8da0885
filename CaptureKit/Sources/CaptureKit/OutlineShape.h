#pragma once

#include <FoundationKit/Geometry.h>
#include <RodeDid/Take.h>

#include <QPointF>
#include <QRect>

#include <array>
#include <optional>
#include <vector>

class QColor;
class QPainter;
class QRegion;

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

// The centres of the dots, one every dash period along the rounded rectangle, clockwise from the left end of
// its top side; the last one lies one period before the first.
std::vector<QPointF> dots(const OutlineShape& shape);

// Draws the dots as round discs `diameter` wide; only those that may touch `within` when it is given.
void drawDots(QPainter& painter, const std::vector<QPointF>& centres, const QColor& color, double diameter,
              const QRect& within = {});

// Four rectangles along the sides and round the corners that together hold every pixel the dots touch.
std::array<QRect, 4> bands(const OutlineShape& shape);

// The pixels of a surface of `surface` points that the halo's dots (5 wide) cover with alpha of at least one
// half: where a window showing them must be seen.
QRegion halo(const OutlineShape& shape, FoundationKit::Size surface);

} // namespace OutlineGeometry

} // namespace CaptureKit
