/*
 * Paints nine dots in a fixed square, with the middle row and column in full ink and the corners
 * faded.
 */
#include "DesignKit/DotGridMark.h"

#include "DesignKit/AppColor.h"

#include <QPainter>

namespace DesignKit {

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
            // Dots 3 wide start at 0, 5 and 10, so the last ends at 13, exactly the widget's fixed
            // size.
            painter.drawEllipse(QRectF(column * 5, row * 5, 3, 3));
        }
    }
}

} // namespace DesignKit
