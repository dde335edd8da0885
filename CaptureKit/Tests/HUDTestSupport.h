/*
 * Lets panel tests run without real time or the real view: a clock moved by hand, a plain widget
 * whose size depends on the phase, and the content functions that create this widget and pass it
 * new phases. Work scheduled on the clock waits until advanceTo reaches its moment. The widget's
 * size hint and sizeOf both come from sizeFor, so a test's expected size and the widget's own
 * cannot drift apart.
 */
#pragma once

#include <CaptureKit/HUDFlight.h>
#include <CaptureKit/RecordingHUD.h>

#include <QPainter>
#include <QWidget>

#include <map>
#include <utility>

namespace HUDTestSupport {

// A clock the test moves: steps run in time order as it passes their moment.
class SteppedClock final : public CaptureKit::HUDClock {
public:
    double now() const override { return now_; }
    // Stored by absolute moment; the multimap keeps steps due at the same moment in the order they
    // were added.
    void after(double seconds, std::function<void()> step) override { due_.emplace(now_ + seconds, std::move(step)); }
    void advanceTo(double moment)
    {
        // The small tolerance absorbs rounding: a step due at 0.1 + 0.2 still runs on advancing to
        // 0.3. The first entry is looked up anew each round, so a step added by another step runs
        // in the same call if it is due.
        while (!due_.empty() && due_.begin()->first <= moment + 1e-9) {
            auto next = due_.begin();
            // The step sees its own moment, not the target: advancing to 3, a step due at 1 that
            // asks for 0.5 more gets 1.5.
            now_ = std::max(now_, next->first);
            // Taken out of the map before it is called, because the step may itself add to the
            // map.
            auto step = std::move(next->second);
            due_.erase(next);
            step();
        }
        now_ = moment;
    }

private:
    double now_ = 0;
    std::multimap<double, std::function<void()>> due_;
};

// Stands in for the panel's view: one opaque rounded shape inside the 22-point margin, of a size per phase.
class StandInView : public QWidget {
public:
    explicit StandInView(const CaptureKit::RecordingPhase& phase) : phase_(phase) {}
    void setPhase(const CaptureKit::RecordingPhase& phase)
    {
        phase_ = phase;
        updateGeometry();
        update();
    }
    const CaptureKit::RecordingPhase& phase() const { return phase_; }
    static QSize sizeFor(const CaptureKit::RecordingPhase& phase)
    {
        using P = CaptureKit::RecordingPhase;
        // Sizes include the margin, so 244 by 88 leaves a drawn shape of 200 by 44.
        if (std::holds_alternative<P::Countdown>(phase.value)) return {244, 204};
        if (std::holds_alternative<P::Recording>(phase.value)) return {365, 92};
        if (std::holds_alternative<P::Finishing>(phase.value)) return {244, 88};
        return {344, 88};
    }
    QSize sizeHint() const override { return sizeFor(phase_); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 40, 44));
        painter.drawRoundedRect(QRectF(rect()).adjusted(22, 22, -22, -22), 20, 20);
    }

private:
    CaptureKit::RecordingPhase phase_;
};

inline CaptureKit::RecordingHUD::Content standIn()
{
    return {
        [](const CaptureKit::RecordingPhase& phase, const std::shared_ptr<CaptureKit::HUDModel>&) -> QWidget* {
            // Returned without a parent. The cast in the second function relies on the view having
            // been made here.
            return new StandInView(phase);
        },
        [](QWidget* view, const CaptureKit::RecordingPhase& phase) { static_cast<StandInView*>(view)->setPhase(phase); },
    };
}

inline FoundationKit::Rect rectOf(const QRect& r)
{
    return FoundationKit::Rect(r.x(), r.y(), r.width(), r.height());
}

inline FoundationKit::Size sizeOf(const CaptureKit::RecordingPhase& phase)
{
    QSize s = StandInView::sizeFor(phase);
    return FoundationKit::Size{double(s.width()), double(s.height())};
}

} // namespace HUDTestSupport
