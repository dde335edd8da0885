#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <string>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
struct RenameRecordingUseCase {
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid id, std::string name)> execute;

    static RenameRecordingUseCase liveValue() { UseCaseDefaults::stopUninjected("RenameRecordingUseCase"); }
    static RenameRecordingUseCase previewValue() { return liveValue(); }
    static RenameRecordingUseCase testValue()
    {
        return {[](auto&&...) { return UseCaseDefaults::reportedTask<void>("RenameRecordingUseCase"); }};
    }
};

} // namespace LibraryFeature
