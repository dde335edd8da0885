#include <AsyncKit/PoolExecutor.h>

#include <AsyncKit/Cores.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace AsyncKit {

namespace {
thread_local const PoolExecutor* runningPool = nullptr;
}

PoolExecutor::PoolExecutor(unsigned threads, int niceness)
{
    threads = std::max(1u, threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this, niceness] { work(niceness); });
}

PoolExecutor::~PoolExecutor()
{
    stop();
}

void PoolExecutor::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
    for (auto& thread : threads_) thread.join();
}

PoolExecutor& PoolExecutor::shared()
{
    static PoolExecutor pool(unsigned(std::max(2, usableCores())));
    // Jobs use Qt (image writers load plugins, paths, fonts): they must be done before the application object
    // is torn down, not later among the process's exit handlers.
    static std::atomic<bool> stopsWithApplication{false};
    if (!stopsWithApplication.load(std::memory_order_acquire) && QCoreApplication::instance() &&
        !stopsWithApplication.exchange(true)) {
        qAddPostRoutine([] { shared().stop(); });
    }
    return pool;
}

PoolExecutor& PoolExecutor::utility()
{
    static PoolExecutor pool(3, 10);
    static std::atomic<bool> stopsWithApplication{false};
    if (!stopsWithApplication.load(std::memory_order_acquire) && QCoreApplication::instance() &&
        !stopsWithApplication.exchange(true)) {
        qAddPostRoutine([] { utility().stop(); });
    }
    return pool;
}

void PoolExecutor::post(Job job)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool PoolExecutor::isCurrent() const
{
    return runningPool == this;
}

void PoolExecutor::work(int niceness)
{
    runningPool = this;
    if (niceness > 0) {
        // Linux keeps a nice value per thread: this one alone steps back.
        const int base = getpriority(PRIO_PROCESS, 0);
        setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), std::min(19, base + niceness));
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Jobs still queued when the pool stops are dropped: the process is ending.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        job();
        // What the job holds goes before the pool counts as idle.
        job = nullptr;
        std::lock_guard lock(mutex_);
        if (--running_ == 0 && (jobs_.empty() || stopping_)) idle_.notify_all();
    }
}

bool PoolExecutor::waitUntilIdle(std::chrono::steady_clock::time_point until)
{
    std::unique_lock lock(mutex_);
    return idle_.wait_until(lock, until, [this] { return running_ == 0 && (jobs_.empty() || stopping_); });
}

} // namespace AsyncKit
