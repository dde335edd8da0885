/*
 * Draws the round face and tests clicks against it. Both take the circle from `faceIn`, so what is
 * drawn and what can be clicked stay together.
 */
#include "EditorFeature/UI/TrackViews/TrackButtonLabel.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/Symbols.h>

#include <QPainter>

namespace EditorFeature {

QRectF TrackButtonLabel::faceIn(const QRectF& rect)
{
    // The size is fixed, so the face reaches past a rect smaller than 22 points.
    return QRectF(rect.center().x() - face / 2, rect.center().y() - face / 2, face, face);
}

bool TrackButtonLabel::hits(const QRectF& rect, QPointF at)
{
    const QPointF d = at - faceIn(rect).center();
    // Compares squares, edge included: 8 across and 8 down gives 128, over 121, and misses.
    return d.x() * d.x() + d.y() * d.y() <= (face / 2) * (face / 2);
}

void TrackButtonLabel::paint(QPainter& painter, const QRectF& rect) const
{
    using namespace DesignKit;
    const QRectF circle = faceIn(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (isLit) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::ink());
        painter.drawEllipse(circle);
    } else {
        // Inside the circle's edge.
        painter.setPen(QPen(AppColor::line(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
    Symbols::paint(painter, circle, symbol, size, isLit ? AppColor::canvas() : color);
}

} // namespace EditorFeature
