#pragma once

#include <AsyncKit/Clock.h>

#include <map>
#include <mutex>
#include <vector>

namespace AsyncKit {

// A clock that moves only when a test advances it. Time starts at 0.
class TestClock final : public Clock {
public:
    TestClock();
    // Ended on the GUI thread, it drains the main executor first: what was queued there (a cancelled task
    // letting go of a player, whose ticker sleeps on this clock) still finds the clock. Sleeps of GUI-thread
    // tasks still waiting then end answering false, as cancelled ones do, so those tasks end with the clock
    // instead of waiting for ever.
    ~TestClock() override;
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    double now() const override;

    // Moves time forward by `seconds`, on the GUI thread. Sleepers whose deadline falls within are woken one
    // at a time in deadline order (ties in the order they fell asleep), with now() at that deadline, and the
    // main executor is drained after each, so what a woken task does (including sleeping again within the
    // span) happens before the next one wakes. Ends with now() at the target and the main executor drained.
    void advance(double seconds);
    // Sleepers waiting now.
    std::size_t sleeperCount() const;

    // For the end of a test program, on the GUI thread: no test will move a test clock again, so the sleeps
    // of GUI-thread tasks still waiting on any of them end answering false, and the main executor is drained.
    // A clock kept alive only by a task asleep on it (a stand-in whose answer never comes) goes then too.
    static void endSleepsLeft();

protected:
    void add(std::shared_ptr<Sleeper> sleeper) override;
    void remove(const std::shared_ptr<Sleeper>& sleeper) override;

private:
    using Key = std::pair<double, std::uint64_t>;
    // Takes out the sleepers of GUI-thread tasks (under the lock).
    std::vector<std::shared_ptr<Sleeper>> takeMainSleepers();

    mutable std::mutex mutex_;
    double now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::map<Key, std::shared_ptr<Sleeper>> sleepers_;
};

} // namespace AsyncKit
