#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>

#include <AsyncKit/AsyncStream.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
// The recording open in the main place, none while none is.
struct StreamMarkedRecordingUseCase {
    std::function<AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>>()> execute;

    static StreamMarkedRecordingUseCase liveValue()
    {
        UseCaseDefaults::stop(
            "StreamMarkedRecordingUseCase is injected by LibraryCoordinator from the LibraryHost it is given.");
    }
    static StreamMarkedRecordingUseCase previewValue() { return liveValue(); }
    static StreamMarkedRecordingUseCase testValue()
    {
        return {[](auto&&...) {
            UseCaseDefaults::report("StreamMarkedRecordingUseCase");
            return UseCaseDefaults::finished<std::optional<FoundationKit::Uuid>>();
        }};
    }
};

} // namespace LibraryFeature
