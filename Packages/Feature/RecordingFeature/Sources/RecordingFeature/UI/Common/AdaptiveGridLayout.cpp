/*
 * Places items in equal columns whose number follows the width. The same layOut pass both measures
 * and places: heightForWidth calls it without a rectangle and setGeometry with one, so both work
 * out the rows alike. The layout owns its items from addItem until takeAt hands them back.
 */
#include "RecordingFeature/UI/Common/AdaptiveGridLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace RecordingFeature {

AdaptiveGridLayout::AdaptiveGridLayout(double minimumWidth, double maximumWidth, double spacing, QWidget* parent)
    : QLayout(parent), minimumWidth_(minimumWidth), maximumWidth_(maximumWidth), spacing_(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    // Deleting a widget's item does not delete the widget, which belongs to its parent.
    for (QLayoutItem* item : items_) delete item;
}

AdaptiveGridLayout::Columns AdaptiveGridLayout::columnsFor(double width) const
{
    // n columns need n minimum widths and n - 1 gaps, so adding one gap to the width lets a plain
    // division count them: 320 with minimum 100 and spacing 10 gives 330 / 110 = 3 columns of 100,
    // while 319 gives only 2.
    const int count = std::max(1, int(std::floor((width + spacing_) / (minimumWidth_ + spacing_))));
    const double share = (width - spacing_ * (count - 1)) / count;
    // The lower bound keeps a width eaten up by margins from giving a negative column; clamp needs
    // maximumWidth_ to be at least 0.
    return {count, std::clamp(share, 0.0, maximumWidth_)};
}

void AdaptiveGridLayout::setMinimumWidth(double width)
{
    if (width == minimumWidth_) return;
    minimumWidth_ = width;
    invalidate();
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    items_.push_back(item);
}

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const
{
    // Qt walks a layout until itemAt returns null, so an index past the end must give null.
    return index >= 0 && index < int(items_.size()) ? items_[index] : nullptr;
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    if (index < 0 || index >= int(items_.size())) return nullptr;
    QLayoutItem* item = items_[index];
    items_.erase(items_.begin() + index);
    return item;
}

double AdaptiveGridLayout::layOut(double width, const QRect* place) const
{
    const auto columns = columnsFor(width);
    // Left edges are rounded from the exact column width, so the fractions dropped here do not add
    // up across a row: at 154.5 with spacing 10 the second cell starts at 165 and is 154 wide.
    const int cellWidth = int(std::floor(columns.width));
    std::vector<QLayoutItem*> shown;
    // The item of a hidden widget counts as empty, so it takes no cell and the items after it
    // close up.
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) shown.push_back(item);
    double top = 0;
    for (std::size_t first = 0; first < shown.size(); first += columns.count) {
        const std::size_t end = std::min(shown.size(), first + columns.count);
        double rowHeight = 0;
        for (std::size_t i = first; i < end; ++i) {
            QLayoutItem* item = shown[i];
            const int height = item->hasHeightForWidth() ? item->heightForWidth(cellWidth) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, double(height));
            if (place) {
                const double left = (i - first) * (columns.width + spacing_);
                item->setGeometry(QRect(place->x() + int(std::lround(left)), place->y() + int(std::lround(top)),
                                        cellWidth, height));
            }
        }
        top += rowHeight + spacing_;
    }
    // Each row adds a gap below itself, so the last one is taken off again; without items there is
    // none to take off.
    return shown.empty() ? 0 : top - spacing_;
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return int(std::ceil(layOut(width - m.left() - m.right(), nullptr))) + m.top() + m.bottom();
}

QSize AdaptiveGridLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int width = int(std::ceil(minimumWidth_));
    return QSize(width + m.left() + m.right(), heightForWidth(width + m.left() + m.right()));
}

// A window narrower than one column still gets its one column, squeezed.
QSize AdaptiveGridLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    layOut(inner.width(), &inner);
}

} // namespace RecordingFeature
