#include <AsyncKit/Clock.h>

#include <cassert>

namespace AsyncKit {

bool Clock::Sleeper::settle(int result)
{
    int state = outcome.load(std::memory_order_acquire);
    for (;;) {
        if (state != preparing && state != sleeping) return false;
        if (outcome.compare_exchange_weak(state, result, std::memory_order_acq_rel)) break;
    }
    // While still preparing, the awaiter sees the outcome itself and does not suspend.
    if (state == sleeping) task->schedule(handle);
    return true;
}

bool Clock::SleepAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    auto* state = detail::currentTask();
    assert(state && "a sleep is awaited inside a task");
    sleeper = std::make_shared<Sleeper>();
    if (state->isCancelled()) {
        sleeper->outcome = Sleeper::cancelled;
        return false;
    }
    const double now = clock.now();
    if (fromNow) {
        deadline += now;
        fromNow = false;
    }
    if (deadline <= now) {
        sleeper->outcome = Sleeper::woken;
        return false;
    }
    sleeper->task = state->shared_from_this();
    sleeper->handle = handle;
    sleeper->deadline = deadline;
    Clock* owner = &clock;
    hook = state->onCancel([owner, sleeper = sleeper] {
        if (sleeper->settle(Sleeper::cancelled)) owner->remove(sleeper);
    });
    if (!hook) {
        sleeper->outcome = Sleeper::cancelled;
        return false;
    }
    auto armed = sleeper;
    owner->add(armed);
    int expected = Sleeper::preparing;
    // Once sleeping, another thread may resume the coroutine: nothing of this awaiter is touched after it.
    if (armed->outcome.compare_exchange_strong(expected, Sleeper::sleeping, std::memory_order_acq_rel)) return true;
    // Woken or cancelled while preparing: go on at once.
    if (expected == Sleeper::cancelled) owner->remove(armed);
    return false;
}

bool Clock::SleepAwaiter::await_resume()
{
    if (hook) sleeper->task->removeOnCancel(*hook);
    return sleeper->outcome.load(std::memory_order_acquire) == Sleeper::woken;
}

} // namespace AsyncKit
