/*
 * Stateless geometry for picking a region: the same input gives the same answer, so painting and
 * hit testing agree. A drag becomes a rectangle in dragged, and buttonPlaces asks confirmable
 * before it gives any places.
 */
#include "RegionRules.h"

#include <algorithm>
#include <cmath>

namespace CaptureKit::RegionRules {

using FoundationKit::Point;
using FoundationKit::Rect;

// With ample bounds, a drag from (10.4, 20.2) to (113.1, 90.7) grows to 10..114 by 20..91, or 104
// × 71, and is cut to 104 × 70. The cut comes off the right and bottom, so the top-left corner
// stays put.
Rect dragged(Point anchor, Point point, Rect bounds)
{
    double minX = std::max(std::min(point.x, anchor.x), bounds.minX());
    double minY = std::max(std::min(point.y, anchor.y), bounds.minY());
    double maxX = std::min(std::max(point.x, anchor.x), bounds.maxX());
    double maxY = std::min(std::max(point.y, anchor.y), bounds.maxY());
    // Both ends lie beyond the same edge: the result is an empty rectangle at the point of the
    // bounds nearest the anchor.
    if (maxX < minX || maxY < minY) return Rect(std::clamp(anchor.x, bounds.minX(), bounds.maxX()),
                                                std::clamp(anchor.y, bounds.minY(), bounds.maxY()), 0, 0);
    double x = std::floor(minX);
    double y = std::floor(minY);
    double width = std::ceil(maxX) - x;
    double height = std::ceil(maxY) - y;
    return Rect(x, y, 2 * std::floor(width / 2), 2 * std::floor(height / 2));
}

bool confirmable(const Rect& selection)
{
    return selection.width() >= minimumSide && selection.height() >= minimumSide;
}

std::optional<Buttons> buttonPlaces(const Rect& bounds, const Rect& selection)
{
    if (!confirmable(selection)) return std::nullopt;
    constexpr double height = 32, useWidth = 168, cancelWidth = 92, gap = 8, pairWidth = 268, margin = 10;
    double y = selection.maxY() + 38;
    // With bounds ending at 1080 and a selection ending at 1010, buttons at 1048 would end at
    // 1080, past the limit of 1070, so they move up to 964.
    if (y + height > bounds.maxY() - margin) y = selection.maxY() - height - 14;
    double x = selection.midX() - pairWidth / 2;
    x = std::max(x, bounds.minX() + margin);
    x = std::min(x, bounds.maxX() - pairWidth - margin);
    return Buttons{Rect(x, y, useWidth, height), Rect(x + useWidth + gap, y, cancelWidth, height)};
}

QString sizeText(const Rect& selection)
{
    return QString::number(static_cast<long long>(selection.width())) + QStringLiteral(" × ")
        + QString::number(static_cast<long long>(selection.height()));
}

Point labelOrigin(const Rect& bounds, const Rect& selection, double textHeight)
{
    if (selection.maxY() + 10 + textHeight < bounds.maxY()) return {selection.minX(), selection.maxY() + 10};
    return {selection.minX(), selection.minY() - 10 - textHeight};
}

bool contains(const Rect& rect, Point point)
{
    return point.x >= rect.minX() && point.x < rect.maxX() && point.y >= rect.minY() && point.y < rect.maxY();
}

} // namespace CaptureKit::RegionRules
