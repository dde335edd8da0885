/*
 * A layout that puts its items on top of each other at one corner. It owns the items added to it
 * and sizes itself by the largest of them.
 */
#include "EditorFeature/UI/TrackViews/TrackLayer.h"

namespace EditorFeature {

TrackLayer::TrackLayer(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

// Taking each item out before deleting it leaves no dangling pointer in the list; the null from an
// empty list ends the loop.
TrackLayer::~TrackLayer()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void TrackLayer::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* TrackLayer::itemAt(int index) const
{
    // Gives null past either end, which Qt relies on when it walks a layout.
    return items_.value(index);
}

QLayoutItem* TrackLayer::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int TrackLayer::count() const
{
    return int(items_.size());
}

QSize TrackLayer::sizeHint() const
{
    QSize size(0, 0);
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->sizeHint());
    return size;
}

QSize TrackLayer::minimumSize() const
{
    QSize size(0, 0);
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    return size;
}

void TrackLayer::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Sized here, so the item has nothing left to centre.
    for (QLayoutItem* item : items_) {
        // The minimum is applied last, so it wins and an item may overrun a small layer.
        const QSize size = rect.size().boundedTo(item->maximumSize()).expandedTo(item->minimumSize());
        item->setGeometry(QRect(rect.topLeft(), size));
    }
}

} // namespace EditorFeature
