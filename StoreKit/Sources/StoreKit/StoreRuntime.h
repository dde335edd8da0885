#pragma once

#include <StoreKit/DependencyValues.h>
#include <StoreKit/EffectNode.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace StoreKit::detail {

class CancelToken;

// The untyped heart of a store: the queue of actions, the running of effects and their cancellation, and
// the observers. Store<R> adds the state and the reducer. GUI thread only, no locks.
class StoreRuntime : public std::enable_shared_from_this<StoreRuntime> {
public:
    // Who sent an action: the outside (a view, a coordinator, a test) or an effect of the store.
    enum class Origin { outside, effect };

    virtual ~StoreRuntime();
    StoreRuntime(const StoreRuntime&) = delete;
    StoreRuntime& operator=(const StoreRuntime&) = delete;

    // Applies the action, then everything it sends at once, in arrival order, then tells the observers.
    // Sent while an action is being applied, it waits its turn (first in, first out) and returns at once.
    void send(ErasedAction action, Origin origin);

    // The store's owner is gone: every effect is cancelled and nothing is applied any more.
    void shutDown();
    bool isShutDown() const { return shutDown_; }

    DependencyValues& dependencies() { return values_; }

    // Observers are checked after each send (and the sends it caused) has been applied.
    std::uint64_t addObserver(std::function<void()> check);
    void removeObserver(std::uint64_t id);
    // Removes the observer when `context` is destroyed.
    void tieObserver(std::uint64_t id, QObject* context);

    // The run effects still running, each with the action whose reduction started it.
    std::vector<ErasedAction> runningEffects() const;
    // Cancels every effect (the store stays usable).
    void cancelAll();

protected:
    explicit StoreRuntime(DependencyValues values);

    // Runs the reducer on the action (the typed store knows both).
    virtual NodePtr reduce(const ErasedAction& action) = 0;
    // After each action has been applied, before its effects start.
    virtual void didReduce(const ErasedAction& action, Origin origin);

private:
    struct Env;
    struct Run {
        std::uint64_t id;
        ErasedAction origin;
    };

    void start(const NodePtr& node, const Env& env, std::function<void()> done);
    void startSequence(std::shared_ptr<const std::vector<NodePtr>> parts, std::size_t index, Env env,
                       std::function<void()> done);
    void startRun(const NodePtr& node, const Env& env, std::function<void()> done);
    void cancel(const EffectID& id);
    void notifyObservers();

    DependencyValues values_;
    std::deque<std::pair<ErasedAction, Origin>> queue_;
    bool sending_ = false;
    bool shutDown_ = false;
    std::shared_ptr<CancelToken> root_;
    std::vector<std::pair<EffectID, std::shared_ptr<CancelToken>>> cancellables_;
    std::vector<Run> runs_;
    std::uint64_t nextRun_ = 1;
    // Shared, so that a check can run after it removed itself without each notification copying every check.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const std::function<void()>>>> observers_;
    std::uint64_t nextObserver_ = 1;
};

} // namespace StoreKit::detail
