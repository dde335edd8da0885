#include "DesignKit/Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DesignKit::Spring {

namespace {

constexpr double springNear = 0.001;

// Unsettled: the raw motion, which approaches 1 without ever reaching it.
double springMotion(const Damped& spring, double t)
{
    const double omega = 2 * std::numbers::pi / std::max(spring.response, 1e-6);
    const double zeta = std::max(spring.dampingFraction, 0.0);
    if (zeta >= 1) {
        // Overdamped springs are taken as critically damped: the screens ask for none.
        return 1 - (1 + omega * t) * std::exp(-omega * t);
    }
    const double swing = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * t) * (std::cos(swing * t) + zeta * omega / swing * std::sin(swing * t));
}

// The slide's curve is this spring over its 0.32 s, stretched so it ends exactly at 1.
const Damped springSlide{2 * std::numbers::pi * 0.32 / 8.6, 1};

qreal springSlideCurve(qreal progress)
{
    const double seconds = milliseconds / 1000.0;
    return springMotion(springSlide, progress * seconds) / springMotion(springSlide, seconds);
}

} // namespace

double Damped::settlesAfter() const
{
    const double omega = 2 * std::numbers::pi / std::max(response, 1e-6);
    const double zeta = std::clamp(dampingFraction, 1e-3, 1.0);
    if (zeta >= 1) {
        // (1 + ωt) e^(−ωt) falls under the bound: a few steps of Newton from a safe start.
        double x = 10;
        for (int i = 0; i < 20; ++i) x -= ((1 + x) * std::exp(-x) - springNear) / (-x * std::exp(-x));
        return x / omega;
    }
    // The envelope of the swing, 1/√(1−ζ²) · e^(−ζωt), bounds the distance from the end.
    return std::log(1 / (springNear * std::sqrt(1 - zeta * zeta))) / (zeta * omega);
}

int Damped::milliseconds() const
{
    return int(std::ceil(settlesAfter() * 1000));
}

double Damped::at(double seconds) const
{
    if (seconds <= 0) return 0;
    if (seconds >= settlesAfter()) return 1;
    return springMotion(*this, seconds);
}

QEasingCurve curve()
{
    QEasingCurve value;
    value.setCustomType(springSlideCurve);
    return value;
}

} // namespace DesignKit::Spring
