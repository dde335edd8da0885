#pragma once

#include <AsyncKit/Executor.h>

#include <deque>
#include <mutex>

namespace AsyncKit {

// Runs jobs on the GUI thread. Jobs wait in a queue of our own and one queued Qt call at a time drains it,
// so tests (and the test clock) can run everything that is due with drain() without spinning the event loop.
class MainExecutor final : public Executor {
public:
    void post(Job job) override;
    bool isCurrent() const override;

    // Runs queued jobs, and the jobs they queue, until none is left. GUI thread only.
    void drain();
    // Jobs waiting to run.
    std::size_t pending() const;

    static MainExecutor& shared();

private:
    MainExecutor() = default;
    void runQueued();
    bool runOne();

    mutable std::mutex mutex_;
    std::deque<Job> jobs_;
    bool callQueued_ = false;
};

} // namespace AsyncKit
