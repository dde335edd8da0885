/*
 * Settles one height from three limits, applying the lower one last.
 */
#include "EditorFeature/UI/TracksLayout/TracksHeightRule.h"

#include <algorithm>

namespace EditorFeature {

double TracksHeightRule::shown(double needed, double available, std::optional<double> tracks)
{
    if (!tracks) return std::min(needed, unset);
    const double least = std::min(needed, floor);
    const double room = available - kept;
    const double cap = (available > 0 && room < needed) ? room : needed;
    // Needed 300, tracks 250: available 500 leaves 176, shown; 350 leaves 26, so 84.
    return std::max(least, std::min(cap, *tracks));
}

} // namespace EditorFeature
