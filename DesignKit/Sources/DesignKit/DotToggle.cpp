/*
 * Draws a capsule switch whose colours and knob place all follow one position. setOn changes the
 * state at once and lets an animation carry the position to the matching end, repainting at each
 * step. The constructor sets the position directly, so a new switch starts at rest.
 */
#include "DesignKit/DotToggle.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/Painting.h"
#include "DesignKit/Spring.h"

#include <QPainter>

#include <cmath>

namespace DesignKit {

namespace {
// Blends each channel linearly, alpha included: t = 0 gives a and t = 1 gives b.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
} // namespace

DotToggle::DotToggle(bool on, QWidget* parent) : QWidget(parent), on_(on), position_(on ? 1 : 0)
{
    setFixedSize(32, 18);
    setAttribute(Qt::WA_TranslucentBackground);
    spring_.setEasingCurve(Spring::curve());
    spring_.setDuration(Spring::milliseconds);
    connect(&spring_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        position_ = value.toDouble();
        update();
    });
}

void DotToggle::setOn(bool on)
{
    if (on == on_) return;
    on_ = on;
    spring_.stop();
    // Starting from the current position lets a flip in mid-movement turn round without a jump:
    // switched off at 0.6, the knob runs from 0.6 to 0.
    spring_.setStartValue(position_);
    spring_.setEndValue(on ? 1.0 : 0.0);
    spring_.start();
}

void DotToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF track(0, 0, 32, 18);
    const double t = position_;
    fillCapsule(painter, track, mix(AppColor::canvas(), AppColor::ink(), t));
    strokeCapsuleInside(painter, track, mix(AppColor::line(), AppColor::ink(), t));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(AppColor::secondary(), AppColor::canvas(), t));
    painter.drawEllipse(QPointF(knobCentre(t), 9), 6, 6);
}

} // namespace DesignKit
