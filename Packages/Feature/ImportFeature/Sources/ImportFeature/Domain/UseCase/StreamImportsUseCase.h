/*
 * Holds the closure that opens a stream of import lists, with a live fallback that stops the
 * program and a test fallback that reports its use and gives an ended stream.
 */
#pragma once

#include "ImportFeature/Domain/UseCase/ImportUseCaseDefaults.h"
#include "ImportFeature/Domain/Model/ImportEntry.h"

#include <vector>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace ImportFeature {

// A new reader of the imports under way, the current list first, newest only.
struct StreamImportsUseCase {
    // Each element is a whole list, not a change to the one before, so a reader can replace what
    // it shows.
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<std::vector<ImportEntry>>>()> execute;

    static StreamImportsUseCase liveValue() { UseCaseDefaults::madeByModule("StreamImportsUseCase"); }
    static StreamImportsUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<AsyncKit::AsyncStream<std::vector<ImportEntry>>> {
            UseCaseDefaults::usedWithoutOverride("StreamImportsUseCase");
            co_return UseCaseDefaults::finishedStream<std::vector<ImportEntry>>();
        }};
    }
};

} // namespace ImportFeature
