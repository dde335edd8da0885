#pragma once

#include "RecordingFeature/Domain/Model/SourceChoice.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// Keeps the source choice in memory for the next visit; nothing is written to disk.
struct KeepSourceChoiceUseCase {
    std::function<AsyncKit::Task<void>(SourceChoice choice)> execute;

    static KeepSourceChoiceUseCase liveValue() { UseCaseDefaults::madeByModule("KeepSourceChoiceUseCase"); }
    static KeepSourceChoiceUseCase testValue()
    {
        return {[](SourceChoice) -> AsyncKit::Task<void> {
            UseCaseDefaults::usedWithoutOverride("KeepSourceChoiceUseCase");
            co_return;
        }};
    }
};

} // namespace RecordingFeature
