#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <memory>
#include <vector>

namespace LibraryFeatureTests {

// The panel's use cases as the reducer tests drive them: calls the test may hold until it lets them go,
// and streams it feeds. All on the GUI thread.

// Calls that wait, while `holding`, until release().
struct Held {
    bool holding = false;
    std::vector<AsyncKit::AsyncStream<bool>::Continuation> waiting;

    AsyncKit::Task<void> pass()
    {
        if (!holding) co_return;
        auto [gate, opener] = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        waiting.push_back(opener);
        co_await gate.next();
    }
    // The held calls still waiting (a cancelled one counts as gone).
    std::size_t count() const
    {
        std::size_t open = 0;
        for (const auto& opener : waiting) open += opener.isOpen() ? 1 : 0;
        return open;
    }
    void release()
    {
        for (const auto& opener : waiting) opener.finish();
        waiting.clear();
    }
};

// One stream per call, each fed by the test; `ended` counts the streams whose reader went away.
template <class T>
struct Feeds {
    std::vector<typename AsyncKit::AsyncStream<T>::Continuation> feeds;
    std::shared_ptr<int> ended = std::make_shared<int>(0);

    AsyncKit::AsyncStream<T> make()
    {
        auto [stream, feed] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        feed.onTermination([ended = ended] { ++*ended; });
        feeds.push_back(feed);
        return std::move(stream);
    }
    void yield(T value) const { feeds.back().yield(std::move(value)); }
    std::size_t calls() const { return feeds.size(); }
};

} // namespace LibraryFeatureTests
