#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace CaptureKit {

// One thread that runs blocks one after another, in the order they were handed in. The recorder keeps all
// of its writer state on one, so sample handling never needs a lock.
class SerialQueue {
public:
    explicit SerialQueue(std::string name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> block);

    // Runs the block after everything handed in before it and waits for its result (or its exception).
    template <class F>
    auto sync(F block) -> decltype(block())
    {
        if (isCurrent()) return block();
        std::packaged_task<decltype(block())()> task(std::move(block));
        auto result = task.get_future();
        async([&task]() { task(); });
        return result.get();
    }

    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> blocks_;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace CaptureKit
