#pragma once

#include "EditorFeature/Domain/Model/ReelMap.h"
#include "EditorFeature/Domain/Model/TimeScale.h"
#include "EditorFeature/UI/TrackViews/TrackMarksViewModel.h"

#include <string>
#include <vector>

namespace EditorFeature {

struct RulerInput {
    ReelMap reel;
    TimeScale scale{0, 0};

    bool operator==(const RulerInput&) const = default;
};

// The ruler counts output time: 0:00 at the first kept frame, running on across cuts, each tick at the x of
// the source moment that plays then. Ticks start five before the left edge and end at the right edge (or the
// output's end), so a long take costs no more than a short one.
class RulerMapper {
public:
    using Input = RulerInput;
    using Output = std::vector<RulerMarkViewModel>;

    std::vector<RulerMarkViewModel> map(const RulerInput& input) const;

    // Seconds between major ticks: the first of the steps at least 62 points apart, else an hour.
    static double step(double pointsPerSecond);
    // "m:ss", minutes unbounded ("75:00"), with ".t" when asked ("0:02.5").
    static std::string text(double output, bool tenths);

    bool operator==(const RulerMapper&) const = default;
};

} // namespace EditorFeature
