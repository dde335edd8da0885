#pragma once

#include "ImportFeature/Domain/UseCase/ImportUseCaseDefaults.h"
#include "ImportFeature/Domain/Model/ImportQuestion.h"

#include <optional>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace ImportFeature {

// A new reader of the waiting question (none when none waits), the current one first, newest only.
struct StreamQuestionUseCase {
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<std::optional<ImportQuestion>>>()> execute;

    static StreamQuestionUseCase liveValue() { UseCaseDefaults::injectedByCoordinator("StreamQuestionUseCase"); }
    static StreamQuestionUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<AsyncKit::AsyncStream<std::optional<ImportQuestion>>> {
            UseCaseDefaults::usedWithoutOverride("StreamQuestionUseCase");
            co_return UseCaseDefaults::finishedStream<std::optional<ImportQuestion>>();
        }};
    }
};

} // namespace ImportFeature
