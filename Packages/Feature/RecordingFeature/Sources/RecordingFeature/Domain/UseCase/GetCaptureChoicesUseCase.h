/*
 * Wraps reading the kept options in a replaceable function. The test value reports its use through
 * UseCaseDefaults, then answers with fixed options.
 */
#pragma once

#include "RecordingFeature/Domain/Model/CaptureChoices.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// The kept options. Runs on the calling thread.
struct GetCaptureChoicesUseCase {
    std::function<AsyncKit::Task<CaptureChoices>()> execute;

    static GetCaptureChoicesUseCase liveValue() { UseCaseDefaults::madeByModule("GetCaptureChoicesUseCase"); }
    static GetCaptureChoicesUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<CaptureChoices> {
            UseCaseDefaults::usedWithoutOverride("GetCaptureChoicesUseCase");
            // Filled by position, so it follows CaptureChoices' field order: 60 fps, 3 seconds, no
            // sound, no camera, microphone unavailable.
            co_return CaptureChoices{60, 3, SoundChoice::none, std::nullopt, false};
        }};
    }
};

} // namespace RecordingFeature
