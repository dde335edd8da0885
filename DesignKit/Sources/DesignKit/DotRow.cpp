/*
 * Paints a row of dots that shows either a set fraction or a running window placed by the wall
 * clock. The phase is worked out from the time at each paint, not counted per tick, so the timer
 * only asks for repaints and a late frame does not shift the motion. Changes of fraction, reduced
 * motion and visibility all pass through updateTimer, which alone starts and stops the timer.
 */
#include "DesignKit/DotRow.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/DesignKitStrings.h"

#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace DesignKit {

namespace {
double secondsSince2001()
{
    constexpr qint64 reference = 978307200000; // 2001-01-01T00:00:00Z in ms since 1970
    return double(QDateTime::currentMSecsSinceEpoch() - reference) / 1000.0;
}
} // namespace

DotRow::DotRow(std::optional<double> fraction, QWidget* parent) : QWidget(parent), fraction_(fraction), frames_(this)
{
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    frames_.setInterval(16);
    connect(&frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    setFraction(fraction);
}

void DotRow::setFraction(std::optional<double> fraction)
{
    fraction_ = fraction;
    setAccessibleDescription(fraction ? DesignKitStrings::percent(*fraction) : QString());
    updateTimer();
    update();
}

void DotRow::setReduceMotion(bool reduce)
{
    // Taken only on the change to reduced motion, so a second call with true does not move the
    // still window.
    if (reduce && !reduceMotion_) frozenPhase_ = phaseAt(secondsSince2001());
    reduceMotion_ = reduce;
    updateTimer();
    update();
}

void DotRow::updateTimer()
{
    // Inside the constructor the widget is not yet visible, so the timer waits for showEvent.
    bool running = !fraction_ && !reduceMotion_ && isVisible();
    if (running && !frames_.isActive()) frames_.start();
    if (!running) frames_.stop();
}

void DotRow::showEvent(QShowEvent*) { updateTimer(); }
void DotRow::hideEvent(QHideEvent*) { updateTimer(); }

int DotRow::dotCount(double width) { return std::max(int(std::floor(width / 7)), 1); }

// Any fraction above 0 lights the first dot: 0.41 of 10 dots gives 4.1, which lights indices 0 to
// 4.
bool DotRow::isLit(int index, int count, double fraction) { return fraction * count > index; }

bool DotRow::isLitRunning(int index, int count, double phase)
{
    // The window's left edge runs from -3 to count, so it slides in and out completely. With 17
    // dots, phase 0.5 gives 7 and lights dots 7, 8 and 9; phases 0 and 1 light none, which hides
    // the wrap.
    double a = phase * (count + 3) - 3;
    return a <= index && index < a + 3;
}

double DotRow::phaseAt(double seconds)
{
    double phase = std::fmod(seconds, 1.2);
    // fmod keeps the sign of its input, so a moment before 2001 needs lifting: -0.3 becomes 0.9,
    // phase 0.75.
    if (phase < 0) phase += 1.2;
    return phase / 1.2;
}

void DotRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int n = dotCount(width());
    const double phase = reduceMotion_ ? frozenPhase_ : phaseAt(secondsSince2001());
    const QColor dim = AppColor::withOpacity(AppColor::ink(), 0.2);
    for (int i = 0; i < n; ++i) {
        bool lit = fraction_ ? isLit(i, n, *fraction_) : isLitRunning(i, n, phase);
        painter.setBrush(lit ? AppColor::ink() : dim);
        painter.drawEllipse(QRectF(7.0 * i + 1, height() / 2.0 - 1.5, 3, 3));
    }
}

} // namespace DesignKit
