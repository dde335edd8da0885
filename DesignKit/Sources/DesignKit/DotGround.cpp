/*
 * Fills an area with the canvas colour and lays a regular grid of dots over it, for this widget or
 * for any painter handed to paint().
 */
#include "DesignKit/DotGround.h"

#include "DesignKit/AppColor.h"

#include <QPainter>

namespace DesignKit {

DotGround::DotGround(double pitch, QWidget* parent) : QWidget(parent), pitch_(pitch)
{
    // Qt does not clear the background first, so paint() must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPainterPath DotGround::dotsPath(const QSizeF& area, double pitch)
{
    QPainterPath path;
    // A pitch of zero would never reach the edge and loop forever; written this way, the test also
    // stops NaN.
    if (!(pitch > 0)) return path;
    for (int row = 0;; ++row) {
        double y = pitch / 2 + row * pitch;
        if (y >= area.height()) break;
        for (int column = 0;; ++column) {
            double x = pitch / 2 + column * pitch;
            if (x >= area.width()) break;
            path.addEllipse(QPointF(x, y), 0.6, 0.6);
        }
    }
    return path;
}

void DotGround::paint(QPainter& painter, const QRectF& rect, double pitch)
{
    painter.save();
    painter.fillRect(rect, AppColor::canvas());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    painter.fillPath(dotsPath(rect.size(), pitch), AppColor::groundDot());
    painter.restore();
}

void DotGround::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), pitch_);
}

} // namespace DesignKit
