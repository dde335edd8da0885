#pragma once

#include <StoreKit/Issues.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>
#include <string>
#include <vector>

// The sample's use cases, each its own dependency key: a live value that stops the program (the module
// always sets the real one) and a test value that reports its misuse and answers something neutral.

using Names = std::vector<std::string>;

struct StreamNamesUseCase {
    std::function<AsyncKit::AsyncStream<Names>(std::string query)> execute;

    static StreamNamesUseCase liveValue()
    {
        StoreKit::fatalStop("StreamNamesUseCase is made by ShelfModule, never read by a scene.");
    }
    static StreamNamesUseCase testValue()
    {
        return {[](std::string) {
            StoreKit::reportIssue("StreamNamesUseCase was used without being overridden.");
            auto [stream, continuation] = AsyncKit::AsyncStream<Names>::makeStream(AsyncKit::BufferingPolicy::unbounded());
            continuation.finish();
            return std::move(stream);
        }};
    }
};

struct TrashNameUseCase {
    std::function<AsyncKit::Task<void>(std::string name)> execute;

    static TrashNameUseCase liveValue()
    {
        StoreKit::fatalStop("TrashNameUseCase is made by ShelfModule, never read by a scene.");
    }
    static TrashNameUseCase testValue()
    {
        return {[](std::string) -> AsyncKit::Task<void> {
            StoreKit::reportIssue("TrashNameUseCase was used without being overridden.");
            co_return;
        }};
    }
};
