/*
 * Draws one round colour swatch as a button and takes clicks only within its round outline. The
 * held tint drives everything: setTint stores it, refreshes the help and accessibility texts and
 * asks for a repaint, and paintEvent reads it back. Size, painting and hit test share the same
 * circle, pad and ring measures, so a change to one of these moves all three together.
 */
#include "EditorFeature/UI/Looks/TintSwatchView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace EditorFeature {

using namespace DesignKit;

namespace {
const double tintSwatchPad = rawValue(AppSpacing::xs);
constexpr double tintSwatchRing = 1.5;
} // namespace

TintSwatchView::TintSwatchView(const CursorTintViewModel& tint, QWidget* parent) : QAbstractButton(parent), tint_(tint)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The member is already set; this call fills in the tooltip and accessibility texts.
    setTint(tint);
}

void TintSwatchView::setTint(const CursorTintViewModel& tint)
{
    tint_ = tint;
    setToolTip(QString::fromStdString(tint.title));
    setAccessibleName(QString::fromStdString(tint.title));
    setAccessibleDescription(tint.isChosen ? QStringLiteral("selected") : QString());
    update();
}

// The ring's stroke sits on the padded swatch's edge, half of it outside.
QSize TintSwatchView::sizeHint() const
{
    // With a pad of 4: 17 + 8 + 1.5 = 26.5, rounded up to 27 so the ring isn't cut off.
    const int side = int(std::ceil(circle + 2 * tintSwatchPad + tintSwatchRing));
    return {side, side};
}

void TintSwatchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Taken in floating point: the centre of a 27 wide swatch is 13.5, which an integer rectangle
    // would give as 13.
    const QPointF centre = QRectF(rect()).center();
    const QColor colour = QColor::fromRgbF(float(tint_.red), float(tint_.green), float(tint_.blue));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, circle / 2, circle / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppColor::line(), 1));
    // Drawn half a point in, so the 1 pt border ends at the fill's edge.
    painter.drawEllipse(centre, circle / 2 - 0.5, circle / 2 - 0.5);
    if (tint_.isChosen) {
        const double ring = circle / 2 + tintSwatchPad;
        painter.setPen(QPen(AppColor::ink(), tintSwatchRing));
        painter.drawEllipse(centre, ring, ring);
    }
    if (hasFocus()) {
        // In the gap inside the chosen ring, so both show.
        const double reach = circle / 2 + tintSwatchPad / 2;
        painter.setPen(QPen(AppColor::ink(), 1.5));
        painter.drawEllipse(centre, reach, reach);
    }
}

bool TintSwatchView::hitButton(const QPoint& pos) const
{
    const QPointF offset = QPointF(pos) - QRectF(rect()).center();
    // Reaches the ring's outer edge, 8.5 + 4 + 0.75 = 13.25, whether or not the ring is shown.
    const double reach = circle / 2 + tintSwatchPad + tintSwatchRing / 2;
    return offset.x() * offset.x() + offset.y() * offset.y() <= reach * reach;
}

} // namespace EditorFeature
