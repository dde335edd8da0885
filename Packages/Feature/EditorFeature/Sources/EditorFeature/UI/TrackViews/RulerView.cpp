/*
 * Draws marks that are already laid out: first the ticks as one filled path, then the labels over
 * them, leaving the painter as it was.
 */
#include "EditorFeature/UI/TrackViews/RulerView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace EditorFeature {

void RulerView::paint(QPainter& painter) const
{
    const QColor faint = DesignKit::AppColor::faint();
    QPainterPath ticks;
    for (const RulerMarkViewModel& mark : marks)
        ticks.addRect(QRectF(mark.rect.x(), mark.rect.y(), mark.rect.width(), mark.rect.height()));
    painter.save();
    painter.fillPath(ticks, faint);
    const QFont font = DesignKit::appRegular(labelSize);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(faint);
    for (const RulerMarkViewModel& mark : marks) {
        if (!mark.label) continue;
        // Leading edge at labelAt, centred on it vertically.
        const double baseline = mark.labelAt.y + (metrics.ascent() - metrics.descent()) / 2;
        // The baseline lies below the centre by half of ascent minus descent: 3 points for an
        // ascent of 8 and a descent of 2.
        painter.drawText(QPointF(mark.labelAt.x, baseline), QString::fromStdString(*mark.label));
    }
    painter.restore();
}

} // namespace EditorFeature
