#include <AsyncKit/WindowTurns.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace AsyncKit::WindowTurns {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto lapse = std::chrono::milliseconds(33);

// When the answer began, as a count of the clock; 0 while the window answers nothing.
std::atomic<Clock::rep> answeringSince{0};
std::atomic<int> waiting{0};
std::mutex mutex;
std::condition_variable ended;
thread_local StepAside* innermost = nullptr;

} // namespace

void answering()
{
    answeringSince.store(std::max<Clock::rep>(1, Clock::now().time_since_epoch().count()));
}

void answered()
{
    answeringSince.store(0);
    // A waiter counts itself before it looks, so either it sees the end or it is woken here.
    if (waiting.load() == 0) return;
    std::lock_guard lock(mutex);
    ended.notify_all();
}

bool isAnswering()
{
    const Clock::rep since = answeringSince.load();
    return since != 0 && Clock::now() < Clock::time_point(Clock::duration(since)) + lapse;
}

StepAside::StepAside(std::chrono::milliseconds budget) : until_(Clock::now() + budget), outer_(innermost)
{
    innermost = this;
}

StepAside::~StepAside()
{
    innermost = outer_;
}

void stepAside()
{
    if (!innermost) return;
    for (;;) {
        const Clock::rep since = answeringSince.load();
        if (since == 0) return;
        const auto deadline = std::min(innermost->until_, Clock::time_point(Clock::duration(since)) + lapse);
        if (Clock::now() >= deadline) return;
        ++waiting;
        {
            std::unique_lock lock(mutex);
            ended.wait_until(lock, deadline, [since] { return answeringSince.load() != since; });
        }
        --waiting;
    }
}

} // namespace AsyncKit::WindowTurns
