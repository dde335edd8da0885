/*
 * Shows the time since the start moment and wakes itself at half-second marks. A new start moment,
 * being shown and each timeout all call tick, which repaints only if the text differs, and then
 * schedule, which arms the single-shot timer for the next mark.
 */
#include "CaptureKit/StopBarClock.h"

#include <DesignKit/AppTextStyle.h>
#include <DesignKit/ClockText.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace CaptureKit {

using namespace DesignKit;

namespace {
constexpr double period = 0.5;

QFont clockFont() { return textStyle(AppTextStyle::headline, QFont::Medium); }
} // namespace

StopBarClock::StopBarClock(std::function<FoundationKit::Date()> now, QWidget* parent)
    : QWidget(parent), now_(std::move(now)), text_(clockText(0))
{
    setFont(clockFont());
    setFixedSize(sizeHint());
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        tick();
        schedule();
    });
}

QSize StopBarClock::sizeHint() const
{
    return {fixedWidth, int(std::ceil(QFontMetricsF(clockFont()).height()))};
}

double StopBarClock::elapsed() const { return since_ ? now_().secondsSince1970 - since_->secondsSince1970 : 0; }

void StopBarClock::setSince(std::optional<FoundationKit::Date> since)
{
    since_ = since;
    tick();
    schedule();
}

void StopBarClock::setColor(const QColor& color)
{
    if (color == color_) return;
    color_ = color;
    update();
}

void StopBarClock::tick()
{
    QString text = clockText(elapsed());
    if (text == text_) return;
    text_ = text;
    update();
}

void StopBarClock::schedule()
{
    // Only a shown clock runs: the panel also builds content it merely measures.
    if (!since_ || !isVisible()) {
        timer_.stop();
        return;
    }
    // The next moment since + k × period strictly after now; before `since` that is `since` itself.
    double t = elapsed();
    // Marks are counted from the start moment, so a late wake-up does not delay the ones after it:
    // at 1.2 s the next is 1.5, about 300 ms away, and exactly at 1.5 it is 2.0.
    double next = (std::floor(t / period) + 1) * period;
    // With the start 0.7 s ahead, the formula alone would give -0.5.
    if (t < 0) next = 0;
    // Rounded up, so the wait is not cut short of the mark by a fraction of a millisecond.
    timer_.start(std::max(1, int(std::ceil((next - t) * 1000))));
}

std::optional<int> StopBarClock::nextTickIn() const
{
    if (!timer_.isActive()) return std::nullopt;
    return timer_.remainingTime();
}

void StopBarClock::showEvent(QShowEvent*)
{
    // The timer was off while the clock was hidden, so the text may be out of date.
    tick();
    schedule();
}

void StopBarClock::hideEvent(QHideEvent*) { timer_.stop(); }

void StopBarClock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(clockFont());
    painter.setPen(color_);
    painter.drawText(QRectF(rect()), Qt::AlignLeading | Qt::AlignVCenter, text_);
}

} // namespace CaptureKit
