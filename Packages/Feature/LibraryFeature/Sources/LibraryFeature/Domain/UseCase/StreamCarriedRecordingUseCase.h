#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>

#include <AsyncKit/AsyncStream.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
struct StreamCarriedRecordingUseCase {
    std::function<AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>>()> execute;

    static StreamCarriedRecordingUseCase liveValue()
    {
        UseCaseDefaults::stopUninjected("StreamCarriedRecordingUseCase");
    }
    static StreamCarriedRecordingUseCase previewValue() { return liveValue(); }
    static StreamCarriedRecordingUseCase testValue()
    {
        return {[](auto&&...) {
            UseCaseDefaults::report("StreamCarriedRecordingUseCase");
            return UseCaseDefaults::finished<std::optional<FoundationKit::Uuid>>();
        }};
    }
};

} // namespace LibraryFeature
