#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>
#include <LibraryFeature/Domain/Shelf.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>
#include <memory>
#include <string>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
// Every call is a reader of its own, each shelf narrowed by the given text (blank text narrows nothing, and
// the readers then share the repository's shelf).
struct StreamShelfUseCase {
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<std::shared_ptr<const Shelf>>>(std::string search)> execute;

    static StreamShelfUseCase liveValue() { UseCaseDefaults::stopUninjected("StreamShelfUseCase"); }
    static StreamShelfUseCase previewValue() { return liveValue(); }
    static StreamShelfUseCase testValue()
    {
        return {[](auto&&...) {
            return UseCaseDefaults::reportedTask<AsyncKit::AsyncStream<std::shared_ptr<const Shelf>>>(
                "StreamShelfUseCase", UseCaseDefaults::finished<std::shared_ptr<const Shelf>>());
        }};
    }
};

} // namespace LibraryFeature
