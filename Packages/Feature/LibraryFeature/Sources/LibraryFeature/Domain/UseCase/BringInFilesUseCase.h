#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>

#include <AsyncKit/Task.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
// An empty list is passed on all the same.
struct BringInFilesUseCase {
    std::function<AsyncKit::Task<void>(std::vector<std::filesystem::path> files)> execute;

    static BringInFilesUseCase liveValue() { UseCaseDefaults::stopUninjected("BringInFilesUseCase"); }
    static BringInFilesUseCase previewValue() { return liveValue(); }
    static BringInFilesUseCase testValue()
    {
        return {[](auto&&...) { return UseCaseDefaults::reportedTask<void>("BringInFilesUseCase"); }};
    }
};

} // namespace LibraryFeature
