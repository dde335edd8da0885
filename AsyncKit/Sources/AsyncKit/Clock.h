#pragma once

#include <AsyncKit/TaskState.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace AsyncKit {

// A source of time in seconds and of sleeps on it. `co_await clock.sleep(s)` answers true when the time has
// come and false when the sleep ended early because its task was cancelled (at once when it already was).
// The clock must outlive the sleeps on it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;

    struct Sleeper {
        std::shared_ptr<detail::TaskState> task;
        std::coroutine_handle<> handle;
        double deadline = 0;
        std::uint64_t order = 0; // ties of deadline wake in the order the sleeps began
        enum : int { preparing, sleeping, woken, cancelled };
        std::atomic<int> outcome{preparing};
        // Sets the outcome once (woken or cancelled) and, when the task already sleeps, resumes it on its
        // executor; false when it was already settled.
        bool settle(int result);
    };

    struct SleepAwaiter {
        Clock& clock;
        double deadline;
        bool fromNow = false;  // `deadline` counts from when the sleep begins: a cancelled task never asks the time
        std::shared_ptr<Sleeper> sleeper;
        std::optional<std::uint64_t> hook;

        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> handle);
        [[nodiscard]] bool await_resume();
    };

    [[nodiscard]] SleepAwaiter sleep(double seconds) { return SleepAwaiter{*this, seconds, true, nullptr, {}}; }
    [[nodiscard]] SleepAwaiter sleepUntil(double deadline) { return SleepAwaiter{*this, deadline, false, nullptr, {}}; }

protected:
    // Wakes the sleeper (settle(1)) once now() reaches its deadline.
    virtual void add(std::shared_ptr<Sleeper> sleeper) = 0;
    // The sleeper was cancelled: forget it.
    virtual void remove(const std::shared_ptr<Sleeper>& sleeper) = 0;
};

} // namespace AsyncKit
