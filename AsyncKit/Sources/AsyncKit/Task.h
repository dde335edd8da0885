#pragma once

#include <AsyncKit/TaskState.h>

#include <cassert>
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace AsyncKit {

template <class T = void>
class Task;

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation;
    // The executor the awaiting coroutine ran on; the awaiter is resumed there again.
    Executor* resumeOn = nullptr;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept
        {
            auto& promise = handle.promise();
            auto continuation = promise.continuation;
            if (!continuation) return std::noop_coroutine();
            TaskState* state = currentTask();
            if (state && promise.resumeOn && &state->executor() != promise.resumeOn) {
                // The child hopped elsewhere: hand the parent back to its own executor. Nothing of this
                // frame is touched after schedule(), since the parent may destroy it at once.
                state->setExecutor(*promise.resumeOn);
                state->schedule(continuation);
                return std::noop_coroutine();
            }
            return continuation;
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& result) { value.emplace(std::forward<U>(result)); }
    T take()
    {
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void take()
    {
        if (error) std::rethrow_exception(error);
    }
};

} // namespace detail

// A coroutine returning T (or throwing). A Task does nothing until it is either co_awaited from another
// task's coroutine, where it runs inline as part of that task (same cancellation; the awaiter resumes on the
// executor it was on, even when the child hopped), or handed to spawn(), which makes it a task of its own.
//
// Lifetimes: a coroutine's parameters are copied into its frame, so take them by value; references and the
// captures of a lambda that is itself the coroutine dangle after the first suspension unless someone keeps
// them alive. spawn() and TaskGroup::add() take the callable (lambda) itself and keep it alive until its
// coroutine ends, so `spawn(exec, [captures]() -> Task<> { ... })` is safe; calling such a lambda yourself and
// letting the lambda object die while its Task still runs is not.
//
// Compiler fault (g++ 12.2): a temporary made by braces or a lambda expression inside a statement that
// co_awaits (`co_await send(Action{...})`, `co_await withCancellationHandler(op(), [p] {...})`) is destroyed
// twice. Name such values in a statement of their own first: `auto stop = [p] {...};` then co_await.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using value_type = T;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task()
    {
        if (handle_) handle_.destroy();
    }

    bool isValid() const { return bool(handle_); }

    struct Awaiter {
        Handle handle;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
        {
            auto& promise = handle.promise();
            promise.continuation = awaiting;
            if (auto* state = detail::currentTask()) promise.resumeOn = &state->executor();
            return handle;
        }
        T await_resume() { return handle.promise().take(); }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    Handle handle_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept
{
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept
{
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
} // namespace detail

// Hops: `co_await on(executor)` continues the current task on that executor (no hop when already there).
struct ExecutorHop {
    Executor& target;
    bool await_ready() const noexcept
    {
        auto* state = detail::currentTask();
        return state && &state->executor() == &target && target.isCurrent();
    }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        auto* state = detail::currentTask();
        assert(state && "an executor hop is awaited inside a task");
        state->setExecutor(target);
        state->schedule(handle);
    }
    void await_resume() const noexcept {}
};
inline ExecutorHop on(Executor& executor) { return ExecutorHop{executor}; }
inline ExecutorHop onMain() { return ExecutorHop{mainExecutor()}; }
inline ExecutorHop onPool() { return ExecutorHop{poolExecutor()}; }

// True inside a task that was cancelled (its own cancel, its group's or its parent's); false outside tasks.
inline bool isCancelled()
{
    auto* state = detail::currentTask();
    return state && state->isCancelled();
}

// Runs `operation` inline; when the task is cancelled meanwhile (or already was), `onCancel` runs once, on
// the cancelling thread. It must therefore own what it touches (capture shared pointers, not references).
template <class T, class Handler>
Task<T> withCancellationHandler(Task<T> operation, Handler onCancel)
{
    auto* state = detail::currentTask();
    std::optional<std::uint64_t> id;
    if (state) {
        id = state->onCancel(std::function<void()>(onCancel));
        if (!id) onCancel();
    }
    struct Unregister {
        detail::TaskState* state;
        std::optional<std::uint64_t> id;
        ~Unregister()
        {
            if (state && id) state->removeOnCancel(*id);
        }
    } unregister{state, id};
    co_return co_await std::move(operation);
}

} // namespace AsyncKit
