#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace DesignKit {

// A closed range of values, lower bound first.
struct ValueRange {
    double lower = 0;
    double upper = 1;
    bool operator==(const ValueRange&) const = default;
};

// The kit's slider: a row of dots with a round knob, driven by dragging or clicking; a double-click restores
// the default value, which is marked under the track. The slider shows `value`; each change the user makes
// is written to it and reported through onChange.
class DotSlider : public QWidget {
    Q_OBJECT
public:
    using Range = ValueRange;

    explicit DotSlider(double value, Range range = {}, int dots = 30, std::optional<double> defaultValue = {},
                       QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    Range range() const { return range_; }
    void setRange(Range range, std::optional<double> defaultValue);
    int dots() const { return dots_; }
    std::optional<double> defaultValue() const { return defaultValue_; }
    bool isHovered() const { return hovered_; }

    // Called with every value the user sets (drag, click, double-click, keyboard steps).
    void onChange(std::function<void(double)> handler) { onChange_ = std::move(handler); }
    // A controlled slider only reports what the hand sets: its knob moves when its owner calls setValue.
    void setControlled(bool controlled) { controlled_ = controlled; }
    bool isControlled() const { return controlled_; }

    // The spoken value: the whole percentage of the fraction.
    QString accessibilityValue() const;
    // Steps of a twentieth of the range, clamped into it.
    void accessibilityIncrement();
    void accessibilityDecrement();

    QSize sizeHint() const override { return {160, 24}; }
    QSize minimumSizeHint() const override { return {24, 24}; }

    // Where a value lies in the range, 0…1.
    static double fraction(double value, Range range);
    // The value at a horizontal position in a slider `width` wide.
    static double valueAt(double x, double width, Range range);
    // Whether dot `index` of `dots` is lit at a fraction.
    static bool isLit(int index, int dots, double fraction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void userSet(double value);

    double value_;
    Range range_;
    int dots_;
    std::optional<double> defaultValue_;
    bool hovered_ = false;
    bool controlled_ = false;
    std::function<void(double)> onChange_;
};

} // namespace DesignKit
