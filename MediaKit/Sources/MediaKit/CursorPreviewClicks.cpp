/*
 * Keeps hand-made clicks with their start times and works out from the caller's clock which still
 * show.
 */
#include "CursorPreviewClicks.h"

#include <algorithm>

namespace MediaKit {

void CursorPreviewClicks::release(double now, FoundationKit::Point point) {
    std::erase_if(clicks_, [now](const Click& c) { return now - c.startedAt > effectLength; });
    clicks_.push_back({now, point});
}

bool CursorPreviewClicks::pressed(double now) const {
    return std::ranges::any_of(clicks_, [now](const Click& c) {
        const double age = now - c.startedAt;
        // A click stamped later than now has a negative age and doesn't count.
        return age >= 0 && age < pressLength;
    });
}

std::vector<CursorPreviewClicks::Effect> CursorPreviewClicks::effects(double now) const {
    std::vector<Effect> out;
    for (const auto& c : clicks_) {
        const double age = now - c.startedAt;
        // Progress starts at 0 and stays below 1: an age of 0.11 gives 0.2.
        if (age >= 0 && age < effectLength) out.push_back({c.point, age / effectLength});
    }
    return out;
}

} // namespace MediaKit
