#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <StoreKit/Issues.h>

#include <string>
#include <string_view>

namespace LibraryFeature::UseCaseDefaults {

// The live value of a use case that exists only as injected.
[[noreturn]] inline void stop(std::string_view text)
{
    StoreKit::fatalStop(text);
}

// The live value of a use case the coordinator injects from the module's one repository.
[[noreturn]] inline void stopUninjected(std::string_view useCase)
{
    stop(std::string(useCase) + " is injected by LibraryCoordinator from the one repository LibraryModule keeps.");
}

// What a test value says when it is called.
inline void report(std::string_view useCase)
{
    StoreKit::reportIssue(std::string(useCase) + " was used without being overridden.");
}

// A stream that has already ended.
template <class T>
AsyncKit::AsyncStream<T> finished()
{
    auto [stream, continuation] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    continuation.finish();
    return std::move(stream);
}

// Reports when it runs, then answers the neutral value.
template <class T>
AsyncKit::Task<T> reportedTask(std::string useCase, T answer)
{
    report(useCase);
    co_return std::move(answer);
}

template <class T>
    requires std::is_void_v<T>
AsyncKit::Task<void> reportedTask(std::string useCase)
{
    report(useCase);
    co_return;
}

} // namespace LibraryFeature::UseCaseDefaults
