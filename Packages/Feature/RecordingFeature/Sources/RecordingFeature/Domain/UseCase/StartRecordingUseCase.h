#pragma once

#include "RecordingFeature/Domain/Model/CaptureRequest.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// Starts a recording; a start the repository declines changes nothing and says nothing.
struct StartRecordingUseCase {
    std::function<AsyncKit::Task<void>(CaptureRequest request)> execute;

    static StartRecordingUseCase liveValue() { UseCaseDefaults::madeByModule("StartRecordingUseCase"); }
    static StartRecordingUseCase testValue()
    {
        return {[](CaptureRequest) -> AsyncKit::Task<void> {
            UseCaseDefaults::usedWithoutOverride("StartRecordingUseCase");
            co_return;
        }};
    }
};

} // namespace RecordingFeature
