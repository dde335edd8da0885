#pragma once

#include "RecordingFeature/Domain/Model/SourceChoice.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// The source choice kept in memory since the last visit of the screen.
struct GetSourceChoiceUseCase {
    std::function<AsyncKit::Task<SourceChoice>()> execute;

    static GetSourceChoiceUseCase liveValue() { UseCaseDefaults::madeByModule("GetSourceChoiceUseCase"); }
    static GetSourceChoiceUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<SourceChoice> {
            UseCaseDefaults::usedWithoutOverride("GetSourceChoiceUseCase");
            co_return SourceChoice{SourceKind::display, std::nullopt};
        }};
    }
};

} // namespace RecordingFeature
