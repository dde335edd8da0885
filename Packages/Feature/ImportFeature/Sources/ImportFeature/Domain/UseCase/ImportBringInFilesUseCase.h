#pragma once

#include "ImportFeature/Domain/UseCase/ImportUseCaseDefaults.h"
#include "ImportFeature/Domain/Model/FilesToBringIn.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace ImportFeature {

// Queues the files; returns when they are described and queued or put to the question.
struct BringInFilesUseCase {
    std::function<AsyncKit::Task<void>(FilesToBringIn)> execute;

    static BringInFilesUseCase liveValue() { UseCaseDefaults::madeByModule("BringInFilesUseCase"); }
    static BringInFilesUseCase testValue()
    {
        return {[](FilesToBringIn) -> AsyncKit::Task<void> {
            UseCaseDefaults::usedWithoutOverride("BringInFilesUseCase");
            co_return;
        }};
    }
};

} // namespace ImportFeature
