#pragma once

#include "SettingsFeature/Domain/UseCase/SettingsUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace SettingsFeature {

// Any thread: asks the keeper for the room left and the weight again.
struct MeasureCloudRoomUseCase {
    std::function<AsyncKit::Task<void>()> execute;

    static MeasureCloudRoomUseCase liveValue()
    {
        SettingsUseCaseDefaults::injectedByCoordinator("MeasureCloudRoomUseCase", "repository");
    }
    static MeasureCloudRoomUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<void> {
            SettingsUseCaseDefaults::usedWithoutOverride("MeasureCloudRoomUseCase");
            co_return;
        }};
    }
};

} // namespace SettingsFeature
