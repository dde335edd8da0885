#pragma once

#include <QEasingCurve>

namespace DesignKit {

// The one easing of everything that slides: a critically damped spring with a response of 0.32 s, run over
// that time. Quick start, no overshoot, settled at the end.
namespace Spring {

constexpr int milliseconds = 320;

QEasingCurve curve();

} // namespace Spring

} // namespace DesignKit
