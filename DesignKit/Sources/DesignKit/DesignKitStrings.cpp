#include "DesignKit/DesignKitStrings.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace DesignKit::DesignKitStrings {

QString percent(double fraction)
{
    double hundredfold = std::trunc(fraction * 100);
    std::int64_t whole = 0;
    // Not a number reads as nothing done; beyond 64 bits the value is held at the ends.
    if (std::isnan(hundredfold)) whole = 0;
    else if (hundredfold >= 9.2e18) whole = std::numeric_limits<std::int64_t>::max();
    else if (hundredfold <= -9.2e18) whole = std::numeric_limits<std::int64_t>::min();
    else whole = static_cast<std::int64_t>(hundredfold);
    return QString::number(whole) + QStringLiteral(" percent");
}

} // namespace DesignKit::DesignKitStrings
