#pragma once

#include <QEasingCurve>

namespace DesignKit {

// The one spring of everything that moves. A spring is given by its response (seconds of one undamped swing)
// and damping fraction (1: critically damped, no overshoot; below 1 it overshoots a little and comes back).
namespace Spring {

struct Damped {
    double response = 0.32;
    double dampingFraction = 1;

    // Where a spring let go at 0 towards 1 stands after `seconds`: 0 at the start, exactly 1 from
    // `settlesAfter()` on.
    double at(double seconds) const;
    // Seconds until it stays within a thousandth of its end.
    double settlesAfter() const;
    int milliseconds() const;

    bool operator==(const Damped&) const = default;
};

// The slide of switches and panels: critically damped, run over 0.32 s. Quick start, no overshoot, settled at
// the end.
constexpr int milliseconds = 320;

QEasingCurve curve();

} // namespace Spring

} // namespace DesignKit
