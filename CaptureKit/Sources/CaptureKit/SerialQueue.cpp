/*
 * Blocks from calling threads pass through a mutex-guarded deque to one worker, which runs each
 * with the mutex released, so a block may itself hand in more.
 */
#include "CaptureKit/SerialQueue.h"

#include <pthread.h>

namespace CaptureKit {

SerialQueue::SerialQueue(std::string name)
{
    thread_ = std::thread([this]() { run(); });
    // Linux refuses thread names longer than 15 characters plus the terminator, so a longer one is
    // cut rather than lost.
    name.resize(std::min<std::size_t>(name.size(), 15));
    pthread_setname_np(thread_.native_handle(), name.c_str());
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SerialQueue::async(std::function<void()> block)
{
    {
        std::lock_guard lock(mutex_);
        blocks_.push_back(std::move(block));
    }
    wake_.notify_one();
}

void SerialQueue::run()
{
    for (;;) {
        std::function<void()> block;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this]() { return ending_ || !blocks_.empty(); });
            // Blocks handed in before the end still run.
            if (blocks_.empty()) return;
            block = std::move(blocks_.front());
            blocks_.pop_front();
        }
        block();
    }
}

} // namespace CaptureKit
