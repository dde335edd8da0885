#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>
#include <LibraryFeature/Domain/ProjectCatalog.h>

#include <AsyncKit/Task.h>

#include <functional>
#include <optional>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
// None when the change was stored.
struct UpdateProjectsUseCase {
    std::function<AsyncKit::Task<std::optional<ProjectFailure>>(ProjectChange change)> execute;

    static UpdateProjectsUseCase liveValue()
    {
        UseCaseDefaults::stop("UpdateProjectsUseCase is injected from LibraryModule's repository.");
    }
    static UpdateProjectsUseCase previewValue() { return liveValue(); }
    static UpdateProjectsUseCase testValue()
    {
        return {[](auto&&...) {
            return UseCaseDefaults::reportedTask<std::optional<ProjectFailure>>("UpdateProjectsUseCase",
                                                                                ProjectFailure::unavailable);
        }};
    }
};

} // namespace LibraryFeature
