#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>

#include <functional>
#include <utility>

namespace IntegrationKit {

// A stream at once, fed by a pool task with the values of the stream `source` answers later, each turned by
// `transform`. It finishes when the source finishes; when its reader stops, the task is cancelled and the
// source stops being read.
template <class T, class U>
AsyncKit::AsyncStream<U> forwarded(std::function<AsyncKit::Task<AsyncKit::AsyncStream<T>>()> source,
                                   AsyncKit::BufferingPolicy buffering, std::function<U(T)> transform)
{
    auto [stream, continuation] = AsyncKit::AsyncStream<U>::makeStream(buffering);
    auto task = AsyncKit::spawn(AsyncKit::poolExecutor(),
                                [source = std::move(source), transform = std::move(transform),
                                 continuation = continuation]() -> AsyncKit::Task<void> {
                                    auto input = co_await source();
                                    while (auto value = co_await input.next()) {
                                        if (continuation.yield(transform(std::move(*value))) ==
                                            AsyncKit::YieldResult::terminated) {
                                            break;
                                        }
                                    }
                                    continuation.finish();
                                });
    continuation.onTermination([task] { task.cancel(); });
    return std::move(stream);
}

} // namespace IntegrationKit
