#pragma once

#include <AsyncKit/Task.h>

#include <cassert>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace AsyncKit {

namespace detail {

// The outcome of one spawned task and who waits for it.
template <class T>
struct Outcome {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    std::shared_ptr<TaskState> state;
    std::mutex mutex;
    bool finished = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::pair<std::shared_ptr<TaskState>, std::coroutine_handle<>>> waiters;
    std::vector<std::function<void()>> whenFinished;

    template <class... V>
    void finish(std::exception_ptr failure, V&&... result)
    {
        decltype(waiters) resumed;
        decltype(whenFinished) callbacks;
        {
            std::lock_guard lock(mutex);
            if constexpr (sizeof...(V) > 0) value.emplace(std::forward<V>(result)...);
            error = failure;
            finished = true;
            resumed.swap(waiters);
            callbacks.swap(whenFinished);
        }
        for (auto& [waiter, handle] : resumed) waiter->schedule(handle);
        for (auto& callback : callbacks) callback();
    }

    // Calls `callback` once the task has finished (at once, on this thread, when it already has).
    void onFinished(std::function<void()> callback)
    {
        {
            std::lock_guard lock(mutex);
            if (!finished) {
                whenFinished.push_back(std::move(callback));
                return;
            }
        }
        callback();
    }
};

// The root coroutine of a spawned task: runs the Task inline and records its outcome. Its frame frees
// itself at the end.
struct Driver {
    struct promise_type {
        Driver get_return_object() noexcept { return Driver{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

template <class T>
Driver drive(Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        outcome->finish(error, true);
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        if (value) outcome->finish(error, std::move(*value));
        else outcome->finish(error);
    }
}

template <class T>
struct TaskOf;
template <class T>
struct TaskOf<Task<T>> {
    using type = T;
};

// Keeps the callable in this frame until the Task it made has ended.
template <class F, class R = typename TaskOf<std::invoke_result_t<F&>>::type>
Task<R> callKept(F callable)
{
    if constexpr (std::is_void_v<R>) co_await callable();
    else co_return co_await callable();
}

template <class F>
concept TaskMaker = requires(F& f) { typename TaskOf<std::invoke_result_t<F&>>::type; };

template <class T>
std::shared_ptr<Outcome<T>> start(Task<T> task, std::shared_ptr<TaskState> state)
{
    auto outcome = std::make_shared<Outcome<T>>();
    outcome->state = state;
    auto driver = drive(std::move(task), outcome);
    state->schedule(driver.handle);
    return outcome;
}

} // namespace detail

// A spawned task, seen from outside. Copies refer to the same task. Dropping every handle neither cancels
// nor stops the task: it runs to its end (a detached task).
template <class T = void>
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::Outcome<T>> outcome) : outcome_(std::move(outcome)) {}

    bool isValid() const { return bool(outcome_); }
    // Asks the task to stop: its sleeps and stream reads end early, its handlers and group children are
    // cancelled. The task decides when it ends. Any thread; a finished task ignores it.
    void cancel() const
    {
        if (outcome_) outcome_->state->cancel();
    }
    bool isCancelled() const { return outcome_ && outcome_->state->isCancelled(); }
    bool isFinished() const
    {
        if (!outcome_) return false;
        std::lock_guard lock(outcome_->mutex);
        return outcome_->finished;
    }

    // The value of a finished task, or its error rethrown. Throws std::logic_error while it still runs.
    T result() const
    {
        if (!isFinished()) throw std::logic_error("the task has not finished");
        if (outcome_->error) std::rethrow_exception(outcome_->error);
        if constexpr (!std::is_void_v<T>) return *outcome_->value;
    }

    // `co_await handle` waits for the task's end (its own cancellation does not end the wait; the awaiting
    // task resumes on its own executor) and gives its value or rethrows its error.
    struct Awaiter {
        std::shared_ptr<detail::Outcome<T>> outcome;
        bool await_ready() const
        {
            std::lock_guard lock(outcome->mutex);
            return outcome->finished;
        }
        bool await_suspend(std::coroutine_handle<> handle) const
        {
            auto* state = detail::currentTask();
            assert(state && "a task handle is awaited inside a task");
            std::lock_guard lock(outcome->mutex);
            if (outcome->finished) return false;
            outcome->waiters.emplace_back(state->shared_from_this(), handle);
            return true;
        }
        T await_resume() const
        {
            if (outcome->error) std::rethrow_exception(outcome->error);
            if constexpr (!std::is_void_v<T>) return *outcome->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{outcome_}; }

    // Calls `callback` (on the finishing thread) once the task has ended; at once when it already has.
    void onFinished(std::function<void()> callback) const { outcome_->onFinished(std::move(callback)); }

private:
    std::shared_ptr<detail::Outcome<T>> outcome_;
};

// Starts a task of its own on `executor`; its first step is posted there, never run inside this call.
template <class T>
TaskHandle<T> spawn(Executor& executor, Task<T> task)
{
    return TaskHandle<T>(detail::start(std::move(task), std::make_shared<detail::TaskState>(executor)));
}

// The same for a callable making the Task (typically a lambda that is a coroutine): the callable is kept
// alive until its coroutine ends, so its captures stay valid across every suspension.
template <detail::TaskMaker F>
auto spawn(Executor& executor, F callable)
{
    return spawn(executor, detail::callKept(std::move(callable)));
}

} // namespace AsyncKit
