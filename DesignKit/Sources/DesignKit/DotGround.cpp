#include "DesignKit/DotGround.h"

#include "DesignKit/AppColor.h"

#include <QPainter>

namespace DesignKit {

DotGround::DotGround(double pitch, QWidget* parent) : QWidget(parent), pitch_(pitch)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPainterPath DotGround::dotsPath(const QSizeF& area, double pitch)
{
    QPainterPath path;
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

DotGridMark::DotGridMark(QWidget* parent) : QWidget(parent)
{
    setFixedSize(13, 13);
    setAttribute(Qt::WA_TranslucentBackground);
}

void DotGridMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor corner = AppColor::withOpacity(AppColor::ink(), 0.28);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            bool plus = row == 1 || column == 1;
            painter.setBrush(plus ? AppColor::ink() : corner);
            painter.drawEllipse(QRectF(column * 5, row * 5, 3, 3));
        }
    }
}

} // namespace DesignKit
