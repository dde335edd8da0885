#pragma once

#include "ImportFeature/Domain/UseCase/ImportUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace ImportFeature {

// A new reader of whether a question waits: the present state first, then only its changes.
struct StreamQuestionWaitingUseCase {
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<bool>>()> execute;

    static StreamQuestionWaitingUseCase liveValue() { UseCaseDefaults::madeByModule("StreamQuestionWaitingUseCase"); }
    static StreamQuestionWaitingUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<AsyncKit::AsyncStream<bool>> {
            UseCaseDefaults::usedWithoutOverride("StreamQuestionWaitingUseCase");
            co_return UseCaseDefaults::finishedStream<bool>();
        }};
    }
};

} // namespace ImportFeature
