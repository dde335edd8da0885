/*
 * Decides whether only the straight middle of a rounded box is in view and, if so, paints it as
 * plain rectangles of device pixels. of() and strokeInside() may both decline, which leaves the
 * drawing to the caller's own way.
 */
#include "EditorFeature/UI/TrackViews/TrackStraightBand.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace EditorFeature {

namespace {

bool trackBandWhole(double value)
{
    return std::isfinite(value) && value == std::floor(value);
}

} // namespace

std::optional<TrackStraightBand> TrackStraightBand::of(const QPainter& painter, const QRectF& rect, double radius,
                                                       const QRectF& exposed)
{
    const QTransform& device = painter.deviceTransform();
    const double scale = device.m11();
    // Transform types are ordered by complexity, so this rules out rotation, shear and
    // perspective; the other tests rule out flips and uneven scales.
    if (device.type() > QTransform::TxScale || device.m22() != scale || scale <= 0 || rect.isEmpty()
        || exposed.isEmpty())
        return std::nullopt;
    // The rounded ends and their antialiasing stay a pixel clear of what is repainted.
    const double end = std::max(radius, 0.0) + 2 / scale;
    // With a radius of 6 at scale 2 the margin is 7 points on either side.
    if (!(rect.left() + end < exposed.left() && rect.right() - end > exposed.right())) return std::nullopt;
    const QRectF mapped = device.mapRect(rect);
    if (!trackBandWhole(mapped.top()) || !trackBandWhole(mapped.bottom())) return std::nullopt;
    const QRectF shown = device.mapRect(exposed);
    // The extra pixel still stays off the rounded end, since the margin above includes two device
    // pixels.
    const int left = int(std::floor(shown.left())) - 1;
    const int right = int(std::ceil(shown.right())) + 1;
    const int top = int(mapped.top());
    const int bottom = int(mapped.bottom());
    if (bottom <= top) return std::nullopt;
    // right and bottom are exclusive edges here, while QRect takes the last pixel inside.
    return TrackStraightBand(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), scale);
}

// Drawn in device pixels, so no rounding of the painter's points comes between.
void TrackStraightBand::fillDevice(QPainter& painter, const QRect& part, const QColor& color) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform back = painter.deviceTransform().inverted();
    painter.fillRect(back.mapRect(QRectF(part)), color);
    painter.restore();
}

void TrackStraightBand::fill(QPainter& painter, const QColor& color) const
{
    fillDevice(painter, device_, color);
}

bool TrackStraightBand::strokeInside(QPainter& painter, const QColor& color, double width) const
{
    const double pixels = width * scale_;
    // A width of 1 at scale 1.5 is refused. Lines that would overlap are refused too, as a
    // translucent colour would be laid on twice.
    if (!trackBandWhole(pixels) || pixels <= 0 || 2 * pixels > device_.height()) return false;
    const int line = int(pixels);
    fillDevice(painter, QRect(device_.left(), device_.top(), device_.width(), line), color);
    // bottom() is the last row inside: for rows 10 to 29 and a line of 2 this starts at 28.
    fillDevice(painter, QRect(device_.left(), device_.bottom() + 1 - line, device_.width(), line), color);
    return true;
}

} // namespace EditorFeature
