#include <AsyncKit/TestClock.h>

#include <AsyncKit/MainExecutor.h>

#include <set>
#include <vector>

namespace AsyncKit {

namespace {

// Every test clock alive, for endSleepsLeft().
std::mutex testClocksMutex;
std::set<TestClock*>& liveTestClocks()
{
    static std::set<TestClock*> clocks;
    return clocks;
}

} // namespace

TestClock::TestClock()
{
    std::lock_guard lock(testClocksMutex);
    liveTestClocks().insert(this);
}

TestClock::~TestClock()
{
    {
        std::lock_guard lock(testClocksMutex);
        liveTestClocks().erase(this);
    }
    if (!isMainThread()) return;
    auto& main = MainExecutor::shared();
    main.drain();
    // Only sleeps of tasks on the GUI thread end here: one on a pool thread would go on beside this. A task may
    // answer its ended sleep with another: a few rounds, then what is left stays asleep.
    for (int round = 0; round < 4; ++round) {
        auto ending = takeMainSleepers();
        if (ending.empty()) break;
        for (auto& sleeper : ending) sleeper->settle(Sleeper::cancelled);
        main.drain();
    }
}

std::vector<std::shared_ptr<Clock::Sleeper>> TestClock::takeMainSleepers()
{
    std::vector<std::shared_ptr<Sleeper>> taken;
    auto* main = &MainExecutor::shared();
    std::lock_guard lock(mutex_);
    for (auto it = sleepers_.begin(); it != sleepers_.end();) {
        if (&it->second->task->executor() == main) {
            taken.push_back(std::move(it->second));
            it = sleepers_.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

void TestClock::endSleepsLeft()
{
    expectMainThread("TestClock::endSleepsLeft");
    auto& main = MainExecutor::shared();
    for (int round = 0; round < 4; ++round) {
        std::vector<std::shared_ptr<Sleeper>> ending;
        {
            std::lock_guard lock(testClocksMutex);
            for (TestClock* clock : liveTestClocks()) {
                auto taken = clock->takeMainSleepers();
                ending.insert(ending.end(), taken.begin(), taken.end());
            }
        }
        if (ending.empty()) break;
        // Outside the lock: a task that ends may let go of its clock.
        for (auto& sleeper : ending) sleeper->settle(Sleeper::cancelled);
        ending.clear();
        main.drain();
    }
}

double TestClock::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

std::size_t TestClock::sleeperCount() const
{
    std::lock_guard lock(mutex_);
    return sleepers_.size();
}

void TestClock::add(std::shared_ptr<Sleeper> sleeper)
{
    std::lock_guard lock(mutex_);
    sleeper->order = nextOrder_++;
    sleepers_.emplace(Key{sleeper->deadline, sleeper->order}, std::move(sleeper));
}

void TestClock::remove(const std::shared_ptr<Sleeper>& sleeper)
{
    std::shared_ptr<Sleeper> removed;
    std::lock_guard lock(mutex_);
    auto it = sleepers_.find(Key{sleeper->deadline, sleeper->order});
    if (it != sleepers_.end() && it->second == sleeper) {
        removed = std::move(it->second);
        sleepers_.erase(it);
    }
}

void TestClock::advance(double seconds)
{
    expectMainThread("TestClock::advance");
    auto& main = MainExecutor::shared();
    // Tasks already due run first, so the sleeps they are about to begin count.
    main.drain();
    double target;
    {
        std::lock_guard lock(mutex_);
        target = now_ + seconds;
    }
    for (;;) {
        std::shared_ptr<Sleeper> sleeper;
        {
            std::lock_guard lock(mutex_);
            auto first = sleepers_.begin();
            if (first == sleepers_.end() || first->first.first > target) break;
            if (first->first.first > now_) now_ = first->first.first;
            sleeper = std::move(first->second);
            sleepers_.erase(first);
        }
        sleeper->settle(Sleeper::woken);
        main.drain();
    }
    {
        std::lock_guard lock(mutex_);
        if (target > now_) now_ = target;
    }
    main.drain();
}

} // namespace AsyncKit
