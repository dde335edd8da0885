/*
 * Draws the hairline and turns pointer events on a wider strip into actions for the layout store.
 * `event` keeps the strip's parent, place and visibility in step with the line, while
 * `eventFilter` passes the strip's mouse events to `pressed`, `moved` and `letGo`. Those share the
 * press position and two flags, which tell a plain click from a drag.
 */
#include "EditorFeature/UI/TracksLayout/TracksLineView.h"

#include <DesignKit/AppColor.h>

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace EditorFeature {

namespace {

// Clear, but hit everywhere.
class LineStrip : public QWidget {
public:
    explicit LineStrip(QWidget* parent) : QWidget(parent)
    {
        setObjectName("tracksLineStrip");
        setAttribute(Qt::WA_NoSystemBackground);
        setCursor(Qt::SizeVerCursor);
    }
};

} // namespace

TracksLineView::TracksLineView(LayoutStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName("tracksLine");
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A child would be clipped to the line's single point, so the strip is made beside the line
    // whenever there is a parent.
    strip_ = new LineStrip(parent ? parent : this);
    strip_->installEventFilter(this);
    placeStrip();
}

TracksLineView::~TracksLineView()
{
    // The strip lives with the parent; it goes with the line.
    if (strip_ && strip_->parent() != this) delete strip_;
}

void TracksLineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesignKit::AppColor::line());
}

bool TracksLineView::event(QEvent* event)
{
    // The strip is null while the constructor is still setting up, and again if the parent has
    // deleted it first.
    if (!strip_) return QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        if (parentWidget() && strip_->parent() != parentWidget()) {
            strip_->setParent(parentWidget());
            // Qt hides a widget when its parent changes, so the strip's visibility has to be set
            // again.
            strip_->setVisible(isVisible());
        }
        placeStrip();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        placeStrip();
        break;
    case QEvent::Show:
        strip_->show();
        placeStrip();
        break;
    case QEvent::Hide:
        strip_->hide();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TracksLineView::placeStrip()
{
    if (!strip_) return;
    // (9 - 1) / 2 = 4: a line at y 100 gets a strip covering 96 to 104.
    const int above = (stripHeight - height()) / 2;
    if (strip_->parent() == this) {
        strip_->setGeometry(0, 0, width(), height());
        return;
    }
    strip_->setGeometry(x(), y() - above, width(), stripHeight);
    // Neighbours overlap the strip, and one stacked above it would take the pointer.
    strip_->raise();
}

bool TracksLineView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != strip_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons are consumed as well but start nothing.
        if (mouse->button() == Qt::LeftButton) pressed(mouse->globalPosition());
        return true;
    }
    case QEvent::MouseMove:
        moved(static_cast<QMouseEvent*>(event)->globalPosition());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) letGo();
        return true;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click: no drag from it.
        isPressed_ = false;
        isDragging_ = false;
        send(TracksLayoutReducer::LineDoubleClicked{});
        return true;
    // The pointer taken away mid-drag: let go all the same.
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
        letGo();
        // Not consumed, so the strip still handles these events itself.
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TracksLineView::pressed(QPointF global)
{
    // Global, because the strip moves with the height being dragged and local positions would
    // shift under a still pointer.
    pressedAt_ = global;
    isPressed_ = true;
    isDragging_ = false;
}

void TracksLineView::moved(QPointF global)
{
    if (!isPressed_) return;
    const QPointF d = global - pressedAt_;
    // Distance counts in both directions, so a sideways pull can start a drag with a `dy` of 0.
    // Once started, moves back within 1 point are still sent.
    if (!isDragging_ && std::hypot(d.x(), d.y()) < 1) return;
    isDragging_ = true;
    send(TracksLayoutReducer::LineDragged{d.y()});
}

void TracksLineView::letGo()
{
    const bool wasDragging = isDragging_;
    isPressed_ = false;
    isDragging_ = false;
    // The flag is already cleared, so a release followed by a lost grab lets go once.
    if (wasDragging) send(TracksLayoutReducer::LineLetGo{});
}

void TracksLineView::send(TracksLayoutReducer::View action) const
{
    store_.send(TracksLayoutReducer::Action{std::move(action)});
}

} // namespace EditorFeature
