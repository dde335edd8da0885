#pragma once

#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <functional>

namespace RecordingFeature {

// Main thread: true while anything is under way (counting down, starting, recording, finishing).
struct IsRecordingUseCase {
    std::function<bool()> execute;

    static IsRecordingUseCase liveValue() { UseCaseDefaults::madeByModule("IsRecordingUseCase"); }
    static IsRecordingUseCase testValue()
    {
        return {[] {
            UseCaseDefaults::usedWithoutOverride("IsRecordingUseCase");
            return false;
        }};
    }
};

} // namespace RecordingFeature
