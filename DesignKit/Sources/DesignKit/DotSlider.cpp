/*
 * Converts between values in a range and positions along a track, paints the dots and knob from
 * that, and turns mouse, keyboard and accessibility steps into new values. Those inputs end in
 * userSet, which stores the value unless the slider is controlled and then calls the handler.
 * setValue repaints and informs assistive technology without calling the handler, so an owner can
 * call it from inside the handler without a loop.
 */
#include "DesignKit/DotSlider.h"

#include "DesignKit/Painting.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/DesignKitStrings.h"
#include "DesignKit/DotSliderAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace DesignKit {

namespace {
constexpr double inset = 6; // the track starts and ends this far inside the slider
} // namespace

DotSlider::DotSlider(double value, Range range, int dots, std::optional<double> defaultValue, QWidget* parent)
    : QWidget(parent), value_(value), range_(range), dots_(dots), defaultValue_(defaultValue)
{
    setAttribute(Qt::WA_Hover);
    // Focus comes by Tab and not by a click, so dragging with the mouse does not bring up the
    // focus capsule.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(24);
    installDotSliderAccessibility();
}

void DotSlider::setValue(double value)
{
    // An unchanged value sends no accessibility event and causes no repaint.
    if (value == value_) return;
    value_ = value;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void DotSlider::setRange(Range range, std::optional<double> defaultValue)
{
    // The value is left alone even if it lies outside the new range; fraction then clamps the knob
    // to the nearer end.
    if (range == range_ && defaultValue == defaultValue_) return;
    range_ = range;
    defaultValue_ = defaultValue;
    update();
}

double DotSlider::fraction(double value, Range range)
{
    // The tiny floor on the span avoids dividing by zero when both bounds are equal: in the range
    // 5 to 5, value 5 gives 0 and value 6 gives 1.
    return std::clamp((value - range.lower) / std::max(range.upper - range.lower, 0.000001), 0.0, 1.0);
}

double DotSlider::valueAt(double x, double width, Range range)
{
    // Inverse of the knob's placement in paintEvent, so both must use the same inset. At width 160
    // the track is 148 long, and x = 80 gives 74 / 148 = 0.5. Positions beyond the track clamp to
    // its ends, and the floor of 1 keeps the divisor positive in a very narrow slider.
    double t = std::clamp((x - inset) / std::max(width - 2 * inset, 1.0), 0.0, 1.0);
    return range.lower + t * (range.upper - range.lower);
}

bool DotSlider::isLit(int index, int dots, double fraction)
{
    // The floor of 1 puts the dot of a one-dot slider at 0 instead of dividing by zero.
    double t = double(index) / std::max(dots - 1, 1);
    // The small tolerance keeps a dot exactly under the knob lit when rounding leaves the fraction
    // a hair below it.
    return t <= fraction + 0.0001;
}

QString DotSlider::accessibilityValue() const { return DesignKitStrings::percent(fraction(value_, range_)); }

void DotSlider::accessibilityIncrement()
{
    // std::clamp needs its low bound not to exceed its high one, so the upper bound is raised to
    // lower if the range is reversed. In the range 0 to 1, a step from 0.98 reaches 1.03 and is
    // cut to 1.
    userSet(std::clamp(value_ + (range_.upper - range_.lower) / 20, range_.lower, std::max(range_.lower, range_.upper)));
}

void DotSlider::accessibilityDecrement()
{
    userSet(std::clamp(value_ - (range_.upper - range_.lower) / 20, range_.lower, std::max(range_.lower, range_.upper)));
}

void DotSlider::userSet(double value)
{
    if (!controlled_) setValue(value);
    // Runs even when the value did not change, such as for a step at the end of the range. In a
    // controlled slider value() still holds the old value here, so the new one has to come from
    // the argument.
    if (onChange_) onChange_(value);
}

void DotSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double mid = height() / 2.0;
    const double length = w - 2 * inset;
    const double span = range_.upper - range_.lower;

    // An empty range has no meaningful place for the default mark, so none is drawn.
    if (defaultValue_ && span > 0) {
        double d = std::clamp((*defaultValue_ - range_.lower) / span, 0.0, 1.0);
        painter.fillRect(QRectF(inset + length * d - 0.6, mid + 5, 1.2, 4),
                         AppColor::withOpacity(AppColor::secondary(), 0.55));
    }

    const double f = fraction(value_, range_);
    const QColor lit = AppColor::ink();
    const QColor dim = AppColor::withOpacity(AppColor::ink(), 0.22);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < dots_; ++i) {
        double t = double(i) / std::max(dots_ - 1, 1);
        painter.setBrush(isLit(i, dots_, f) ? lit : dim);
        painter.drawEllipse(QPointF(inset + length * t, mid), 1.3, 1.3);
    }

    const QPointF knob(inset + length * f, mid);
    if (hovered_) {
        painter.setBrush(AppColor::withOpacity(AppColor::ink(), 0.14));
        painter.drawEllipse(knob, 9, 9);
    }
    painter.setBrush(AppColor::ink());
    painter.drawEllipse(knob, 5.5, 5.5);
    if (hasFocus()) drawFocusCapsule(painter, QRectF(knob.x() - 9, knob.y() - 9, 18, 18));
}

void DotSlider::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    update();
}

void DotSlider::leaveEvent(QEvent*)
{
    hovered_ = false;
    update();
}

void DotSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    userSet(valueAt(event->position().x(), width(), range_));
}

void DotSlider::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports no single button as its cause, so the held buttons are tested instead.
    if (!(event->buttons() & Qt::LeftButton)) return;
    userSet(valueAt(event->position().x(), width(), range_));
}

void DotSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // The first click of the pair already moved the knob; the second restores the default.
    if (defaultValue_) userSet(std::clamp(*defaultValue_, range_.lower, std::max(range_.lower, range_.upper)));
}

void DotSlider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up: accessibilityIncrement(); break;
    case Qt::Key_Left:
    case Qt::Key_Down: accessibilityDecrement(); break;
    // Unhandled keys go to the base class, which lets them travel on to the parent widget.
    default: QWidget::keyPressEvent(event);
    }
}

} // namespace DesignKit
