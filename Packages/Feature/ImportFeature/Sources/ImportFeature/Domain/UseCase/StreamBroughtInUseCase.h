/*
 * Holds the closure that opens a stream of finished imports; without a real one, the live value
 * stops the program and the test value reports its use and gives an ended stream.
 */
#pragma once

#include "ImportFeature/Domain/UseCase/ImportUseCaseDefaults.h"
#include "ImportFeature/Domain/Model/BroughtIn.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace ImportFeature {

// A new reader of every import finished from now on.
struct StreamBroughtInUseCase {
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<BroughtIn>>()> execute;

    static StreamBroughtInUseCase liveValue() { UseCaseDefaults::madeByModule("StreamBroughtInUseCase"); }
    static StreamBroughtInUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<AsyncKit::AsyncStream<BroughtIn>> {
            UseCaseDefaults::usedWithoutOverride("StreamBroughtInUseCase");
            // Already finished, so a loop reading it ends instead of waiting forever.
            co_return UseCaseDefaults::finishedStream<BroughtIn>();
        }};
    }
};

} // namespace ImportFeature
