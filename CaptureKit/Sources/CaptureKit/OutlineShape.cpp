#include "CaptureKit/OutlineShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace CaptureKit::OutlineGeometry {

namespace {

using FoundationKit::Rect;

Rect standardized(const Rect& r) { return Rect(r.minX(), r.minY(), std::abs(r.width()), std::abs(r.height())); }

// Nothing when the rectangles do not overlap; touching edges give an empty rectangle.
std::optional<Rect> intersection(const Rect& a, const Rect& b)
{
    double left = std::max(a.minX(), b.minX());
    double top = std::max(a.minY(), b.minY());
    double right = std::min(a.maxX(), b.maxX());
    double bottom = std::min(a.maxY(), b.maxY());
    if (right < left || bottom < top) return std::nullopt;
    return Rect(left, top, right - left, bottom - top);
}

} // namespace

std::optional<OutlineShape> path(Rect rect, RodeDid::Take::Source::Kind kind, FoundationKit::Size surface)
{
    using Kind = RodeDid::Take::Source::Kind;
    double inset = 0;
    double limit = 0;
    switch (kind) {
    case Kind::display: inset = 5; limit = 11; break;
    case Kind::window: inset = -3; limit = 13; break;
    case Kind::region: inset = -3; limit = 4; break;
    case Kind::camera: return std::nullopt;
    }
    Rect r = standardized(rect);
    // An inset that eats the whole rectangle leaves nothing, as a null rectangle would.
    if (r.width() - 2 * inset < 0 || r.height() - 2 * inset < 0) return std::nullopt;
    Rect inner(r.x() + inset, r.y() + inset, r.width() - 2 * inset, r.height() - 2 * inset);
    Rect bounds(3, 3, surface.width - 6, surface.height - 6);
    if (bounds.width() < 0 || bounds.height() < 0) return std::nullopt;
    auto clipped = intersection(inner, bounds);
    if (!clipped || clipped->width() < 16 || clipped->height() < 16) return std::nullopt;
    double radius = std::min({clipped->width() / 2, limit, clipped->height() / 2});
    return OutlineShape{*clipped, radius};
}

double gap(Rect rect, double radius)
{
    double length = 2 * (std::abs(rect.width()) + std::abs(rect.height())) - 8 * radius + 2 * std::numbers::pi * radius;
    double count = std::max(1.0, std::round(length / 8));
    return length / count;
}

} // namespace CaptureKit::OutlineGeometry
