#include "CoordinatorsKit/Popover.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace CoordinatorsKit {

namespace {

// The lowest start along one axis that keeps `length` inside [low, high), or `low` when it cannot fit.
int keptInside(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

Popover::Popover(QWidget& anchor, ArrowEdge arrowEdge) : QFrame(&anchor, Qt::Popup), anchor_(anchor), arrowEdge_(arrowEdge)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
}

void Popover::setContent(QWidget* content)
{
    if (content_ == content) return;
    takeContent();
    content_ = content;
    if (!content_) return;
    layout()->addWidget(content_);
    content_->installEventFilter(this);
    content_->show();
    if (isVisible()) fit();
}

QWidget* Popover::takeContent()
{
    QWidget* content = content_;
    content_.clear();
    if (!content) return nullptr;
    content->removeEventFilter(this);
    content->hide();
    layout()->removeWidget(content);
    content->setParent(nullptr);
    return content;
}

void Popover::popUp()
{
    // Qt may clear it when a popup closes, so it is set for each showing: the click that closed it must not
    // reach what lies under it (on the anchor, it would open it again).
    setAttribute(Qt::WA_NoMouseReplay);
    fit();
    show();
    // Shown, the content is polished (its fonts and style set) and may ask for another size.
    fit();
}

void Popover::dismiss()
{
    leaveAside();
    comingBack_ = false;
    if (!isVisible()) return;
    dismissing_ = true;
    hide();
    dismissing_ = false;
}

void Popover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (dismissing_) return;
    // Qt closes every popup as another window shows, before that window is shown.
    if (QWidget* dialog = dialogOverAnchor()) {
        stepAside(dialog);
        return;
    }
    if (onClosedByUser) onClosedByUser();
}

QWidget* Popover::dialogOverAnchor() const
{
    QWidget* window = anchor_.window();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == this || !top->isVisible() || top->windowModality() == Qt::NonModal) continue;
        if (top->parentWidget() && top->parentWidget()->window() == window) return top;
    }
    return nullptr;
}

void Popover::stepAside(QWidget* dialog)
{
    asideFor_ = dialog;
    isAside_ = true;
    dialog->installEventFilter(this);
    connect(dialog, &QObject::destroyed, this, &Popover::comeBack);
}

bool Popover::leaveAside()
{
    if (!isAside_) return false;
    isAside_ = false;
    if (asideFor_) {
        asideFor_->removeEventFilter(this);
        disconnect(asideFor_, &QObject::destroyed, this, nullptr);
    }
    asideFor_.clear();
    return true;
}

void Popover::comeBack()
{
    if (!leaveAside()) return;
    comingBack_ = true;
    // Once the dialog has given the focus back to the window, or the popup would lose it again.
    QMetaObject::invokeMethod(this, [this] {
        if (!std::exchange(comingBack_, false)) return;
        if (!isVisible() && content_ && anchor_.isVisible()) popUp();
    }, Qt::QueuedConnection);
}

bool Popover::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    // The content's size hint changed somewhere below: the layout has taken it in, the window follows.
    if (event->type() == QEvent::LayoutRequest && isVisible()) fit();
    return handled;
}

bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == asideFor_ && event->type() == QEvent::Hide) {
        comeBack();
        return QFrame::eventFilter(watched, event);
    }
    // The content laid itself out anew: once that has settled, the window takes the new size.
    if (watched == content_ && event->type() == QEvent::LayoutRequest && isVisible() && !fitQueued_) {
        fitQueued_ = true;
        QMetaObject::invokeMethod(this, [this] {
            fitQueued_ = false;
            if (isVisible()) fit();
        }, Qt::QueuedConnection);
    }
    return QFrame::eventFilter(watched, event);
}

void Popover::fit()
{
    if (fitting_) return;
    fitting_ = true;
    // Inner layouts first, deepest first, so every size hint asked below is today's and not one kept from
    // before the content changed.
    const auto inner = findChildren<QWidget*>();
    for (auto each = inner.rbegin(); each != inner.rend(); ++each)
        if ((*each)->layout() && !(*each)->isHidden()) (*each)->layout()->activate();
    if (layout()) layout()->activate();
    QSize size = sizeHint().expandedTo(minimumSizeHint());
    if (hasHeightForWidth()) size.setHeight(std::max(heightForWidth(size.width()), minimumSizeHint().height()));
    const QRect anchor(anchor_.mapToGlobal(QPoint(0, 0)), anchor_.size());
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = anchor_.screen();
    const QRect free = screen ? screen->availableGeometry() : QRect();
    const QRect window = anchor_.window() == this ? QRect() : anchor_.window()->frameGeometry();
    const QRect placed = placement(anchor, size, arrowEdge_, window, free);
    if (placed != geometry()) setGeometry(placed);
    // Laid out again at the new size with those hints.
    if (layout()) layout()->activate();
    fitting_ = false;
}

QRect Popover::placement(const QRect& anchor, QSize size, ArrowEdge edge, const QRect& window, const QRect& screen)
{
    if (!screen.isEmpty()) size = size.boundedTo(screen.size());
    QPoint at;
    if (edge == ArrowEdge::top || edge == ArrowEdge::bottom) {
        const int below = screen.isEmpty() ? size.height() : screen.bottom() - anchor.bottom();
        const int above = screen.isEmpty() ? size.height() : anchor.top() - screen.top();
        bool down = edge == ArrowEdge::bottom;
        if (down && below < size.height() && above > below) down = false;
        else if (!down && above < size.height() && below > above) down = true;
        at.setY(down ? anchor.bottom() + 1 : anchor.top() - size.height());
        at.setX(anchor.center().x() - size.width() / 2);
        if (!window.isEmpty() && size.width() <= window.width())
            at.setX(keptInside(at.x(), size.width(), window.left(), window.right() + 1));
    } else {
        const int right = screen.isEmpty() ? size.width() : screen.right() - anchor.right();
        const int left = screen.isEmpty() ? size.width() : anchor.left() - screen.left();
        bool toLeft = edge == ArrowEdge::leading;
        if (toLeft && left < size.width() && right > left) toLeft = false;
        else if (!toLeft && right < size.width() && left > right) toLeft = true;
        at.setX(toLeft ? anchor.left() - size.width() : anchor.right() + 1);
        at.setY(anchor.center().y() - size.height() / 2);
        if (!window.isEmpty() && size.height() <= window.height())
            at.setY(keptInside(at.y(), size.height(), window.top(), window.bottom() + 1));
    }
    if (!screen.isEmpty()) {
        at.setX(keptInside(at.x(), size.width(), screen.left(), screen.right() + 1));
        at.setY(keptInside(at.y(), size.height(), screen.top(), screen.bottom() + 1));
    }
    return QRect(at, size);
}

} // namespace CoordinatorsKit
