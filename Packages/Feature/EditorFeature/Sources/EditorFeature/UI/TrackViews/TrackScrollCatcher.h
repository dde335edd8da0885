#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace EditorFeature {

// Behind the tracks: turns the wheel and the trackpad over its bounds into sideways scrolling of the tracks and
// swallows them, so nothing else scrolls with them. It takes no clicks or drags. Off, over another window or
// outside its bounds, every wheel event passes; with `sidewaysOnly`, a mostly vertical one passes too (to the
// vertical scroll of tall tracks). An event passed on is ignored by it, so the scroll area behind gets it.
class TrackScrollCatcher : public QWidget {
    Q_OBJECT
public:
    explicit TrackScrollCatcher(QWidget* parent = nullptr);
    ~TrackScrollCatcher() override;

    void setOn(bool on) { isOn_ = on; }
    void setSidewaysOnly(bool sidewaysOnly) { sidewaysOnly_ = sidewaysOnly; }
    // Points, positive towards later times.
    std::function<void(double)> onScroll;

    // The amount of one wheel event, or none when it passes: the horizontal delta unless the vertical one is
    // larger (ties go sideways); a trackpad's pixels as they are, a wheel's notches (120ths) ten points each.
    static std::optional<double> amount(QPointF pixelDelta, QPointF angleDelta, bool sidewaysOnly);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOn_ = false;
    bool sidewaysOnly_ = false;
};

} // namespace EditorFeature
