#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
struct TrashRecordingUseCase {
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid id)> execute;

    static TrashRecordingUseCase liveValue() { UseCaseDefaults::stopUninjected("TrashRecordingUseCase"); }
    static TrashRecordingUseCase previewValue() { return liveValue(); }
    static TrashRecordingUseCase testValue()
    {
        return {[](auto&&...) { return UseCaseDefaults::reportedTask<void>("TrashRecordingUseCase"); }};
    }
};

} // namespace LibraryFeature
