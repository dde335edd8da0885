#pragma once

#include <QColor>
#include <QWidget>

namespace CaptureKit {

// The stop bar's 8-point dot. Its glow is drawn by the bar around it, since a glow reaches past the dot's frame.
class RecordingDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 8;

    explicit RecordingDot(QWidget* parent = nullptr);

    const QColor& color() const { return color_; }
    // The glow's opacity: 0 is none.
    double glowOpacity() const { return glowOpacity_; }
    void setLook(const QColor& color, double glowOpacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    double glowOpacity_ = 0;
};

} // namespace CaptureKit
