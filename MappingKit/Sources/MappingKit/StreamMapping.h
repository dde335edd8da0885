#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/TaskHandle.h>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace MappingKit {

namespace detail {

template <class T, class U, class Transform>
AsyncKit::Task<> driveMapped(AsyncKit::AsyncStream<T> source, typename AsyncKit::AsyncStream<U>::Continuation out,
                             Transform transform)
{
    // Ends when the source finishes or this task is cancelled (its reader went away).
    while (auto element = co_await source.next()) out.yield(transform(std::as_const(*element)));
    out.finish();
}

template <class T>
AsyncKit::Task<> driveRemovingRepeats(AsyncKit::AsyncStream<T> source, typename AsyncKit::AsyncStream<T>::Continuation out)
{
    std::optional<T> lastPassed;
    while (auto element = co_await source.next()) {
        if (lastPassed && *lastPassed == *element) continue;
        lastPassed = *element;
        out.yield(std::move(*element));
    }
    out.finish();
}

// One driving task on the pool per new stream; the new stream's end, for any reason, cancels it, which ends
// its read of the source and so releases the source's producer in turn.
template <class U>
AsyncKit::AsyncStream<U> drive(AsyncKit::AsyncStream<U> stream, const typename AsyncKit::AsyncStream<U>::Continuation& out,
                               AsyncKit::Task<> driving)
{
    auto driver = AsyncKit::spawn(AsyncKit::poolExecutor(), std::move(driving));
    out.onTermination([driver] { driver.cancel(); });
    return stream;
}

} // namespace detail

// A new stream carrying transform(element) for each element of `source`, which it takes over. The transform
// runs on the worker pool, one element at a time, in order; it must read only its input and what it captured.
// Every caller states the buffering: newest(1) for streams of a current value, unbounded where every element
// counts.
template <class T, class Transform, class U = std::remove_cvref_t<std::invoke_result_t<Transform&, const T&>>>
AsyncKit::AsyncStream<U> mapped(AsyncKit::AsyncStream<T> source, AsyncKit::BufferingPolicy bufferingPolicy, Transform transform)
{
    auto [stream, out] = AsyncKit::AsyncStream<U>::makeStream(bufferingPolicy);
    auto driving = detail::driveMapped<T, U>(std::move(source), out, std::move(transform));
    return detail::drive(std::move(stream), out, std::move(driving));
}

// A new stream (newest 1) of `source`'s elements without consecutive repeats: an element equal to the last
// one passed on is dropped; the first always passes.
template <class T>
    requires std::equality_comparable<T>
AsyncKit::AsyncStream<T> removingRepeats(AsyncKit::AsyncStream<T> source)
{
    auto [stream, out] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    auto driving = detail::driveRemovingRepeats<T>(std::move(source), out);
    return detail::drive(std::move(stream), out, std::move(driving));
}

} // namespace MappingKit
