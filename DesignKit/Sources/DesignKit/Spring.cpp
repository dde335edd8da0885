#include "DesignKit/Spring.h"

#include <cmath>

namespace DesignKit::Spring {

namespace {

qreal settle(qreal t)
{
    constexpr double omega = 8.6;
    const double settled = 1 - (1 + omega) * std::exp(-omega);
    return (1 - (1 + omega * t) * std::exp(-omega * t)) / settled;
}

} // namespace

QEasingCurve curve()
{
    QEasingCurve value;
    value.setCustomType(settle);
    return value;
}

} // namespace DesignKit::Spring
