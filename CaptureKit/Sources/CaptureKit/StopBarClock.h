#pragma once

#include <FoundationKit/Date.h>

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace CaptureKit {

// The stop bar's running clock: minutes and seconds since the take began, redrawn on its own at since + k × 0.5 s
// while shown. Its width is fixed, so the bar keeps its size as the digits change.
class StopBarClock : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 52;

    explicit StopBarClock(std::function<FoundationKit::Date()> now, QWidget* parent = nullptr);

    // None shows 00:00 and stops the schedule.
    void setSince(std::optional<FoundationKit::Date> since);
    const std::optional<FoundationKit::Date>& since() const { return since_; }
    const QString& text() const { return text_; }
    const QColor& color() const { return color_; }
    void setColor(const QColor& color);
    // When the next redraw is due, in milliseconds from now; none while it is not running.
    std::optional<int> nextTickIn() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void schedule();
    double elapsed() const;

    std::function<FoundationKit::Date()> now_;
    std::optional<FoundationKit::Date> since_;
    QString text_;
    QColor color_;
    QTimer timer_;
};

} // namespace CaptureKit
