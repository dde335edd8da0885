#pragma once

#include "RecordingFeature/Domain/Model/SourceListing.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace RecordingFeature {

// Lists the displays and windows again (with new thumbnails) and the cameras.
struct GetSourcesUseCase {
    std::function<AsyncKit::Task<SourceListing>()> execute;

    static GetSourcesUseCase liveValue() { UseCaseDefaults::madeByModule("GetSourcesUseCase"); }
    static GetSourcesUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<SourceListing> {
            UseCaseDefaults::usedWithoutOverride("GetSourcesUseCase");
            co_return SourceListing{};
        }};
    }
};

} // namespace RecordingFeature
