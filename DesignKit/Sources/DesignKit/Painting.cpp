/*
 * Builds rounded paths and fills, strokes or clips with them. The capsule functions pass half the
 * shorter side as the radius to their rounded counterparts, and the focus ring is two inside
 * strokes, so nearly all geometry comes down to roundedPath() and strokeRoundedInside().
 */
#include "DesignKit/Painting.h"

#include "DesignKit/AppColor.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace DesignKit {

QPainterPath roundedPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    // A radius of 20 in a 30 by 16 rectangle becomes 8. The sides must not be negative, as
    // std::clamp needs an upper bound no lower than 0.
    double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath roundedPath(const QRectF& rect, AppRadius radius) { return roundedPath(rect, rawValue(radius)); }

QPainterPath capsulePath(const QRectF& rect)
{
    return roundedPath(rect, std::min(rect.width(), rect.height()) / 2);
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    // Saving and restoring keeps the antialiasing hint from leaking into the caller's later
    // drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPath(rect, radius), color);
    painter.restore();
}

void strokeRoundedInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    double half = width / 2;
    // A pen is centred on its path, so the path moves in by half the width and its radius shrinks
    // alike: width 2 and radius 8 give an inset of 1 and radius 7, and the line's outer edge still
    // has radius 8.
    painter.drawPath(roundedPath(rect.adjusted(half, half, -half, -half), std::max(radius - half, 0.0)));
    painter.restore();
}

void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& color)
{
    fillRounded(painter, rect, std::min(rect.width(), rect.height()) / 2, color);
}

void strokeCapsuleInside(QPainter& painter, const QRectF& rect, const QColor& color, double width)
{
    strokeRoundedInside(painter, rect, std::min(rect.width(), rect.height()) / 2, color, width);
}

void drawFocusRing(QPainter& painter, const QRectF& rect, double radius)
{
    constexpr double ring = 2;
    strokeRoundedInside(painter, rect, radius, AppColor::ink(), ring);
    // Starts where the ink ring ends, covering 2 to 3.5 inside the edge.
    strokeRoundedInside(painter, rect.adjusted(ring, ring, -ring, -ring), std::max(radius - ring, 0.0), AppColor::canvas(),
                        1.5);
}

void drawFocusCapsule(QPainter& painter, const QRectF& rect)
{
    drawFocusRing(painter, rect, std::min(rect.width(), rect.height()) / 2);
}

void clipRounded(QPainter& painter, const QRectF& rect, AppRadius radius)
{
    // Nothing is restored here: the hint and the clip last until the caller restores the painter.
    // The clip can only narrow one already set.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(roundedPath(rect, radius), Qt::IntersectClip);
}

} // namespace DesignKit
