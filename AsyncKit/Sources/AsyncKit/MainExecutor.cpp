#include <AsyncKit/MainExecutor.h>

#include <QCoreApplication>
#include <QMetaObject>

namespace AsyncKit {

MainExecutor& MainExecutor::shared()
{
    static MainExecutor executor;
    return executor;
}

void MainExecutor::post(Job job)
{
    bool queueCall = false;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!callQueued_) callQueued_ = queueCall = true;
    }
    if (!queueCall) return;
    auto* app = QCoreApplication::instance();
    Q_ASSERT_X(app, "MainExecutor::post", "the main executor needs a QCoreApplication");
    if (app) QMetaObject::invokeMethod(app, [this] { runQueued(); }, Qt::QueuedConnection);
}

bool MainExecutor::isCurrent() const
{
    return isMainThread();
}

std::size_t MainExecutor::pending() const
{
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

bool MainExecutor::runOne()
{
    Job job;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return false;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    job();
    return true;
}

// One queued call runs only the jobs that were waiting when it began; jobs posted meanwhile get a call of
// their own, so a task that keeps posting cannot starve the rest of the event loop.
void MainExecutor::runQueued()
{
    std::size_t count;
    {
        std::lock_guard lock(mutex_);
        callQueued_ = false;
        count = jobs_.size();
    }
    for (std::size_t i = 0; i < count && runOne(); ++i) {
    }
    bool queueCall = false;
    {
        std::lock_guard lock(mutex_);
        if (!jobs_.empty() && !callQueued_) callQueued_ = queueCall = true;
    }
    if (queueCall) QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { runQueued(); }, Qt::QueuedConnection);
}

void MainExecutor::drain()
{
    expectMainThread("MainExecutor::drain");
    while (runOne()) {
    }
}

} // namespace AsyncKit
