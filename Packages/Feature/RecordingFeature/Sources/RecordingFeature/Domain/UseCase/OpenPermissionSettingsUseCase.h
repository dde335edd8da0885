/*
 * Wraps opening the settings for one permission in a replaceable function, with the kind passed at
 * each call. The test value ignores the kind and only reports its use.
 */
#pragma once

#include "RecordingFeature/Domain/Model/PermissionKind.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// Opens the desktop's settings where that permission is given.
struct OpenPermissionSettingsUseCase {
    std::function<AsyncKit::Task<void>(PermissionKind kind)> execute;

    static OpenPermissionSettingsUseCase liveValue() { UseCaseDefaults::madeByModule("OpenPermissionSettingsUseCase"); }
    static OpenPermissionSettingsUseCase testValue()
    {
        return {[](PermissionKind) -> AsyncKit::Task<void> {
            UseCaseDefaults::usedWithoutOverride("OpenPermissionSettingsUseCase");
            // Needed although nothing follows: it makes the lambda a coroutine that yields the
            // Task.
            co_return;
        }};
    }
};

} // namespace RecordingFeature
