#pragma once

#include "SettingsFeature/Domain/PermissionKind.h"
#include "SettingsFeature/Domain/UseCase/SettingsUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace SettingsFeature {

// Any thread: asks the system for the permission; the answer arrives on the permission stream.
struct RequestPermissionUseCase {
    std::function<AsyncKit::Task<void>(PermissionKind)> execute;

    static RequestPermissionUseCase liveValue()
    {
        SettingsUseCaseDefaults::injectedByCoordinator("RequestPermissionUseCase", "data source");
    }
    static RequestPermissionUseCase testValue()
    {
        return {[](PermissionKind) -> AsyncKit::Task<void> {
            SettingsUseCaseDefaults::usedWithoutOverride("RequestPermissionUseCase");
            co_return;
        }};
    }
};

} // namespace SettingsFeature
