/*
 * Holds the closure that opens a stream of notices; the live fallback stops the program, while the
 * test fallback reports its use and still completes.
 */
#pragma once

#include "ImportFeature/Domain/UseCase/ImportUseCaseDefaults.h"
#include "ImportFeature/Domain/Model/ImportNotice.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace ImportFeature {

// A new reader of every notice from now on.
struct StreamNoticesUseCase {
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<ImportNotice>>()> execute;

    static StreamNoticesUseCase liveValue() { UseCaseDefaults::madeByModule("StreamNoticesUseCase"); }
    static StreamNoticesUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<AsyncKit::AsyncStream<ImportNotice>> {
            UseCaseDefaults::usedWithoutOverride("StreamNoticesUseCase");
            // The stream gives no notice and has ended, so a reader's loop stops at its first
            // step.
            co_return UseCaseDefaults::finishedStream<ImportNotice>();
        }};
    }
};

} // namespace ImportFeature
