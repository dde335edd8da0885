#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>

#include <AsyncKit/Task.h>

#include <functional>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
// The import feature asks the user to choose files.
struct ChooseFilesUseCase {
    std::function<AsyncKit::Task<void>()> execute;

    static ChooseFilesUseCase liveValue() { UseCaseDefaults::stopUninjected("ChooseFilesUseCase"); }
    static ChooseFilesUseCase previewValue() { return liveValue(); }
    static ChooseFilesUseCase testValue()
    {
        return {[](auto&&...) { return UseCaseDefaults::reportedTask<void>("ChooseFilesUseCase"); }};
    }
};

} // namespace LibraryFeature
