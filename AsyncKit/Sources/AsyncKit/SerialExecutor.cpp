/*
 * Turns the shared pool into a one-at-a-time lane: a post to an idle queue starts a single drain
 * on the pool, and later posts only append until that drain finds the queue empty.
 */
#include <AsyncKit/SerialExecutor.h>

#include <deque>
#include <mutex>

namespace AsyncKit {

struct SerialExecutor::Queue {
    std::mutex mutex;
    std::deque<Job> jobs;
    bool draining = false;
};

namespace {
thread_local const SerialExecutor::Queue* runningQueue = nullptr;

void drainQueue(const std::shared_ptr<SerialExecutor::Queue>& queue)
{
    const auto* previous = runningQueue;
    runningQueue = queue.get();
    for (;;) {
        Executor::Job job;
        {
            std::lock_guard lock(queue->mutex);
            if (queue->jobs.empty()) {
                // Cleared under the same lock that saw the queue empty, so a post coming next
                // starts a new drain instead of leaving its job stranded.
                queue->draining = false;
                break;
            }
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
        }
        job();
    }
    runningQueue = previous;
}
} // namespace

SerialExecutor::SerialExecutor() : queue_(std::make_shared<Queue>()) {}

SerialExecutor::~SerialExecutor() = default;

void SerialExecutor::post(Job job)
{
    bool start = false;
    {
        std::lock_guard lock(queue_->mutex);
        queue_->jobs.push_back(std::move(job));
        if (!queue_->draining) queue_->draining = start = true;
    }
    if (start) poolExecutor().post([queue = queue_] { drainQueue(queue); });
}

bool SerialExecutor::isCurrent() const
{
    return runningQueue == queue_.get();
}

} // namespace AsyncKit
