#include "EditorFeature/UI/TrackViews/TrackScrollCatcher.h"

#include <QApplication>
#include <QWheelEvent>

#include <cmath>

namespace EditorFeature {

TrackScrollCatcher::TrackScrollCatcher(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("trackScrollCatcher"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every wheel event of the application is seen before the widget under the pointer gets it.
    qApp->installEventFilter(this);
}

TrackScrollCatcher::~TrackScrollCatcher()
{
    qApp->removeEventFilter(this);
}

std::optional<double> TrackScrollCatcher::amount(QPointF pixelDelta, QPointF angleDelta, bool sidewaysOnly)
{
    const bool precise = !pixelDelta.isNull();
    const QPointF delta = precise ? pixelDelta : angleDelta / 120.0;
    double d = 0;
    if (std::abs(delta.y()) <= std::abs(delta.x())) {
        d = delta.x();
    } else {
        if (sidewaysOnly) return std::nullopt;
        d = delta.y();
    }
    if (d == 0) return std::nullopt;
    return -(d * (precise ? 1 : 10));
}

bool TrackScrollCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !isOn_ || !isVisible()) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // One delivery per event: the widget it was sent to, not its window's handle or its parents.
    if (!target || target->window() != window() || !target->isWidgetType()) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Ctrl with the wheel is a mouse's pinch: the lanes zoom with it.
    if (wheel->modifiers() & Qt::ControlModifier) return false;
    if (!rect().contains(mapFromGlobal(wheel->globalPosition()).toPoint())) return false;
    const auto d = amount(wheel->pixelDelta(), wheel->angleDelta(), sidewaysOnly_);
    if (!d) return false;
    if (onScroll) onScroll(*d);
    wheel->accept();
    return true;
}

} // namespace EditorFeature
