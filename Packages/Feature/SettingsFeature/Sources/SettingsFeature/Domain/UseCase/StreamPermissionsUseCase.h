#pragma once

#include "SettingsFeature/Domain/PermissionsStanding.h"
#include "SettingsFeature/Domain/UseCase/SettingsUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>

#include <functional>

namespace SettingsFeature {

// Any thread: a new stream of the permission standing, keeping only the newest unread one.
struct StreamPermissionsUseCase {
    std::function<AsyncKit::AsyncStream<PermissionsStanding>()> execute;

    static StreamPermissionsUseCase liveValue()
    {
        SettingsUseCaseDefaults::injectedByCoordinator("StreamPermissionsUseCase", "data source");
    }
    static StreamPermissionsUseCase testValue()
    {
        return {[] {
            SettingsUseCaseDefaults::usedWithoutOverride("StreamPermissionsUseCase");
            return SettingsUseCaseDefaults::finishedStream<PermissionsStanding>();
        }};
    }
};

} // namespace SettingsFeature
