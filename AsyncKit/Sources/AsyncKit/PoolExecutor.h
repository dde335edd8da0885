#pragma once

#include <AsyncKit/Executor.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace AsyncKit {

// A fixed number of worker threads taking jobs in the order they were posted.
class PoolExecutor final : public Executor {
public:
    // `niceness` above 0 lowers the threads' scheduling priority by that much (and what they start inherits it).
    explicit PoolExecutor(unsigned threads, int niceness = 0);
    ~PoolExecutor() override;
    PoolExecutor(const PoolExecutor&) = delete;
    PoolExecutor& operator=(const PoolExecutor&) = delete;

    void post(Job job) override;
    bool isCurrent() const override;
    unsigned threadCount() const { return static_cast<unsigned>(threads_.size()); }

    // Lets the jobs running now finish, drops the queued ones and ends the threads; later posts are dropped.
    void stop();
    // Waits until no job is queued or running (true), or until `until` (false). Not from one of its threads.
    bool waitUntilIdle(std::chrono::steady_clock::time_point until);

    // The shared pool: as many threads as cores, at least two.
    static PoolExecutor& shared();
    // Three threads at a low priority, for work nobody waits on (pictures for rows coming into sight): it takes
    // the cores only when the window and the shared pool leave them idle.
    static PoolExecutor& utility();

private:
    void work(int niceness);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    unsigned running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace AsyncKit
