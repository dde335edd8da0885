#pragma once

#include <AsyncKit/TaskState.h>

#include <cassert>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace AsyncKit {

// What a stream keeps of the values its reader has not taken yet.
struct BufferingPolicy {
    enum class Kind { unbounded, newest, oldest };
    Kind kind = Kind::unbounded;
    std::size_t limit = 0;

    static BufferingPolicy unbounded() { return {Kind::unbounded, 0}; }
    // Keeps the newest n unread values; an older one makes room.
    static BufferingPolicy newest(std::size_t n) { return {Kind::newest, n}; }
    // Keeps the oldest n unread values; a newer one is dropped.
    static BufferingPolicy oldest(std::size_t n) { return {Kind::oldest, n}; }

    bool operator==(const BufferingPolicy&) const = default;
};

// What became of a yielded value: taken or buffered, dropped by the policy (the value itself for oldest-n,
// the oldest buffered one for newest-n), or refused because the stream has ended.
enum class YieldResult { enqueued, dropped, terminated };

namespace detail {

template <class T>
class StreamCore {
public:
    explicit StreamCore(BufferingPolicy policy) : policy_(policy) {}

    struct Waiter {
        std::shared_ptr<TaskState> task;
        std::coroutine_handle<> handle;
        std::optional<T> value;
        bool resolved = false;  // a value or the end was handed over
        bool cancelled = false; // the reader's task was cancelled before the wait was published
    };

    YieldResult yield(T value)
    {
        std::unique_lock lock(mutex_);
        if (phase_ != Phase::open) return YieldResult::terminated;
        if (waiter_) {
            auto waiter = std::exchange(waiter_, nullptr);
            waiter->value.emplace(std::move(value));
            waiter->resolved = true;
            lock.unlock();
            waiter->task->schedule(waiter->handle);
            return YieldResult::enqueued;
        }
        switch (policy_.kind) {
        case BufferingPolicy::Kind::unbounded:
            buffer_.push_back(std::move(value));
            return YieldResult::enqueued;
        case BufferingPolicy::Kind::oldest:
            if (buffer_.size() >= policy_.limit) return YieldResult::dropped;
            buffer_.push_back(std::move(value));
            return YieldResult::enqueued;
        case BufferingPolicy::Kind::newest: {
            if (policy_.limit == 0) return YieldResult::dropped;
            std::optional<T> evicted;
            if (buffer_.size() >= policy_.limit) {
                evicted.emplace(std::move(buffer_.front()));
                buffer_.pop_front();
            }
            buffer_.push_back(std::move(value));
            lock.unlock(); // the evicted value is destroyed outside the lock
            return evicted ? YieldResult::dropped : YieldResult::enqueued;
        }
        }
        return YieldResult::dropped;
    }

    // No more values: what is buffered can still be read, then the reader sees the end.
    void finish() { end(Phase::finished); }
    // The reader has gone (stopped, cancelled or dropped the stream): the buffer is discarded.
    void terminate() { end(Phase::terminated); }

    void setOnTermination(std::function<void()> handler)
    {
        std::unique_lock lock(mutex_);
        if (phase_ == Phase::open) {
            std::swap(onTermination_, handler);
            lock.unlock();
            return; // the replaced handler is destroyed outside the lock
        }
        lock.unlock();
        // Set too late to be told: the stream has already ended, so it is told now.
        if (handler) handler();
    }

    bool isOpen() const
    {
        std::lock_guard lock(mutex_);
        return phase_ == Phase::open;
    }

    // For next(): a value at once, the end at once, or (when neither) the waiter is published.
    enum class Take { value, end, waiting };
    Take take(std::optional<T>& out, const std::shared_ptr<Waiter>& waiter)
    {
        std::lock_guard lock(mutex_);
        if (!buffer_.empty()) {
            out.emplace(std::move(buffer_.front()));
            buffer_.pop_front();
            return Take::value;
        }
        if (phase_ != Phase::open || waiter->cancelled) return Take::end;
        assert(!waiter_ && "an AsyncStream has one reader, reading one value at a time");
        waiter_ = waiter;
        return Take::waiting;
    }

    // The reading task was cancelled while `waiter` waited: answers true when this call ended the wait.
    bool cancelWait(const std::shared_ptr<Waiter>& waiter)
    {
        {
            std::lock_guard lock(mutex_);
            if (waiter->resolved) return false;
            waiter->cancelled = true;
            if (waiter_ != waiter) return false; // not published yet: take() will see the flag
            waiter_ = nullptr;
            waiter->resolved = true;
        }
        terminate();
        return true;
    }

private:
    enum class Phase { open, finished, terminated };

    void end(Phase next)
    {
        std::function<void()> handler;
        std::shared_ptr<Waiter> waiter;
        std::deque<T> discarded;
        {
            std::lock_guard lock(mutex_);
            if (phase_ == Phase::terminated || phase_ == next) return;
            if (phase_ == Phase::open) handler = std::move(onTermination_);
            onTermination_ = nullptr;
            phase_ = next;
            if (next == Phase::terminated) discarded.swap(buffer_);
            if (waiter_) {
                waiter = std::exchange(waiter_, nullptr);
                waiter->resolved = true;
            }
        }
        if (handler) handler();
        if (waiter) waiter->task->schedule(waiter->handle);
    }

    mutable std::mutex mutex_;
    BufferingPolicy policy_;
    std::deque<T> buffer_;
    Phase phase_ = Phase::open;
    std::function<void()> onTermination_;
    std::shared_ptr<Waiter> waiter_;
};

} // namespace detail

// A stream of values with one reader, fed through its Continuation from any thread.
//
// The reader is a task: `while (auto value = co_await stream.next()) ...`. next() gives an empty optional
// when the stream has finished and its buffer is read, and also (ending the stream) when the reading task is
// cancelled. The onTermination handler runs exactly once, on whichever thread ends the stream: at finish(),
// when the reader's task is cancelled while reading, or when the reader drops the stream. Dropping every copy
// of the continuation finishes the stream, so a reader never waits for a producer that is gone.
template <class T>
class AsyncStream {
    using Core = detail::StreamCore<T>;

public:
    // The feeding end. Copies share one stream. Every member is safe from any thread and never blocks.
    class Continuation {
    public:
        Continuation() = default;

        YieldResult yield(T value) const
        {
            return link_ ? link_->core->yield(std::move(value)) : YieldResult::terminated;
        }
        void finish() const
        {
            if (link_) link_->core->finish();
        }
        // Replaces the handler; runs it at once when the stream has already ended.
        void onTermination(std::function<void()> handler) const
        {
            if (link_) link_->core->setOnTermination(std::move(handler));
            else if (handler) handler();
        }
        // False once the stream has finished or its reader has gone.
        bool isOpen() const { return link_ && link_->core->isOpen(); }

    private:
        friend class AsyncStream;
        struct Link {
            explicit Link(std::shared_ptr<Core> core) : core(std::move(core)) {}
            Link(const Link&) = delete;
            Link& operator=(const Link&) = delete;
            ~Link() { core->finish(); }
            std::shared_ptr<Core> core;
        };
        explicit Continuation(std::shared_ptr<Core> core) : link_(std::make_shared<Link>(std::move(core))) {}
        std::shared_ptr<Link> link_;
    };

    static std::pair<AsyncStream, Continuation> makeStream(BufferingPolicy policy)
    {
        auto core = std::make_shared<Core>(policy);
        return {AsyncStream(core), Continuation(core)};
    }

    // An empty stream that has already ended.
    AsyncStream() = default;
    AsyncStream(AsyncStream&& other) noexcept = default;
    AsyncStream& operator=(AsyncStream&& other) noexcept
    {
        if (this != &other) {
            if (core_) core_->terminate();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    AsyncStream(const AsyncStream&) = delete;
    AsyncStream& operator=(const AsyncStream&) = delete;
    ~AsyncStream()
    {
        if (core_) core_->terminate();
    }

    struct NextAwaiter {
        std::shared_ptr<Core> core;
        std::optional<T> value;
        std::shared_ptr<typename Core::Waiter> waiter;
        std::shared_ptr<detail::TaskState> task;
        std::optional<std::uint64_t> hook;

        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> handle)
        {
            if (!core) return false;
            auto* state = detail::currentTask();
            assert(state && "AsyncStream::next() is awaited inside a task");
            if (state->isCancelled()) {
                core->terminate();
                return false;
            }
            task = state->shared_from_this();
            waiter = std::make_shared<typename Core::Waiter>();
            waiter->task = task;
            waiter->handle = handle;
            // The cancel hook goes in before the wait is published: once published, another thread may
            // resume this coroutine, and nothing here may be touched after that.
            std::weak_ptr<Core> weakCore = core;
            hook = task->onCancel([weakCore, waiter = waiter] {
                auto core = weakCore.lock();
                if (core && core->cancelWait(waiter)) waiter->task->schedule(waiter->handle);
            });
            if (!hook) waiter->cancelled = true;
            auto outcome = core->take(value, waiter);
            if (outcome == Core::Take::waiting) return true;
            if (outcome == Core::Take::end && waiter->cancelled) core->terminate();
            return false;
        }
        std::optional<T> await_resume()
        {
            if (hook) task->removeOnCancel(*hook);
            if (value) return std::move(value);
            if (waiter && waiter->value) return std::move(waiter->value);
            return std::nullopt;
        }
    };

    // The next value, or an empty optional at the end (or when the reading task is cancelled).
    NextAwaiter next() { return NextAwaiter{core_, std::nullopt, nullptr, nullptr, std::nullopt}; }

private:
    explicit AsyncStream(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    std::shared_ptr<Core> core_;
};

} // namespace AsyncKit
