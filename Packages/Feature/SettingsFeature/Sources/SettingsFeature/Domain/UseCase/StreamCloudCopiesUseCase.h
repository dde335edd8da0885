#pragma once

#include "SettingsFeature/Domain/CloudCopies.h"
#include "SettingsFeature/Domain/UseCase/SettingsUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace SettingsFeature {

// Any thread: a new stream of the copy keeper's standing, beginning with the current one.
struct StreamCloudCopiesUseCase {
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<CloudCopies>>()> execute;

    static StreamCloudCopiesUseCase liveValue()
    {
        SettingsUseCaseDefaults::injectedByCoordinator("StreamCloudCopiesUseCase", "repository");
    }
    static StreamCloudCopiesUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<AsyncKit::AsyncStream<CloudCopies>> {
            SettingsUseCaseDefaults::usedWithoutOverride("StreamCloudCopiesUseCase");
            co_return SettingsUseCaseDefaults::finishedStream<CloudCopies>();
        }};
    }
};

} // namespace SettingsFeature
