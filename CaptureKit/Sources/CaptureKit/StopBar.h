#pragma once

#include "CaptureKit/HUDModel.h"
#include "CaptureKit/HUDPill.h"

#include <FoundationKit/Date.h>

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace CaptureKit {

class RecordingDot;
class StopBarClock;
class StopButton;

// The pill shown while a take starts and records: the dot, the running clock, the Stop control and, while the
// stop hot key is registered, its caption. Without a start moment it waits: faint dot, secondary 00:00 and a
// disabled Stop (the hot key still stops).
class StopBar : public HUDPill {
    Q_OBJECT
public:
    static constexpr int transitionMs = 250;
    static constexpr double glowRadius = 5;
    static constexpr double glowOpacity = 0.9;

    StopBar(std::optional<FoundationKit::Date> since, bool showsHint, std::function<FoundationKit::Date()> now,
            std::shared_ptr<HUDModel> model, QWidget* parent = nullptr);

    // Moving between waiting and running eases the dot, the clock's colour and the control's fill over 0.25 s;
    // the control's enabled state changes at once.
    void setSince(std::optional<FoundationKit::Date> since);
    void setShowsHint(bool shows);

    RecordingDot* dot() const { return dot_; }
    StopBarClock* clock() const { return clock_; }
    StopButton* stopButton() const { return stop_; }
    QLabel* hint() const { return hint_; }
    QVariantAnimation* transition() const { return transition_; }
    // 0 is the waiting look, 1 the running one.
    double look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLook(double look);

    std::shared_ptr<HUDModel> model_;
    RecordingDot* dot_;
    StopBarClock* clock_;
    StopButton* stop_;
    QLabel* hint_;
    QVariantAnimation* transition_;
    double look_ = -1;
    // The glow at full strength for one device scale; drawn at the look's share of it.
    QImage glow_;
};

} // namespace CaptureKit
