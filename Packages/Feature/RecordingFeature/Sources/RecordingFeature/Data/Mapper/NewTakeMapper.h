#pragma once

#include "RecordingFeature/Data/Model/CapturedTakeDataModel.h"

#include <RodeDid/Take.h>

namespace RecordingFeature {

// A finished recording as a take with the user's remembered looks. A take ended from the stop bar ends
// 0.12 s before the press on it, when that leaves more than 0.2 s.
struct NewTakeMapper {
    static constexpr double pressLead = 0.12;
    static constexpr double shortestEnd = 0.2;

    static RodeDid::Take map(const CapturedTakeDataModel& captured);
};

} // namespace RecordingFeature
