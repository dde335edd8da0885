/*
 * Draws a separator by fixing the widget one unit thick, letting it expand along its length, and
 * filling its whole rectangle with the line colour.
 */
#include "DesignKit/Hairline.h"

#include "DesignKit/AppColor.h"

#include <QPainter>

namespace DesignKit {

Hairline::Hairline(bool vertical, QWidget* parent) : QWidget(parent), vertical_(vertical)
{
    if (vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColor::line());
}

} // namespace DesignKit
