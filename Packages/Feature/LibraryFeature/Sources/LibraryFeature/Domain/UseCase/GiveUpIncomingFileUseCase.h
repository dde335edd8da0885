#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
struct GiveUpIncomingFileUseCase {
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid id)> execute;

    static GiveUpIncomingFileUseCase liveValue() { UseCaseDefaults::stopUninjected("GiveUpIncomingFileUseCase"); }
    static GiveUpIncomingFileUseCase previewValue() { return liveValue(); }
    static GiveUpIncomingFileUseCase testValue()
    {
        return {[](auto&&...) { return UseCaseDefaults::reportedTask<void>("GiveUpIncomingFileUseCase"); }};
    }
};

} // namespace LibraryFeature
