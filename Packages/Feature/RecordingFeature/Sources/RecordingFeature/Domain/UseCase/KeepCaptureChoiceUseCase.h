/*
 * Wraps storing one changed option in a replaceable function; the CaptureChoice variant says which
 * option it is. The test value reports its use and drops the choice.
 */
#pragma once

#include "RecordingFeature/Domain/Model/CaptureChoice.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// Stores one changed option. Runs on the calling thread.
struct KeepCaptureChoiceUseCase {
    std::function<AsyncKit::Task<void>(CaptureChoice choice)> execute;

    static KeepCaptureChoiceUseCase liveValue() { UseCaseDefaults::madeByModule("KeepCaptureChoiceUseCase"); }
    static KeepCaptureChoiceUseCase testValue()
    {
        return {[](CaptureChoice) -> AsyncKit::Task<void> {
            UseCaseDefaults::usedWithoutOverride("KeepCaptureChoiceUseCase");
            // Makes the lambda a coroutine; without it the body would return no Task.
            co_return;
        }};
    }
};

} // namespace RecordingFeature
