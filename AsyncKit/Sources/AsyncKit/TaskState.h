#pragma once

#include <AsyncKit/Executor.h>

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace AsyncKit::detail {

// What one running task carries: the executor it resumes on and its cancellation. A task's inline children
// (the Tasks it co_awaits) share it; every resumption of the task goes through schedule(), which marks the
// state as the current one while the coroutine runs, so isCancelled() and the awaitables can find it.
class TaskState : public std::enable_shared_from_this<TaskState> {
public:
    explicit TaskState(Executor& executor) : executor_(&executor) {}

    Executor& executor() const { return *executor_.load(std::memory_order_acquire); }
    void setExecutor(Executor& executor) { executor_.store(&executor, std::memory_order_release); }

    // Posts a job to the task's executor that resumes `handle` with this task as the current one.
    void schedule(std::coroutine_handle<> handle);

    bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }
    // Marks the task cancelled and runs, once each, every callback registered so far. Any thread.
    void cancel();

    // Registers a callback for cancellation. Answers nothing, storing nothing, when already cancelled.
    std::optional<std::uint64_t> onCancel(std::function<void()> callback);
    void removeOnCancel(std::uint64_t id);

private:
    std::atomic<Executor*> executor_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks_;
};

// The task whose coroutine this thread is running, if any.
TaskState* currentTask();

// Makes `state` the current task for the lifetime of the scope.
class CurrentTaskScope {
public:
    explicit CurrentTaskScope(TaskState* state);
    ~CurrentTaskScope();
    CurrentTaskScope(const CurrentTaskScope&) = delete;
    CurrentTaskScope& operator=(const CurrentTaskScope&) = delete;

private:
    TaskState* previous_;
};

} // namespace AsyncKit::detail
