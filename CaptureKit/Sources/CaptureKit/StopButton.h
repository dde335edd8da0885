#pragma once

#include <DesignKit/InkButton.h>

namespace CaptureKit {

// The stop bar's Stop control: the kit's ink button (ink tint, 30 high) with the "stop.fill" symbol before its
// title. Its fill is set by the bar, which moves it between the waiting and the live look.
class StopButton : public DesignKit::InkButton {
    Q_OBJECT
public:
    static constexpr double symbolSize = 8;
    static constexpr double labelSpacing = 6;

    explicit StopButton(QWidget* parent = nullptr);

    // The fill while enabled; a disabled control is drawn in the kit's faint colour.
    void setFill(const QColor& fill);
    QColor drawnFill() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    double labelWidth() const;
    QColor fill_;
};

} // namespace CaptureKit
