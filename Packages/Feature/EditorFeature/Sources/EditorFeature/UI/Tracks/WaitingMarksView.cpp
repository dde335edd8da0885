/*
 * Paints a row of plus marks whose size and opacity both follow one animated value, grown_.
 * setWaiting takes the new places and starts growth or shrinking through growTo, while paintEvent
 * draws from drawn_, a separate copy that outlives the waiting list until the shrinking ends.
 */
#include "EditorFeature/UI/Tracks/WaitingMarksView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/Symbols.h>

#include <QPainter>

#include <algorithm>

namespace EditorFeature {

using namespace DesignKit;

WaitingMarksView::WaitingMarksView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("waitingMarks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    growth_.setDuration(growMilliseconds);
    growth_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&growth_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        grown_ = value.toDouble();
        update();
    });
    connect(&growth_, &QVariantAnimation::finished, this, [this] {
        if (grown_ == 0) drawn_.clear();
        update();
    });
}

void WaitingMarksView::setWaiting(std::vector<double> xs, double y)
{
    if (xs == waiting_ && y == y_) return;
    // Only a turn between empty and not empty animates. Going from {10, 50} to {10, 50, 90} sets
    // neither flag, so the third mark appears at the size the others have.
    const bool appears = waiting_.empty() && !xs.empty();
    const bool goes = !waiting_.empty() && xs.empty();
    waiting_ = std::move(xs);
    y_ = y;
    if (!waiting_.empty()) drawn_ = waiting_;
    if (appears) growTo(1);
    if (goes) growTo(0);
    update();
}

void WaitingMarksView::growTo(double end)
{
    growth_.stop();
    // An unseen view jumps straight to the end. The finished handler won't run then, so the marks
    // are cleared here.
    if (!isVisible()) {
        grown_ = end;
        if (end == 0) drawn_.clear();
        return;
    }
    // Starting from the current value avoids a jump: marks caught at 0.4 while growing shrink from
    // 0.4.
    growth_.setStartValue(grown_);
    growth_.setEndValue(end);
    growth_.start();
}

void WaitingMarksView::paintEvent(QPaintEvent*)
{
    if (drawn_.empty() || grown_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::min(grown_, 1.0));
    for (const double x : drawn_) {
        const QPointF centre(x, y_ + size / 2);
        painter.save();
        // Moving the origin to the centre first makes each mark scale about its own middle. With
        // y_ at 4 and grown_ at 0.5, the centre is at 12 and the circle reaches from 8 to 16.
        painter.translate(centre);
        painter.scale(std::max(grown_, 0.00001), std::max(grown_, 0.00001));
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::ink());
        painter.drawEllipse(QPointF(0, 0), size / 2, size / 2);
        Symbols::paint(painter, QRectF(-size / 2, -size / 2, size, size), QStringLiteral("plus"), symbolSize,
                                  AppColor::canvas());
        painter.restore();
    }
}

} // namespace EditorFeature
