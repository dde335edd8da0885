/*
 * Draws a grip and turns pointer positions into reducer actions, holding nothing between calls.
 * Painting works from the origin and reads only the fields that equality compares, so a grip that
 * merely moved still compares equal. The placed rectangles add the grip's x and the caller's top
 * instead.
 */
#include "EditorFeature/UI/Pieces/PieceGripView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace EditorFeature {

using DesignKit::AppColor::canvas;
using DesignKit::AppColor::ink;
using DesignKit::AppColor::withOpacity;

bool PieceGripView::operator==(const PieceGripView& other) const
{
    return index == other.index && opens == other.opens && height == other.height
           && grip.width == other.grip.width && grip.isOuter == other.grip.isOuter
           && grip.bracket == other.grip.bracket;
}

QRectF PieceGripView::rect(double top) const
{
    return {grip.x, top, grip.width, height};
}

QRectF PieceGripView::hitRect(double top) const
{
    // An outer grip 10 wide at x 100 takes presses from 96 to 114; an inner one keeps its exact
    // rectangle.
    const double reach = grip.isOuter ? outerReach : 0;
    return rect(top).adjusted(-reach, -reach, reach, reach);
}

void PieceGripView::paint(QPainter& painter) const
{
    const double w = grip.width;
    const double h = height;
    // Two corners share the height but only one spans the width, hence h / 2 against w: a grip 5
    // wide and 40 high gets radius 5.
    const double r = std::min({radius, w, h / 2});
    // Rounded on the outer side only: the start grip's left corners, the end grip's right ones.
    QPainterPath shape;
    if (opens) {
        shape.moveTo(w, 0);
        shape.lineTo(w, h);
        shape.lineTo(r, h);
        // Qt counts angles counter-clockwise from three o'clock, so 270 swept by -90 runs from the
        // circle's bottom to its left.
        shape.arcTo(0, h - 2 * r, 2 * r, 2 * r, 270, -90);
        shape.lineTo(0, r);
        shape.arcTo(0, 0, 2 * r, 2 * r, 180, -90);
    } else {
        shape.moveTo(0, 0);
        shape.lineTo(w - r, 0);
        shape.arcTo(w - 2 * r, 0, 2 * r, 2 * r, 90, -90);
        shape.lineTo(w, h - r);
        shape.arcTo(w - 2 * r, h - 2 * r, 2 * r, 2 * r, 0, -90);
        shape.lineTo(0, h);
    }
    shape.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, ink());

    const QRectF whole(0, 0, w, h);
    if (grip.bracket) {
        painter.setFont(DesignKit::appBold(10));
        painter.setPen(canvas());
        painter.drawText(whole.translated(0, -0.5), Qt::AlignCenter, QString::fromStdString(*grip.bracket));
    } else {
        painter.fillRect(QRectF(w / 2 - 0.5, h / 2 - 5, 1, 10), withOpacity(canvas(), 0.7));
    }
}

PieceEndsReducer::View PieceGripView::dragged(double startX, double x, bool bypassesSnap) const
{
    // The action's type alone carries the snapping choice; `opens` becomes its `starts`.
    if (bypassesSnap) return PieceEndsReducer::PieceEndDraggedBypassingSnap{index, opens, startX, x};
    return PieceEndsReducer::PieceEndDragged{index, opens, startX, x};
}

} // namespace EditorFeature
