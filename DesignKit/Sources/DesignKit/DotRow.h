#pragma once

#include <QTimer>
#include <QWidget>

#include <optional>

namespace DesignKit {

// A progress row of dots, 3 pt across and 7 pt apart, 8 pt tall and as wide as offered. With a fraction the
// first dots are lit; without one (amount still open) a window of three lit dots runs across every 1.2 s,
// all rows in step with the clock, and stands still while motion is reduced.
class DotRow : public QWidget {
    Q_OBJECT
public:
    explicit DotRow(std::optional<double> fraction = std::nullopt, QWidget* parent = nullptr);

    std::optional<double> fraction() const { return fraction_; }
    void setFraction(std::optional<double> fraction);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);

    // Dots in a row `width` wide: one per 7 pt, at least one.
    static int dotCount(double width);
    // Whether dot `index` of `count` is lit at a fraction.
    static bool isLit(int index, int count, double fraction);
    // Whether dot `index` of `count` is lit in the running row at a phase 0…1.
    static bool isLitRunning(int index, int count, double phase);
    // The running row's phase at a moment, in seconds since 1 January 2001.
    static double phaseAt(double secondsSince2001);

    QSize sizeHint() const override { return {120, 8}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();

    std::optional<double> fraction_;
    bool reduceMotion_ = false;
    double frozenPhase_ = 0;
    QTimer frames_;
};

} // namespace DesignKit
