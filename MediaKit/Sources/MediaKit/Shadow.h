#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <functional>

class QPainter;

namespace MediaKit {

// A soft drop shadow, which QPainter lacks. The shape is rendered on its own, its alpha blurred and tinted,
// and the result laid under where the shape goes. Every drawn shadow (backdrop, camera, pointer) goes
// through here so they all soften alike; the preview uses it too.
struct Shadow {
    QColor colour = QColor(0, 0, 0, 128);
    // Device pixels, y down.
    QPointF offset;
    // The blur as 2-D drawing interfaces state it: about two standard deviations, in device pixels.
    double blur = 0;

    // The shadow that whatever `shape` paints would cast. `shape` paints with the painter's own transform;
    // `bounds` (painter coordinates) must hold all it paints. Honours the painter's clip and opacity.
    void cast(QPainter& painter, const QRectF& bounds, const std::function<void(QPainter&)>& shape) const;
    // The shadow of a filled path.
    void cast(QPainter& painter, const QPainterPath& path) const;

    // The shadow of a picture's alpha: tinted, blurred and grown on each side by `grow` pixels (set on return),
    // so it is laid at the picture's place − grow + offset.
    QImage of(const QImage& picture, int& grow) const;

    // How far the blur reaches beyond the shape, in whole pixels.
    int reach() const;

private:
    // A wide shadow made k times smaller over the device rectangle `area` and enlarged as it is laid.
    void castShrunk(QPainter& painter, const QRect& area, const QTransform& toDevice,
                    const std::function<void(QPainter&)>& shape, int k) const;
};

} // namespace MediaKit
