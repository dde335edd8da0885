#pragma once

#include "RecordingFeature/Domain/Model/CaptureStanding.h"

namespace RecordingFeature {

// Whether nothing is under way, which is all the screen follows of the standing.
struct StandingViewModel {
    bool isIdle = true;

    bool operator==(const StandingViewModel&) const = default;
};

struct StandingViewModelMapper {
    using Input = CaptureStanding;
    using Output = StandingViewModel;

    StandingViewModel map(const CaptureStanding& standing) const
    {
        return {std::holds_alternative<CaptureStanding::Idle>(standing.value)};
    }
};

} // namespace RecordingFeature
