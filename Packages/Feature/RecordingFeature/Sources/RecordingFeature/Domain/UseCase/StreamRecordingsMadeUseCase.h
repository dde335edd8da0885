/*
 * Holds a replaceable closure that hands out a stream of take identities, with one fallback that
 * stops the program and one that reports its use.
 */
#pragma once

#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace RecordingFeature {

// A new stream of the identity of each finished take.
struct StreamRecordingsMadeUseCase {
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<FoundationKit::Uuid>>()> execute;

    static StreamRecordingsMadeUseCase liveValue() { UseCaseDefaults::madeByModule("StreamRecordingsMadeUseCase"); }
    static StreamRecordingsMadeUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<AsyncKit::AsyncStream<FoundationKit::Uuid>> {
            UseCaseDefaults::usedWithoutOverride("StreamRecordingsMadeUseCase");
            // The stream has already finished, so a loop reading it ends at once instead of
            // waiting for a take.
            co_return UseCaseDefaults::finishedStream<FoundationKit::Uuid>();
        }};
    }
};

} // namespace RecordingFeature
