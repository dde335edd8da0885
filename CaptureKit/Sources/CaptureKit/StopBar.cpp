/*
 * Lays out the bar's row and drives its appearance from one number, look_, which an animation
 * moves between 0 and 1. A new start moment reaches the clock and the button at once, and the
 * animation starts only when the bar changes between waiting and running. Each step of it lands in
 * applyLook, which recolours the parts. The bar paints the dot's glow itself, from a cached image.
 */
#include "CaptureKit/StopBar.h"

#include "CaptureKit/PanelShadow.h"
#include "CaptureKit/RecordingDot.h"
#include "CaptureKit/StopBarClock.h"
#include "CaptureKit/StopButton.h"
#include "CaptureKit/StopHotKey.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/KitLabel.h>

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace CaptureKit {

using namespace DesignKit;

namespace {
QColor mix(const QColor& from, const QColor& to, double t)
{
    auto along = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(along(from.redF(), to.redF())), float(along(from.greenF(), to.greenF())),
                            float(along(from.blueF(), to.blueF())), float(along(from.alphaF(), to.alphaF())));
}

// The common ease-out: a cubic Bézier with the control points (0, 0) and (0.58, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
} // namespace

StopBar::StopBar(std::optional<FoundationKit::Date> since, bool showsHint, std::function<FoundationKit::Date()> now,
                 std::shared_ptr<HUDModel> model, QWidget* parent)
    : HUDPill(parent),
      model_(std::move(model)),
      dot_(new RecordingDot(this)),
      clock_(new StopBarClock(std::move(now), this)),
      stop_(new StopButton(this)),
      hint_(new KitLabel(StopHotKey::label(), AppTextStyle::detail, AppColor::secondary(), std::nullopt, this)),
      transition_(new QVariantAnimation(this))
{
    row()->addWidget(dot_, 0, Qt::AlignVCenter);
    row()->addWidget(clock_, 0, Qt::AlignVCenter);
    row()->addWidget(stop_, 0, Qt::AlignVCenter);
    row()->addWidget(hint_, 0, Qt::AlignVCenter);
    hint_->setVisible(showsHint);

    connect(stop_, &QAbstractButton::clicked, this, [this] {
        if (model_ && model_->stop) model_->stop(true);
    });

    transition_->setDuration(transitionMs);
    transition_->setEasingCurve(easeOut());
    connect(transition_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyLook(value.toDouble()); });

    clock_->setSince(since);
    stop_->setEnabled(since.has_value());
    // look_ begins at -1, so this call always gets past the equality test and gives the parts
    // their first colours, without an animation.
    applyLook(since ? 1 : 0);
}

void StopBar::setSince(std::optional<FoundationKit::Date> since)
{
    bool wasRunning = clock_->since().has_value();
    clock_->setSince(since);
    stop_->setEnabled(since.has_value());
    // Replacing one start moment with another leaves the look alone; only the clock shows the
    // difference.
    if (wasRunning == since.has_value()) return;
    transition_->stop();
    // Starting from the present look keeps a change of direction smooth: turned back at 0.4, the
    // bar fades from 0.4 instead of jumping to 1 first.
    transition_->setStartValue(look_);
    transition_->setEndValue(since ? 1.0 : 0.0);
    transition_->start();
}

void StopBar::setShowsHint(bool shows)
{
    // Asks whether the hint would show once the bar does. Plain isVisible is false for every child
    // of a hidden bar, so it could not tell the two settings apart.
    if (hint_->isVisibleTo(this) == shows) return;
    hint_->setVisible(shows);
    adjustSize();
}

void StopBar::applyLook(double look)
{
    if (look == look_) return;
    look_ = look;
    dot_->setLook(mix(AppColor::faint(), AppColor::record(), look), glowOpacity * look);
    clock_->setColor(mix(AppColor::secondary(), AppColor::ink(), look));
    stop_->setFill(mix(AppColor::faint(), AppColor::ink(), look));
}

void StopBar::paintEvent(QPaintEvent* event)
{
    HUDPill::paintEvent(event);
    if (dot_->glowOpacity() <= 0) return;
    QPainter painter(this);
    double scale = deviceScale(painter);
    // Room for the blur on every side of the dot.
    const double room = 3 * glowRadius;
    // The blurred image is kept between paints and made again only when the device scale changes.
    if (glow_.isNull() || glow_.devicePixelRatio() != scale) {
        QPainterPath circle;
        circle.addEllipse(QRectF(room, room, RecordingDot::diameter, RecordingDot::diameter));
        double side = RecordingDot::diameter + 2 * room;
        MediaKit::Shadow shadow{AppColor::withOpacity(AppColor::record(), glowOpacity), QPointF(), glowRadius};
        glow_ = panelShadow(circle, QSizeF(side, side), shadow, scale);
    }
    // The image already holds the full glowOpacity, so the dot's share is divided by it: at look
    // 0.5 the dot is given 0.45, and 0.45 / 0.9 paints the image at half strength.
    painter.setOpacity(dot_->glowOpacity() / glowOpacity);
    // The image exceeds the dot by 15 on each side (3 × 5), so it starts that far up and to the
    // left. Child widgets paint after their parent, which puts the glow beneath the dot.
    painter.drawImage(QPointF(dot_->x() - room, dot_->y() - room), glow_);
}

} // namespace CaptureKit
