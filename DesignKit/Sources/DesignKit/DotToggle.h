#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace DesignKit {

// The capsule switch of a SwitchRow, 32 × 18 pt: ink track and border with a canvas knob at the trailing end when
// on; canvas track, line border and a secondary knob at the leading end when off. The knob springs between
// the ends. Used only inside the kit.
class DotToggle : public QWidget {
    Q_OBJECT
public:
    explicit DotToggle(bool on, QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);
    // Where the knob is: 0 at the leading end, 1 at the trailing end (between them while it moves).
    double knobPosition() const { return position_; }
    // The knob's centre from the track's leading edge at a position: 9 pt off, 23 pt on.
    static double knobCentre(double position) { return 9 + 14 * position; }

    QSize sizeHint() const override { return {32, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_;
    double position_;
    QVariantAnimation spring_;
};

} // namespace DesignKit
