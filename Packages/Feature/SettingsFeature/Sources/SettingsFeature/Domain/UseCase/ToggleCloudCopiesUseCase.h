/*
 * Holds the copy switch as a replaceable asynchronous function; the live fallback stops the
 * program, and the test fallback reports an issue and switches nothing.
 */
#pragma once

#include "SettingsFeature/Domain/UseCase/SettingsUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace SettingsFeature {

// Any thread: switches copies on or off.
struct ToggleCloudCopiesUseCase {
    std::function<AsyncKit::Task<void>(bool)> execute;

    static ToggleCloudCopiesUseCase liveValue()
    {
        SettingsUseCaseDefaults::injectedByCoordinator("ToggleCloudCopiesUseCase", "repository");
    }
    static ToggleCloudCopiesUseCase testValue()
    {
        return {[](bool) -> AsyncKit::Task<void> {
            SettingsUseCaseDefaults::usedWithoutOverride("ToggleCloudCopiesUseCase");
            // This makes the lambda a coroutine; without it the body would have to return a Task
            // itself.
            co_return;
        }};
    }
};

} // namespace SettingsFeature
