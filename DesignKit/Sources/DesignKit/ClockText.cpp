#include "DesignKit/ClockText.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace DesignKit {

QString clockText(double seconds, bool tenths)
{
    std::int64_t t = 0;
    if (std::isfinite(seconds) && seconds > 0) {
        // A hair below a tenth counts as that tenth. Beyond 64 bits of tenths the value is held at the top.
        double whole = std::floor(seconds * 10 + 0.0001);
        t = whole >= 9.2e18 ? INT64_MAX : static_cast<std::int64_t>(whole);
    }
    char text[64];
    int length = std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64, t / 600, (t / 10) % 60);
    if (tenths) length += std::snprintf(text + length, sizeof text - length, ".%" PRId64, t % 10);
    return QString::fromLatin1(text, length);
}

} // namespace DesignKit
