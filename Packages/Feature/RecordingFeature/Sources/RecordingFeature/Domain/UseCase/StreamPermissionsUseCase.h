#pragma once

#include "RecordingFeature/Domain/Model/PermissionsStanding.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// The permission standings now and after every change; a slow reader sees only the newest one.
struct StreamPermissionsUseCase {
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<PermissionsStanding>>()> execute;

    static StreamPermissionsUseCase liveValue() { UseCaseDefaults::madeByModule("StreamPermissionsUseCase"); }
    static StreamPermissionsUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<AsyncKit::AsyncStream<PermissionsStanding>> {
            UseCaseDefaults::usedWithoutOverride("StreamPermissionsUseCase");
            co_return UseCaseDefaults::finishedStream<PermissionsStanding>();
        }};
    }
};

} // namespace RecordingFeature
