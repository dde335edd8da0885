#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
struct PutBackRecordingUseCase {
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid id)> execute;

    static PutBackRecordingUseCase liveValue() { UseCaseDefaults::stopUninjected("PutBackRecordingUseCase"); }
    static PutBackRecordingUseCase previewValue() { return liveValue(); }
    static PutBackRecordingUseCase testValue()
    {
        return {[](auto&&...) { return UseCaseDefaults::reportedTask<void>("PutBackRecordingUseCase"); }};
    }
};

} // namespace LibraryFeature
