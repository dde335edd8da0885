#pragma once

#include <AsyncKit/Fanout.h>
#include <AsyncKit/Task.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace FeatureFakes {

// A feature's stream as a test drives it: every reader gets a stream of its own, which starts with the
// current value (for streams made with a starting value) and then gets every value fed, until finish().
// Safe from any thread.
template <class T>
class FakeStream {
public:
    FakeStream() = default;
    explicit FakeStream(T starting) { state_->current.emplace(std::move(starting)); }

    // A stream use case: a new reader per call.
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<T>>()> useCase() const
    {
        return [state = state_] { return ready(open(state)); };
    }
    // The same stream, made at once (for the closures of hosts and environments).
    std::function<AsyncKit::AsyncStream<T>()> maker() const
    {
        return [state = state_] { return open(state); };
    }

    // Gives the value to every open reader; with a starting value, later readers start from it.
    void feed(const T& value) const
    {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->current) state_->current = value;
        }
        state_->fanout.send(value);
    }
    // Ends every reader's stream; later readers get only their starting value and the end.
    void finish() const { state_->fanout.finish(); }

    // Readers whose stream is still open.
    std::size_t openReaders() const { return state_->fanout.readerCount(); }
    // Streams made so far.
    int streamsMade() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->made;
    }

private:
    struct State {
        std::mutex mutex;
        std::optional<T> current;
        int made = 0;
        AsyncKit::Fanout<T> fanout;
    };

    static AsyncKit::AsyncStream<T> open(const std::shared_ptr<State>& state)
    {
        std::optional<T> starting;
        {
            std::lock_guard lock(state->mutex);
            ++state->made;
            starting = state->current;
        }
        return state->fanout.stream(AsyncKit::BufferingPolicy::unbounded(), std::move(starting));
    }
    static AsyncKit::Task<AsyncKit::AsyncStream<T>> ready(AsyncKit::AsyncStream<T> stream) { co_return std::move(stream); }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace FeatureFakes
