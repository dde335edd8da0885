/*
 * Resumes a task's coroutines on its executor, with a per-thread pointer naming the task while
 * they run, and keeps the callbacks that its one effective cancellation takes and runs.
 */
#include <AsyncKit/TaskState.h>

namespace AsyncKit::detail {

namespace {
thread_local TaskState* current = nullptr;
}

TaskState* currentTask() { return current; }

CurrentTaskScope::CurrentTaskScope(TaskState* state) : previous_(current) { current = state; }

CurrentTaskScope::~CurrentTaskScope() { current = previous_; }

void TaskState::schedule(std::coroutine_handle<> handle)
{
    executor().post([self = shared_from_this(), handle] {
        CurrentTaskScope scope(self.get());
        handle.resume();
    });
}

void TaskState::cancel()
{
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_.load(std::memory_order_relaxed)) return;
        cancelled_.store(true, std::memory_order_release);
        callbacks.swap(callbacks_);
    }
    // Outside the lock: a callback may resume tasks, cancel others or register nothing further here.
    for (auto& [id, callback] : callbacks) callback();
}

std::optional<std::uint64_t> TaskState::onCancel(std::function<void()> callback)
{
    std::lock_guard lock(mutex_);
    // Checked under the lock cancel() holds while it sets the flag and swaps the list, so a
    // callback is either in that list or refused here, never stored too late to run.
    if (cancelled_.load(std::memory_order_relaxed)) return std::nullopt;
    auto id = nextId_++;
    callbacks_.emplace_back(id, std::move(callback));
    return id;
}

void TaskState::removeOnCancel(std::uint64_t id)
{
    // Declared before the lock and so destroyed after it is released: destructors of the
    // callback's captures may come back to this mutex, which is not recursive.
    std::function<void()> removed;
    std::lock_guard lock(mutex_);
    for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
        if (it->first == id) {
            removed = std::move(it->second);
            callbacks_.erase(it);
            break;
        }
    }
}

} // namespace AsyncKit::detail
