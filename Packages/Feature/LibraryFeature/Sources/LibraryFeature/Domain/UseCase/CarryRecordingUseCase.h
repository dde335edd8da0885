#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>

#include <FoundationKit/Uuid.h>

#include <functional>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
// Main thread.
struct CarryRecordingUseCase {
    std::function<void(FoundationKit::Uuid id)> execute;

    static CarryRecordingUseCase liveValue() { UseCaseDefaults::stopUninjected("CarryRecordingUseCase"); }
    static CarryRecordingUseCase previewValue() { return liveValue(); }
    static CarryRecordingUseCase testValue()
    {
        return {[](auto&&...) { UseCaseDefaults::report("CarryRecordingUseCase"); }};
    }
};

} // namespace LibraryFeature
