/*
 * Applies actions to a store one at a time and runs the effects they return. send() queues an
 * action, and its loop reduces it, starts the returned tree and tells the observers once the queue
 * is empty. Env carries the token, lift and origin down the tree, while done callbacks report back
 * up when a part has ended. Runs send through a SendChannel, which delivers on the GUI thread. The
 * queue, observers and token lists have no lock and belong to that thread.
 */
#include <StoreKit/StoreRuntime.h>

#include <StoreKit/Issues.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <QObject>

#include <algorithm>
#include <atomic>
#include <exception>

namespace StoreKit::detail {

// Cancellation of a group of effects: a cancellable effect gets a token under its parent's, so cancelling an
// outer identity reaches the runs of inner ones. A token made under a cancelled one starts cancelled.
class CancelToken {
public:
    static std::shared_ptr<CancelToken> under(const std::shared_ptr<CancelToken>& parent)
    {
        auto token = std::make_shared<CancelToken>();
        if (!parent) return token;
        // The parent's cancel() has already walked its children and would not reach this one.
        if (parent->cancelled_) {
            token->cancelled_ = true;
            return token;
        }
        // Children are held weakly; dropping the dead ones keeps a long-lived root from collecting
        // an entry for each past effect.
        std::erase_if(parent->children_, [](const auto& child) { return child.expired(); });
        parent->children_.push_back(token);
        return token;
    }

    // Also asked by runs working on the pool.
    bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

    void add(AsyncKit::TaskHandle<void> task)
    {
        // cancel() has already taken the task list, so a task that comes later is cancelled here.
        if (cancelled_) {
            task.cancel();
            return;
        }
        std::erase_if(tasks_, [](const auto& running) { return running.isFinished(); });
        tasks_.push_back(std::move(task));
    }

    void cancel()
    {
        if (cancelled_) return;
        // Set before the tasks are told, so whatever their cancelling triggers already sees the
        // token as cancelled and its sends are dropped.
        cancelled_.store(true, std::memory_order_release);
        // Moved out first, so the loops do not walk vectors that a call back into this token could
        // change.
        auto tasks = std::move(tasks_);
        auto children = std::move(children_);
        for (auto& task : tasks) task.cancel();
        for (auto& weak : children) {
            if (auto child = weak.lock()) child->cancel();
        }
    }

private:
    std::atomic<bool> cancelled_{false};
    std::vector<AsyncKit::TaskHandle<void>> tasks_;
    std::vector<std::weak_ptr<CancelToken>> children_;
};

class SendChannel {
public:
    SendChannel(std::weak_ptr<StoreRuntime> runtime, std::shared_ptr<CancelToken> token, Lift lift)
        : runtime_(std::move(runtime)), token_(std::move(token)), lift_(std::move(lift))
    {
    }

    void send(ErasedAction action)
    {
        if (AsyncKit::isMainThread()) {
            deliver(std::move(action));
            return;
        }
        // The runtime is GUI-thread only: the decision to drop is taken there too.
        AsyncKit::mainExecutor().post([self = shared(), action = std::move(action)]() mutable {
            self->deliver(std::move(action));
        });
    }

    bool isCancelled() const { return token_->isCancelled(); }

    void setSelf(const std::shared_ptr<SendChannel>& self) { self_ = self; }

private:
    std::shared_ptr<SendChannel> shared() { return self_.lock(); }

    void deliver(ErasedAction action)
    {
        // Checked on delivery, not when the action was posted: a cancel that comes between the two
        // still drops it.
        if (token_->isCancelled()) return;
        auto runtime = runtime_.lock();
        if (!runtime || runtime->isShutDown()) return;
        runtime->send(lift_ ? lift_(action) : std::move(action), StoreRuntime::Origin::effect);
    }

    std::weak_ptr<StoreRuntime> runtime_;
    std::shared_ptr<CancelToken> token_;
    Lift lift_;
    // Weak, as a shared pointer to itself would keep the channel alive forever. It must be set
    // before a send from another thread, since the posted call goes through it.
    std::weak_ptr<SendChannel> self_;
};

void ErasedSend::operator()(ErasedAction action) const
{
    if (channel_) channel_->send(std::move(action));
}

bool ErasedSend::isCancelled() const
{
    // Without a channel nothing can be delivered, so a run that polls this is told to stop.
    return !channel_ || channel_->isCancelled();
}

// Where a part of an effect runs: under which cancellation, lifted how into the store's actions, and
// started by which action.
struct StoreRuntime::Env {
    std::shared_ptr<CancelToken> token;
    Lift lift;
    // Stays the same through the whole tree; runningEffects() answers it for each run.
    ErasedAction origin;
};

StoreRuntime::StoreRuntime(DependencyValues values)
    : values_(std::move(values)), root_(std::make_shared<CancelToken>())
{
}

StoreRuntime::~StoreRuntime()
{
    // Reaches the tokens below the root, so runs are told to stop even if shutDown() was never
    // called.
    root_->cancel();
}

void StoreRuntime::didReduce(const ErasedAction&, Origin) {}

void StoreRuntime::send(ErasedAction action, Origin origin)
{
    AsyncKit::expectMainThread("Store::send");
    if (shutDown_) return;
    queue_.emplace_back(std::move(action), origin);
    // A send from inside the loop only queues. If reducing A returns the effect send(B), B waits
    // until A's effect has been started, then is reduced by the outer call, and observers are told
    // once for both.
    if (sending_) return;
    auto self = shared_from_this(); // an observer may drop the store while it is being told
    sending_ = true;
    // Clears the flag on an exception too; otherwise later sends would queue and never be applied.
    // Declared after self, so it goes first, while the runtime still exists.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{sending_};
    do {
        while (!queue_.empty() && !shutDown_) {
            auto [next, from] = std::move(queue_.front());
            queue_.pop_front();
            NodePtr effect;
            {
                // The dependency values are current only for the reducer; the scope closes before
                // didReduce and before the effect starts.
                CurrentValuesScope scope(&values_);
                effect = reduce(next);
            }
            didReduce(next, from);
            start(effect, Env{root_, {}, next}, [] {});
        }
        // Observers see the state after the whole queue, not the steps between. If one sends, the
        // outer loop goes round again.
        if (!shutDown_) notifyObservers();
    } while (!queue_.empty() && !shutDown_);
}

// Starts one node of the tree. done tells that the part has ended, which is what moves a sequence
// on, counts down a merge and removes a cancellable's entry; a new kind must call it too.
void StoreRuntime::start(const NodePtr& node, const Env& env, std::function<void()> done)
{
    if (!node || shutDown_) {
        done();
        return;
    }
    switch (node->kind) {
    case EffectNode::Kind::send:
        // Only queued if a send is under way; otherwise, as in a sequence going on after a run,
        // applied before done().
        if (!env.token->isCancelled()) send(env.lift ? env.lift(node->action) : node->action, Origin::effect);
        done();
        return;
    case EffectNode::Kind::run:
        startRun(node, env, std::move(done));
        return;
    case EffectNode::Kind::merge: {
        // Set to the full count before any child starts, so children that end at once cannot
        // finish the merge early: with three children it goes 3, 2, 1, 0 and done runs at 0.
        // Shared because each child gets its own copy of whenAll.
        auto left = std::make_shared<std::size_t>(node->children.size());
        auto whenAll = [left, done = std::move(done)] {
            if (--*left == 0) done();
        };
        for (const auto& child : node->children) start(child, env, whenAll);
        return;
    }
    case EffectNode::Kind::concatenate:
        // Points at the node's children while sharing ownership of the node, so the list outlives
        // this call without being copied.
        startSequence(std::shared_ptr<const std::vector<NodePtr>>(node, &node->children), 0, env, std::move(done));
        return;
    case EffectNode::Kind::cancellable: {
        // Must come before the new entry is added, or the effect would cancel itself.
        if (node->cancelInFlight) cancel(*node->id);
        Env inner = env;
        inner.token = CancelToken::under(env.token);
        cancellables_.emplace_back(*node->id, inner.token);
        std::weak_ptr<StoreRuntime> weak = weak_from_this();
        std::weak_ptr<CancelToken> token = inner.token;
        start(node->children.front(), inner, [weak, token, done = std::move(done)] {
            if (auto self = weak.lock()) {
                // Matched by token, not by id: without cancelInFlight several effects can share an
                // id, and only this one has ended. After cancel(id) the entry is already gone and
                // nothing is erased.
                std::erase_if(self->cancellables_, [&](const auto& entry) { return entry.second == token.lock(); });
            }
            done();
        });
        return;
    }
    case EffectNode::Kind::cancel:
        cancel(*node->id);
        done();
        return;
    case EffectNode::Kind::map: {
        Env inner = env;
        auto outer = env.lift;
        auto lift = node->lift;
        // The inner lift goes first: an action c under map g inside map f reaches the store as
        // f(g(c)).
        inner.lift = outer ? Lift([outer, lift](const ErasedAction& action) { return outer(lift(action)); }) : lift;
        start(node->children.front(), inner, std::move(done));
        return;
    }
    }
}

void StoreRuntime::startSequence(std::shared_ptr<const std::vector<NodePtr>> parts, std::size_t index, Env env,
                                 std::function<void()> done)
{
    // What follows a cancelled part is dropped with it.
    if (index == parts->size() || env.token->isCancelled() || shutDown_) {
        done();
        return;
    }
    std::weak_ptr<StoreRuntime> weak = weak_from_this();
    auto part = (*parts)[index];
    // For [run A, send B], index 0 starts A, its end leads to index 1, which sends B, and index 2
    // equals the size and calls done. If A is cancelled, index 1 calls done without sending B.
    start(part, env, [weak, parts, index, env, done]() mutable {
        auto self = weak.lock();
        if (!self) return;
        self->startSequence(std::move(parts), index + 1, std::move(env), std::move(done));
    });
}

void StoreRuntime::startRun(const NodePtr& node, const Env& env, std::function<void()> done)
{
    if (env.token->isCancelled()) {
        done();
        return;
    }
    auto channel = std::make_shared<SendChannel>(weak_from_this(), env.token, env.lift);
    channel->setSelf(channel);
    const auto id = nextRun_++;
    runs_.push_back(Run{id, env.origin});
    auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                  [operation = node->operation, send = ErasedSend(channel)]() { return operation(send); });
    env.token->add(handle);
    std::weak_ptr<StoreRuntime> weak = weak_from_this();
    handle.onFinished([weak, id, handle, done = std::move(done)]() mutable {
        // Told on the finishing thread; the runtime is the GUI thread's.
        AsyncKit::mainExecutor().post([weak, id, handle, done = std::move(done)] {
            auto self = weak.lock();
            if (!self) return;
            // Removed before done(), which may start the next part and its runs.
            std::erase_if(self->runs_, [id](const Run& run) { return run.id == id; });
            try {
                // Surfaces the error the run ended with. It is reported and done still follows, so
                // a failed part does not hold up its merge or sequence.
                handle.result();
            } catch (const std::exception& error) {
                reportIssue(std::string("An effect ended with an error: ") + error.what());
            } catch (...) {
                reportIssue("An effect ended with an error.");
            }
            done();
        });
    });
}

void StoreRuntime::cancel(const EffectID& id)
{
    // Collected first and cancelled after the erase, so nothing that cancelling triggers can
    // change the list while it is being walked.
    std::vector<std::shared_ptr<CancelToken>> cancelled;
    std::erase_if(cancellables_, [&](const auto& entry) {
        if (!(entry.first == id)) return false;
        cancelled.push_back(entry.second);
        return true;
    });
    for (auto& token : cancelled) token->cancel();
}

void StoreRuntime::cancelAll()
{
    // The new root is in place before the old one is cancelled, so effects started from then on
    // are not caught by it.
    auto previous = std::exchange(root_, std::make_shared<CancelToken>());
    cancellables_.clear();
    previous->cancel();
}

void StoreRuntime::shutDown()
{
    if (shutDown_) return;
    // Set first, so sends and starts triggered by the cancelling below are refused.
    shutDown_ = true;
    queue_.clear();
    observers_.clear();
    cancelAll();
}

std::vector<ErasedAction> StoreRuntime::runningEffects() const
{
    std::vector<ErasedAction> origins;
    // One entry per run: an action whose effect merged two runs appears twice while both are
    // going.
    for (const auto& run : runs_) origins.push_back(run.origin);
    return origins;
}

std::uint64_t StoreRuntime::addObserver(std::function<void()> check)
{
    const auto id = nextObserver_++;
    // Shared, so notifyObservers() can keep a check alive while it runs, even if its entry is
    // removed.
    observers_.emplace_back(id, std::make_shared<const std::function<void()>>(std::move(check)));
    return id;
}

void StoreRuntime::removeObserver(std::uint64_t id)
{
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void StoreRuntime::tieObserver(std::uint64_t id, QObject* context)
{
    // The context may outlive the store, so the connection must not keep the runtime alive.
    std::weak_ptr<StoreRuntime> weak = weak_from_this();
    QObject::connect(context, &QObject::destroyed, [weak, id] {
        if (auto self = weak.lock()) self->removeObserver(id);
    });
}

void StoreRuntime::notifyObservers()
{
    // An observer may remove itself or others, or send: walk a list of ids, not the live vector.
    std::vector<std::uint64_t> ids;
    ids.reserve(observers_.size());
    for (const auto& entry : observers_) ids.push_back(entry.first);
    // With ids 1, 2 and 3, if 1 removes 3, then 3 is not found and is skipped. Observers added
    // during the walk wait for the next round.
    for (auto id : ids) {
        if (shutDown_) return;
        auto it = std::find_if(observers_.begin(), observers_.end(), [id](const auto& entry) { return entry.first == id; });
        if (it == observers_.end()) continue;
        const auto check = it->second; // the check may remove its own entry
        (*check)();
    }
}

} // namespace StoreKit::detail
