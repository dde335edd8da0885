/*
 * Draws a separator by gathering circles at the places dotCentres returns into one path and
 * filling it once.
 */
#include "DesignKit/DottedRule.h"

#include "DesignKit/AppColor.h"

#include <QPainter>
#include <QPainterPath>

namespace DesignKit {

DottedRule::DottedRule(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

std::vector<double> DottedRule::dotCentres(double width)
{
    std::vector<double> centres;
    for (int k = 0;; ++k) {
        // The first centre lies one radius in, so that dot is whole at the left edge. A width of
        // 13 gives 0.8, 6.8 and 12.8; a width of 0 gives none.
        double x = 0.8 + 6.0 * k;
        if (x >= width) break;
        centres.push_back(x);
    }
    return centres;
}

void DottedRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    for (double x : dotCentres(width())) path.addEllipse(QPointF(x, height() / 2.0), 0.8, 0.8);
    painter.fillPath(path, AppColor::ruleDot());
}

} // namespace DesignKit
