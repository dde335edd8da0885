#pragma once

#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// Stops what is under way, as if from elsewhere than the bar.
struct StopRecordingUseCase {
    std::function<AsyncKit::Task<void>()> execute;

    static StopRecordingUseCase liveValue() { UseCaseDefaults::madeByModule("StopRecordingUseCase"); }
    static StopRecordingUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<void> {
            UseCaseDefaults::usedWithoutOverride("StopRecordingUseCase");
            co_return;
        }};
    }
};

} // namespace RecordingFeature
