#pragma once

#include <AsyncKit/TaskHandle.h>

#include <cassert>
#include <deque>

namespace AsyncKit {

// Child tasks started together, awaited as a whole and cancelled together. Made inside a task (its
// parent): cancelling the parent cancels every child, already running or added later. Children run on the
// executor given to add() (the parent's by default). Results come out of next() in the order the children
// finish. Destroying the group cancels the children still running; await waitForAll() first to keep them.
template <class T = void>
class TaskGroup {
    struct Shared;

public:
    TaskGroup() : shared_(std::make_shared<Shared>())
    {
        if (auto* parent = detail::currentTask()) {
            parent_ = parent->shared_from_this();
            std::weak_ptr<Shared> weak = shared_;
            parentLink_ = parent_->onCancel([weak] {
                if (auto shared = weak.lock()) shared->cancelAll();
            });
            if (!parentLink_) shared_->cancelAll();
        }
    }
    ~TaskGroup()
    {
        if (parent_ && parentLink_) parent_->removeOnCancel(*parentLink_);
        shared_->cancelAll();
    }
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // Starts a child from a Task, or from a callable making one (kept alive as spawn() does).
    void add(Task<T> task) { add(defaultExecutor(), std::move(task)); }
    void add(Executor& executor, Task<T> task)
    {
        auto state = std::make_shared<detail::TaskState>(executor);
        {
            std::lock_guard lock(shared_->mutex);
            if (shared_->cancelled) state->cancel();
            shared_->children.push_back(state);
            ++shared_->running;
        }
        auto outcome = detail::start(std::move(task), state);
        std::weak_ptr<Shared> weak = shared_;
        outcome->onFinished([weak, outcome] {
            if (auto shared = weak.lock()) shared->childFinished(outcome);
        });
    }
    template <detail::TaskMaker F>
    void add(F callable) { add(detail::callKept(std::move(callable))); }
    template <detail::TaskMaker F>
    void add(Executor& executor, F callable) { add(executor, detail::callKept(std::move(callable))); }

    void cancelAll() { shared_->cancelAll(); }
    bool isCancelled() const
    {
        std::lock_guard lock(shared_->mutex);
        return shared_->cancelled;
    }
    // No child running and no result waiting to be taken.
    bool isEmpty() const
    {
        std::lock_guard lock(shared_->mutex);
        return shared_->running == 0 && shared_->done.empty();
    }

    using Next = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

    // The next child to finish: its value (void: true), its error rethrown, or nothing (void: false) when no
    // child is left. Cancelling the waiting task cancels the children; the wait still lasts until one ends.
    struct NextAwaiter {
        std::shared_ptr<Shared> shared;
        std::shared_ptr<detail::Outcome<T>> taken;
        bool await_ready() { return tryTake(); }
        bool await_suspend(std::coroutine_handle<> handle)
        {
            auto* state = detail::currentTask();
            assert(state && "a task group is awaited inside a task");
            std::lock_guard lock(shared->mutex);
            if (!shared->done.empty() || shared->running == 0) return false;
            shared->waiter = {state->shared_from_this(), handle};
            return true;
        }
        Next await_resume()
        {
            if (!taken) tryTake();
            if (!taken) return Next{};
            if (taken->error) std::rethrow_exception(taken->error);
            if constexpr (std::is_void_v<T>) return true;
            else return std::move(*taken->value);
        }
        bool tryTake()
        {
            std::lock_guard lock(shared->mutex);
            if (!shared->done.empty()) {
                taken = std::move(shared->done.front());
                shared->done.pop_front();
                return true;
            }
            return shared->running == 0;
        }
    };
    NextAwaiter next() { return NextAwaiter{shared_, nullptr}; }

    // Waits for every child; rethrows the first error met after all have ended.
    Task<void> waitForAll()
    {
        std::exception_ptr first;
        for (bool more = true; more;) {
            try {
                more = bool(co_await next());
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
    }

private:

    struct Shared {
        std::mutex mutex;
        bool cancelled = false;
        std::size_t running = 0;
        std::vector<std::weak_ptr<detail::TaskState>> children;
        std::deque<std::shared_ptr<detail::Outcome<T>>> done;
        std::pair<std::shared_ptr<detail::TaskState>, std::coroutine_handle<>> waiter;

        void cancelAll()
        {
            std::vector<std::weak_ptr<detail::TaskState>> cancelled;
            {
                std::lock_guard lock(mutex);
                this->cancelled = true;
                cancelled = children;
            }
            for (auto& weak : cancelled) {
                if (auto child = weak.lock()) child->cancel();
            }
        }
        void childFinished(const std::shared_ptr<detail::Outcome<T>>& outcome)
        {
            decltype(waiter) resumed;
            {
                std::lock_guard lock(mutex);
                --running;
                done.push_back(outcome);
                std::erase_if(children, [&](const auto& weak) {
                    auto child = weak.lock();
                    return !child || child == outcome->state;
                });
                resumed.swap(waiter);
            }
            if (resumed.first) resumed.first->schedule(resumed.second);
        }
    };

    Executor& defaultExecutor() const
    {
        if (auto* state = detail::currentTask()) return state->executor();
        return mainExecutor();
    }

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<detail::TaskState> parent_;
    std::optional<std::uint64_t> parentLink_;
};

} // namespace AsyncKit
