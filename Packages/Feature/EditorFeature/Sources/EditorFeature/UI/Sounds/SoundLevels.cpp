#include "EditorFeature/UI/Sounds/SoundLevels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace EditorFeature {

double SoundLevels::shown(double volume)
{
    // Written so that not a number falls to 0.
    return volume > 0 ? std::min(volume, 1.0) : 0;
}

double SoundLevels::lineY(double volume)
{
    return (1 - shown(volume)) * bandHeight + bandTop;
}

double SoundLevels::volumeAt(double y)
{
    const double level = 1 - (y - bandTop) / bandHeight;
    if (!(level > 0)) return 0;
    return std::round(std::min(level, 1.0) * steps) / steps;
}

std::string SoundLevels::levelText(double volume, bool muted)
{
    if (muted) return "Silenced";
    const double percent = std::round(volume * 100);
    // 2^63 is exact as a double; anything at or past either end saturates rather than convert.
    constexpr double limit = 9223372036854775808.0;
    std::int64_t whole = 0;
    if (percent >= limit) whole = std::numeric_limits<std::int64_t>::max();
    else if (percent < -limit) whole = std::numeric_limits<std::int64_t>::min();
    else if (percent == percent) whole = static_cast<std::int64_t>(percent);
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, whole).ptr;
    return std::string(text, end) + "%";
}

} // namespace EditorFeature
