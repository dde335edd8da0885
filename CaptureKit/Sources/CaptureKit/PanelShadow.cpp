#include "CaptureKit/PanelShadow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace CaptureKit {

QImage panelShadow(const QPainterPath& path, const QSizeF& area, const MediaKit::Shadow& inPoints, double scale)
{
    QImage picture(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)),
                   QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return picture;
    picture.fill(Qt::transparent);
    {
        // The helper works in device pixels: scale the shape and the shadow's numbers alike.
        MediaKit::Shadow shadow = inPoints;
        shadow.offset = inPoints.offset * scale;
        shadow.blur = inPoints.blur * scale;
        QPainter painter(&picture);
        painter.scale(scale, scale);
        shadow.cast(painter, path);
    }
    picture.setDevicePixelRatio(scale);
    return picture;
}

double deviceScale(const QPainter& painter)
{
    // Drawn into a larger picture (a grab at twice the size), the shadow is made at that size too.
    double scale = std::abs(painter.deviceTransform().m11());
    return scale > 0 ? std::clamp(scale, 0.25, 8.0) : 1;
}

} // namespace CaptureKit
