/*
 * Computes the rectangle a wipe still shows by shrinking one side in proportion to progress, and
 * wraps it as a painter path for Qt.
 */
#include <MediaKit/WipeMask.h>

#include <algorithm>
#include <cmath>

namespace MediaKit {

FoundationKit::Rect WipeMask::visible(FoundationKit::Rect r) const
{
    if (std::isnan(progress) || progress <= 0) return r;
    const double p = std::min(progress, 1.0);
    const double w = std::max(r.width() - p * r.width(), 0.0);
    const double h = std::max(r.height() - p * r.height(), 0.0);
    using Direction = RodeDid::Transition::Direction;
    // The kept part stays at the edge it shrinks towards. At 0.25, a 200 wide rectangle at 0 keeps
    // 0 to 150 for left and 50 to 200 for right.
    switch (direction) {
    case Direction::left: return {r.minX(), r.minY(), w, r.height()};
    case Direction::right: return {r.minX() + p * r.width(), r.minY(), w, r.height()};
    case Direction::up: return {r.minX(), r.minY(), r.width(), h};
    case Direction::down: return {r.minX(), r.minY() + p * r.height(), r.width(), h};
    }
    return r;
}

QPainterPath WipeMask::path(const QRectF& in) const
{
    const auto r = visible({in.x(), in.y(), in.width(), in.height()});
    QPainterPath path;
    path.addRect(QRectF(r.x(), r.y(), r.width(), r.height()));
    return path;
}

} // namespace MediaKit
