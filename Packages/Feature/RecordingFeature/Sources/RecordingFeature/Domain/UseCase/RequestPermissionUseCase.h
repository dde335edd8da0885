#pragma once

#include "RecordingFeature/Domain/Model/PermissionKind.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// Asks for a permission and returns once asked: the answer arrives only through the permissions stream.
struct RequestPermissionUseCase {
    std::function<AsyncKit::Task<void>(PermissionKind kind)> execute;

    static RequestPermissionUseCase liveValue() { UseCaseDefaults::madeByModule("RequestPermissionUseCase"); }
    static RequestPermissionUseCase testValue()
    {
        return {[](PermissionKind) -> AsyncKit::Task<void> {
            UseCaseDefaults::usedWithoutOverride("RequestPermissionUseCase");
            co_return;
        }};
    }
};

} // namespace RecordingFeature
