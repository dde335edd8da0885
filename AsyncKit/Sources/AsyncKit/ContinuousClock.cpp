#include <AsyncKit/ContinuousClock.h>

#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <ctime>

namespace AsyncKit {

namespace {

// One thread that wakes every sleeper of the continuous clock at its deadline.
class Timer {
public:
    static Timer& shared()
    {
        static Timer timer;
        return timer;
    }

    void add(const std::shared_ptr<Clock::Sleeper>& sleeper)
    {
        bool sooner = false;
        {
            std::lock_guard lock(mutex_);
            sleeper->order = nextOrder_++;
            sleepers_.emplace(Key{sleeper->deadline, sleeper->order}, sleeper);
            sooner = sleeper->deadline < waitingUntil_;
        }
        // A sleep that ends after the one the thread waits for is found when that one comes: waking the thread
        // for it at each sleep begun (a slider's value restarting a settling wait) is a wake of another core
        // each time.
        if (sooner) wake_.notify_one();
    }

    void remove(const std::shared_ptr<Clock::Sleeper>& sleeper)
    {
        std::shared_ptr<Clock::Sleeper> removed;
        std::lock_guard lock(mutex_);
        auto it = sleepers_.find(Key{sleeper->deadline, sleeper->order});
        if (it != sleepers_.end() && it->second == sleeper) {
            removed = std::move(it->second);
            sleepers_.erase(it);
        }
    }

private:
    using Key = std::pair<double, std::uint64_t>;

    Timer() : thread_([this] { run(); }) {}
    ~Timer()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (sleepers_.empty()) {
                waitingUntil_ = std::numeric_limits<double>::infinity();
                wake_.wait(lock);
                waitingUntil_ = -std::numeric_limits<double>::infinity();
                continue;
            }
            auto first = sleepers_.begin();
            double deadline = first->first.first;
            if (ContinuousClock::monotonicNow() < deadline) {
                // steady_clock is CLOCK_MONOTONIC here, counted from the same zero.
                auto until = std::chrono::steady_clock::time_point(
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(deadline)));
                waitingUntil_ = deadline;
                wake_.wait_until(lock, until);
                waitingUntil_ = -std::numeric_limits<double>::infinity();
                continue;
            }
            auto sleeper = std::move(first->second);
            sleepers_.erase(first);
            lock.unlock();
            sleeper->settle(Clock::Sleeper::woken);
            sleeper.reset();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, std::shared_ptr<Clock::Sleeper>> sleepers_;
    std::uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    // When the thread waits, the deadline it waits for (infinity with no sleeper); minus infinity while it runs.
    double waitingUntil_ = -std::numeric_limits<double>::infinity();
    std::thread thread_;
};

} // namespace

double ContinuousClock::monotonicNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double ContinuousClock::now() const { return monotonicNow(); }

void ContinuousClock::add(std::shared_ptr<Sleeper> sleeper) { Timer::shared().add(sleeper); }

void ContinuousClock::remove(const std::shared_ptr<Sleeper>& sleeper) { Timer::shared().remove(sleeper); }

} // namespace AsyncKit
