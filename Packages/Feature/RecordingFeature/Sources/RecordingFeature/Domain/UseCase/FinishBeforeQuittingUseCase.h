#pragma once

#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// Returns once nothing is under way, a recording under way finished as a take.
struct FinishBeforeQuittingUseCase {
    std::function<AsyncKit::Task<void>()> execute;

    static FinishBeforeQuittingUseCase liveValue() { UseCaseDefaults::madeByModule("FinishBeforeQuittingUseCase"); }
    static FinishBeforeQuittingUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<void> {
            UseCaseDefaults::usedWithoutOverride("FinishBeforeQuittingUseCase");
            co_return;
        }};
    }
};

} // namespace RecordingFeature
