/*
 * Lays out children in wrapping rows, with all the placement worked out by the static arrange.
 * heightForWidth, sizeHint and setGeometry each feed it the same idealSizes and spacing, so the
 * height promised to Qt matches the rows finally set. Items are kept in the order they were added,
 * and that order is also the reading order of the rows.
 */
#include "DesignKit/FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace DesignKit {

FlowLayout::FlowLayout(double spacing, QWidget* parent) : QLayout(parent), spacing_(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::FlowLayout(AppSpacing spacing, QWidget* parent) : FlowLayout(rawValue(spacing), parent) {}

FlowLayout::~FlowLayout()
{
    // The layout owns its items until takeAt hands them over. Deleting a widget's item leaves the
    // widget itself to its parent.
    for (QLayoutItem* item : items_) delete item;
}

FlowLayout::Arrangement FlowLayout::arrange(const std::vector<QSizeF>& sizes, double width, double spacing)
{
    Arrangement result;
    double x = 0, y = 0, rowHeight = 0;
    for (const QSizeF& size : sizes) {
        // With widths 50, 40 and 30, spacing 6 and width 100, the second child starts at 56 and
        // ends at 96. The third would start at 102 and end at 132, so it opens a new row. Testing
        // x > 0 keeps an overwide first child from leaving an empty row above it.
        if (x > 0 && x + size.width() > width) {
            y += rowHeight + spacing;
            rowHeight = 0;
            x = 0;
        }
        result.origins.emplace_back(x, y);
        x += size.width() + spacing;
        // x already includes the gap after this child, which must not count towards the row's
        // width.
        result.width = std::max(result.width, x - spacing);
        rowHeight = std::max(rowHeight, size.height());
    }
    result.height = y + rowHeight;
    return result;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < int(items_.size()) ? items_[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    // Qt walks a layout until it gets null, so an index out of range must answer null here and in
    // itemAt. On success the caller owns the item.
    if (index < 0 || index >= int(items_.size())) return nullptr;
    QLayoutItem* item = items_[index];
    items_.erase(items_.begin() + index);
    return item;
}

std::vector<QSizeF> FlowLayout::idealSizes() const
{
    // Hidden children take no room, as in every Qt layout.
    std::vector<QSizeF> sizes;
    for (QLayoutItem* item : items_) sizes.push_back(item->isEmpty() ? QSizeF(0, 0) : QSizeF(item->sizeHint()));
    return sizes;
}

// The limit applies only when this is the widget's own layout. Nested in another layout,
// parentWidget() still gives the outer widget, whose maximum is not this layout's.
int FlowLayout::heightForWidth(int width) const
{
    // Qt offers the width of the space, not the width the widget will take; a widget of limited width wraps
    // within its limit.
    if (QWidget* owner = parentWidget(); owner && owner->layout() == this) width = std::min(width, owner->maximumWidth());
    QMargins m = contentsMargins();
    auto arrangement = arrange(idealSizes(), width - m.left() - m.right(), spacing_);
    return int(std::ceil(arrangement.height)) + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const
{
    QMargins m = contentsMargins();
    auto arrangement = arrange(idealSizes(), std::numeric_limits<double>::infinity(), spacing_);
    return QSize(int(std::ceil(arrangement.width)), int(std::ceil(arrangement.height))) +
           QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const
{
    // Narrow enough for the widest child alone; the height then comes from heightForWidth.
    QSize size(0, 0);
    // An empty item gives QSize(), which is -1 by -1 and so never enlarges the result.
    for (QLayoutItem* item : items_) size = size.expandedTo(item->isEmpty() ? QSize() : item->sizeHint());
    QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QRect inner = rect.marginsRemoved(contentsMargins());
    auto sizes = idealSizes();
    auto arrangement = arrange(sizes, inner.width(), spacing_);
    // Hidden children keep an entry in sizes and origins, so one index serves all three lists.
    for (size_t i = 0; i < items_.size(); ++i) {
        QPointF origin = arrangement.origins[i];
        items_[i]->setGeometry(QRect(QPoint(inner.x() + int(std::lround(origin.x())),
                                            inner.y() + int(std::lround(origin.y()))),
                                     sizes[i].toSize()));
    }
}

} // namespace DesignKit
