#include "DesignKit/RowBands.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace DesignKit {

void paintInRowBands(QPainter& painter, const QRectF& area, int rows, const std::function<void()>& paint)
{
    const QTransform& device = painter.deviceTransform();
    const bool whole = device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
                       device.dy() == std::floor(device.dy());
    const QRectF onDevice = device.mapRect(area);
    // An antialiased edge reaches one pixel past the area.
    const int top = int(std::floor(onDevice.top())) - 1, bottom = int(std::ceil(onDevice.bottom())) + 1;
    const int left = int(std::floor(onDevice.left())) - 1, right = int(std::ceil(onDevice.right())) + 1;
    // Inside a band already (a shape of a shape drawn in bands): nothing more to split.
    const bool inBand = painter.hasClipping() && device.mapRect(painter.clipBoundingRect()).height() <= rows + 2;
    if (!whole || inBand || rows <= 0 || bottom - top <= rows || area.isEmpty()) {
        paint();
        return;
    }
    const int dx = int(device.dx()), dy = int(device.dy());
    for (int y = top; y < bottom; y += rows) {
        painter.save();
        painter.setClipRect(QRect(left - dx, y - dy, right - left, std::min(rows, bottom - y)), Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

} // namespace DesignKit
