#pragma once

#include <StoreKit/Dependencies.h>
#include <StoreKit/Describe.h>
#include <StoreKit/Store.h>

#include <AsyncKit/TestClock.h>

#include <deque>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <type_traits>
#include <vector>

namespace StoreKit {

namespace detail {
// GoogleTest failure at the test's own line.
void failAt(const std::source_location& where, const std::string& message);
// Runs the GUI thread's due work; while nothing was received and effects still run (some may work on the
// pool), keeps the event loop going until `received()` or the time is up.
void settle(const std::function<bool()>& received, const std::function<bool()>& running, int timeoutMs);
void drainMainExecutor();

// A call to a callable that the caller keeps alive for the call. A test passes hundreds of lambdas to send()
// and receive(); each made into a std::function compiles to half a dozen functions, each here to one.
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    FunctionRef() = default;
    FunctionRef(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& callable)
    {
        // An empty std::function stays empty: nothing to call.
        if constexpr (requires { callable == nullptr; }) {
            if (callable == nullptr) return;
        }
        using Target = std::remove_reference_t<F>;
        if constexpr (std::is_function_v<Target>) {
            object_ = reinterpret_cast<void*>(&callable);
        } else {
            object_ = const_cast<void*>(static_cast<const void*>(std::addressof(callable)));
        }
        call_ = [](void* object, Args... args) -> R {
            Target* target;
            if constexpr (std::is_function_v<Target>) target = reinterpret_cast<Target*>(object);
            else target = static_cast<Target*>(object);
            if constexpr (std::is_void_v<R>) (*target)(std::forward<Args>(args)...);
            else return (*target)(std::forward<Args>(args)...);
        };
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_ = nullptr;
    R (*call_)(void*, Args...) = nullptr;
};
} // namespace detail

// Runs a reducer the way its store will, and checks each step exactly:
//
//     TestStore<ShelfReducer> store(ShelfReducer::State{}, ShelfReducer{}, [&](DependencyValues& values) {
//         values.set(StreamNamesUseCase{...});
//     });
//     store.send(OnAppear{}, [](auto& state) { state.isObserving = true; });
//     store.receive(NamesUpdated{{"a"}}, [](auto& state) { state.names = {"a"}; });
//     store.clock().advance(0.6);
//
// send() applies an action and expects the state to be the last checked state changed by `update`.
// Every action the store then applies on its own (sent at once or from a run) must be checked, in order,
// with receive(). The test fails, saying what differs field by field, on a state that is not the expected
// one, on an unexpected action, on actions left unchecked and on effects still running when the test store
// ends. Effects run on the GUI thread's executor and sleep on clock(), a TestClock.
template <class Reducer>
class TestStore {
public:
    using State = typename Reducer::State;
    using Action = typename Reducer::Action;
    // Called before the check, never kept.
    using Update = detail::FunctionRef<void(State&)>;

    explicit TestStore(State initial, Reducer reducer = Reducer{},
                       detail::FunctionRef<void(DependencyValues&)> prepare = {},
                       std::source_location where = std::source_location::current())
        : clock_(std::make_shared<AsyncKit::TestClock>()), asserted_(initial), where_(where)
    {
        DependencyValues values(DependencyValues::Context::test);
        values.set(EffectClock{clock_});
        if (prepare) prepare(values);
        core_ = std::make_shared<detail::StoreCore<Reducer>>(std::move(initial), std::move(reducer), std::move(values));
        core_->onReduced = [this](const Action& action, detail::StoreRuntime::Origin origin) {
            if (origin == detail::StoreRuntime::Origin::outside && *viewSends_ == 0) sentState_ = core_->state;
            else received_.push_back(Received{action, core_->state});
        };
    }
    ~TestStore() { finish(where_); }
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    void send(const Action& action, Update update = {},
              std::source_location where = std::source_location::current())
    {
        if (!received_.empty()) {
            detail::failAt(where, "Must check " + std::to_string(received_.size()) +
                                      " received action(s) before sending " + Testing::describe(action) + ":" +
                                      receivedList());
            asserted_ = received_.back().state; // go on from where the store is
            received_.clear();
        }
        sentState_.reset();
        core_->send(std::make_shared<const Action>(action), detail::StoreRuntime::Origin::outside);
        if (!sentState_) {
            detail::failAt(where, "The store did not apply " + Testing::describe(action) + ".");
            return;
        }
        expect(*sentState_, update, "after send(" + Testing::describe(action) + ")", where);
    }

    void receive(const Action& expected, Update update = {},
                 std::source_location where = std::source_location::current())
    {
        detail::settle([this] { return !received_.empty(); }, [this] { return !core_->runningEffects().empty(); },
                       timeoutMs);
        if (received_.empty()) {
            detail::failAt(where, "Expected to receive " + Testing::describe(expected) +
                                      ", but no action was received." + runningList());
            return;
        }
        Received next = std::move(received_.front());
        received_.pop_front();
        if (!(next.action == expected)) {
            detail::failAt(where, "Received an unexpected action.\n  expected: " + Testing::describe(expected) +
                                      "\n  received: " + Testing::describe(next.action));
        }
        expect(next.state, update, "after receive(" + Testing::describe(expected) + ")", where);
    }

    // The actions received and not yet checked, oldest first: a test may look at what came before it checks
    // each with receive().
    std::vector<Action> pending() const
    {
        std::vector<Action> actions;
        for (const auto& received : received_) actions.push_back(received.action);
        return actions;
    }

    // Drops the actions received so far without checking them and goes on from the state they left: for a
    // parent's test that leaves a child's own traffic (laying its tracks out, say) to that child's tests.
    void skipReceived()
    {
        if (received_.empty()) return;
        asserted_ = received_.back().state;
        received_.clear();
    }

    // Checks that nothing is left: no unchecked action, no running effect. Then cancels what still runs.
    // The destructor does it when the test did not.
    void finish(std::source_location where = std::source_location::current())
    {
        if (finished_) return;
        finished_ = true;
        // An effect working on the pool may have sent its last action and not yet told the GUI thread it
        // ended; one asleep on the test clock will not end by waiting.
        detail::settle([this] { return core_->runningEffects().size() <= clock_->sleeperCount(); },
                       [this] { return !core_->runningEffects().empty(); }, timeoutMs);
        if (!received_.empty()) {
            detail::failAt(where, "The store received " + std::to_string(received_.size()) +
                                      " action(s) that the test did not check:" + receivedList());
        }
        if (!core_->runningEffects().empty()) {
            detail::failAt(where, "Effects are still running at the end of the test." + runningList() +
                                      "\n  Finish the screen (so it cancels them) or let them end first.");
        }
        core_->shutDown();
        detail::drainMainExecutor();
    }

    // The store as a view holds it. What the view sends is applied at once and waits, in order with what the
    // store's effects send, to be checked with receive(): a widget test presses and then receives.
    ScopedStore<State, Action> view()
    {
        auto core = core_;
        return ScopedStore<State, Action>(
            core, [core = core.get()]() -> const State& { return core->state; },
            [sends = viewSends_, weak = std::weak_ptr(core_)](Action action) {
                auto core = weak.lock();
                if (!core) return;
                ++*sends;
                core->send(std::make_shared<const Action>(std::move(action)), detail::StoreRuntime::Origin::outside);
                --*sends;
            });
    }

    AsyncKit::TestClock& clock() { return *clock_; }
    const State& state() const { return core_->state; }
    DependencyValues& dependencies() { return core_->dependencies(); }
    // How long receive() waits for effects working off the GUI thread.
    int timeoutMs = 10000;

private:
    struct Received {
        Action action;
        State state;
    };

    void expect(const State& actual, Update update, const std::string& when, const std::source_location& where)
    {
        State expected = asserted_;
        if (update) update(expected);
        if (!(expected == actual)) {
            std::vector<std::string> lines;
            Testing::describeDifferences(expected, actual, "", lines);
            std::string message = "State " + when + " is not the expected one:";
            for (const auto& line : lines) message += "\n  " + line;
            detail::failAt(where, message);
        }
        asserted_ = actual;
    }

    std::string receivedList() const
    {
        std::string text;
        for (const auto& received : received_) text += "\n  - " + Testing::describe(received.action);
        return text;
    }
    std::string runningList() const
    {
        auto running = core_->runningEffects();
        if (running.empty()) return {};
        std::string text = "\n  " + std::to_string(running.size()) + " effect(s) running, started by:";
        for (const auto& origin : running)
            text += "\n  - " + Testing::describe(*static_cast<const Action*>(origin.get()));
        return text;
    }

    std::shared_ptr<AsyncKit::TestClock> clock_;
    std::shared_ptr<detail::StoreCore<Reducer>> core_;
    State asserted_;
    std::optional<State> sentState_;
    std::deque<Received> received_;
    std::source_location where_;
    bool finished_ = false;
    // Sends from view() under way; shared, since a widget may outlive the test store.
    std::shared_ptr<int> viewSends_ = std::make_shared<int>(0);
};

} // namespace StoreKit
