#include "DesignKit/KeptShapes.h"

#include "DesignKit/Painting.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>

namespace DesignKit {

namespace {

enum class Shape { fill, line };

struct Kept {
    Shape shape;
    QSizeF size;
    double radius;
    QRgb color;
    double scale;
    QPointF within;
    QImage picture;
};

void drawShape(QPainter& painter, Shape shape, const QRectF& rect, double radius, const QColor& color)
{
    if (shape == Shape::fill) fillRounded(painter, rect, radius, color);
    else strokeRoundedInside(painter, rect, radius, color);
}

void drawKept(QPainter& painter, Shape shape, const QRectF& rect, double radius, const QColor& color, double largest)
{
    const QTransform& device = painter.deviceTransform();
    const double scale = device.m11();
    // Fading a kept picture would round twice; a large one would hold much memory for a shape drawn seldom.
    if (device.type() > QTransform::TxScale || device.m22() != scale || scale <= 0 || painter.opacity() != 1
        || rect.isEmpty() || rect.width() * rect.height() * scale * scale > largest)
        return drawShape(painter, shape, rect, radius, color);
    const QPointF at = device.map(rect.topLeft());
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF within = at - whole;
    const QRgb rgba = color.rgba();
    thread_local std::deque<Kept> kept;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& entry) {
        return entry.shape == shape && entry.size == rect.size() && entry.radius == radius && entry.color == rgba
               && entry.scale == scale && entry.within == within;
    });
    if (found == kept.end()) {
        QImage picture(int(std::ceil(within.x() + rect.width() * scale)),
                       int(std::ceil(within.y() + rect.height() * scale)), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter shapePainter(&picture);
        shapePainter.translate(within);
        shapePainter.scale(scale, scale);
        drawShape(shapePainter, shape, QRectF(QPointF(0, 0), rect.size()), radius, color);
        shapePainter.end();
        picture.setDevicePixelRatio(scale);
        if (kept.size() >= 32) kept.pop_back();
        kept.push_front({shape, rect.size(), radius, rgba, scale, within, std::move(picture)});
        found = kept.begin();
    }
    // Placed on whole device pixels, where its pixels fall one to one.
    painter.drawImage(device.inverted().map(whole), found->picture);
}

} // namespace

void fillRoundedKept(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double largest)
{
    drawKept(painter, Shape::fill, rect, radius, color, largest);
}

void strokeRoundedInsideKept(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                             double largest)
{
    drawKept(painter, Shape::line, rect, radius, color, largest);
}

} // namespace DesignKit
