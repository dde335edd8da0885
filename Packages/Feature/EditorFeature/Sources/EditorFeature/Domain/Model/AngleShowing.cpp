/*
 * Decides which angle is on screen at a given time and turns slide steps into seconds. A lane is
 * first reduced to its pieces, spans and hidden flag, and the search then runs over a list of
 * these.
 */
#include "EditorFeature/Domain/Model/AngleShowing.h"

#include <algorithm>

namespace EditorFeature {

std::optional<std::size_t> AngleShowing::shown(double at, const std::vector<AngleShowing>& among)
{
    // Tests before it decrements, so the unsigned index never wraps: three angles are visited as
    // 2, 1, 0, and an empty list not at all.
    for (std::size_t i = among.size(); i-- > 0;) {
        const AngleShowing& angle = among[i];
        if (angle.isHidden) continue;
        const bool placed = std::any_of(angle.pieces.begin(), angle.pieces.end(),
                                        [at](const RodeDid::Range& piece) { return piece.contains(at); });
        // An angle ruled out here does not end the search; the next earlier one gets its turn.
        if (!placed) continue;
        // Placed without footage there: the angle has nothing to show.
        const bool filmed = std::any_of(angle.spans.begin(), angle.spans.end(),
                                        [at](const RodeDid::ClosedRange& span) { return span.contains(at); });
        if (filmed) return i;
    }
    return std::nullopt;
}

AngleShowing showing(const AngleLane& lane)
{
    AngleShowing showing;
    showing.pieces.reserve(lane.pieces.size());
    for (const AnglePiece& piece : lane.pieces) showing.pieces.push_back({piece.start, piece.end});
    showing.spans.reserve(lane.spans.size());
    for (const AngleSpan& span : lane.spans) showing.spans.push_back({span.start, span.end});
    showing.isHidden = lane.isHidden;
    return showing;
}

double seconds(AngleSlide slide, double fps)
{
    // At 50 fps a frame is 0.02 s; a rate of 0 counts as 1, which avoids dividing by zero and
    // gives 1 s.
    const double frame = 1 / std::max(1.0, fps);
    switch (slide) {
    case AngleSlide::secondBack: return -1;
    case AngleSlide::tenthBack: return -0.1;
    case AngleSlide::frameBack: return -frame;
    case AngleSlide::frameOn: return frame;
    case AngleSlide::tenthOn: return 0.1;
    case AngleSlide::secondOn: return 1;
    }
    return 0;
}

} // namespace EditorFeature
