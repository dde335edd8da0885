/*
 * Builds the frame as a centre line inset from the block, which callers can gather into one path
 * or stroke directly.
 */
#include "EditorFeature/UI/Pieces/PieceOutlineView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/Painting.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace EditorFeature {

QColor PieceOutlineView::color() const
{
    return DesignKit::AppColor::withOpacity(DesignKit::AppColor::ink(), opacity);
}

void PieceOutlineView::addTo(QPainterPath& path, const QRectF& block) const
{
    // A stroke spreads half its width to each side: with width 2 the path goes in by 1 at radius
    // 6, so the outer edge meets the block at radius 7.
    const double half = lineWidth / 2;
    const QRectF middle = block.adjusted(half, half, -half, -half);
    // A block no larger than the line width adds nothing to the path.
    if (middle.width() <= 0 || middle.height() <= 0) return;
    path.addPath(DesignKit::roundedPath(middle, std::max(radius - half, 0.0)));
}

void PieceOutlineView::paint(QPainter& painter, const QRectF& block) const
{
    QPainterPath path;
    addTo(path, block);
    painter.strokePath(path, QPen(color(), lineWidth));
}

} // namespace EditorFeature
