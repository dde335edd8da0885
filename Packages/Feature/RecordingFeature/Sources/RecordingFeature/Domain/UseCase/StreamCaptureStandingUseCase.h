#pragma once

#include "RecordingFeature/Domain/Model/CaptureStanding.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// A new stream of the standing, beginning with the present one; the newest one kept.
struct StreamCaptureStandingUseCase {
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<CaptureStanding>>()> execute;

    static StreamCaptureStandingUseCase liveValue() { UseCaseDefaults::madeByModule("StreamCaptureStandingUseCase"); }
    static StreamCaptureStandingUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<AsyncKit::AsyncStream<CaptureStanding>> {
            UseCaseDefaults::usedWithoutOverride("StreamCaptureStandingUseCase");
            co_return UseCaseDefaults::finishedStream<CaptureStanding>();
        }};
    }
};

} // namespace RecordingFeature
