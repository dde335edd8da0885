/*
 * Checks how a store carries out the effects a reducer returns: the order of immediate sends
 * against runs, cancellation by identity, concatenation, and which thread a send lands on. Most
 * tests give ScriptedReducer a script that maps an action's name to an effect, then send names and
 * check what comes back. Tests on a plain Store read its log directly and drain the main executor
 * where a run matters. Tests on TestStore move its clock by hand and name each expected action in
 * receive, together with the state change it makes.
 */
#include "ScriptedReducer.h"

#include <StoreKit/TestStore.h>

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TaskHandle.h>

#include <gtest/gtest.h>

using namespace StoreKit;
using AsyncKit::Task;
using Send_ = Send<ScriptedReducer::Action>;

namespace {

// Cancellation identities for the scripted effects; outer serves the test that wraps one identity
// around another.
enum class ID { work, outer };

// A run that sleeps `seconds` on the store's clock and then sends `name` (nothing when cancelled meanwhile).
Scripted after(double seconds, std::string name)
{
    // The clock is read while the reducer builds the effect and captured by value, so the
    // coroutine has no dependency to look up when it runs later.
    return Scripted::run([clock = dependency<EffectClock>(), seconds, name](Send_ send) -> Task<> {
        if (co_await clock->sleep(seconds)) send(named(name));
    });
}

} // namespace

TEST(Effect, ImmediateSendsArriveInListedOrderBeforeARunsSends)
{
    Store<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        if (name != "start") return Scripted::none();
        // The run is listed first and still sends last: immediate sends are applied inside
        // store.send(), while the run waits for the executor to be drained.
        return Scripted::merge(Scripted::run([](Send_ send) -> Task<> {
                                   send(named("from run"));
                                   co_return;
                               }),
                               Scripted::send(named("first")), Scripted::send(named("second")));
    }});
    store.send(named("start"));
    // send() returns with the immediate sends applied and the run not started yet.
    EXPECT_EQ(store.state().log, (std::vector<std::string>{"start", "first", "second"}));
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(store.state().log, (std::vector<std::string>{"start", "first", "second", "from run"}));
}

TEST(Effect, ActionsSentWhileOneIsAppliedWaitTheirTurnInOrder)
{
    Store<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        // Applying "a" yields "a's own" while "b" is already waiting, so it queues behind "b". The
        // log therefore ends a, b, a's own and not a, a's own, b.
        if (name == "start") return Scripted::merge(Scripted::send(named("a")), Scripted::send(named("b")));
        if (name == "a") return Scripted::send(named("a's own"));
        return Scripted::none();
    }});
    store.send(named("start"));
    EXPECT_EQ(store.state().log, (std::vector<std::string>{"start", "a", "b", "a's own"}));
}

TEST(Effect, CancelInFlightLeavesOnlyTheNewestOfTwoRuns)
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        // The second argument makes a new run cancel the one in flight under the same identity.
        if (name == "one" || name == "two") return after(1, name + " done").cancellable(ID::work, true);
        return Scripted::none();
    }});
    store.send(named("one"), logged("one"));
    // "one" would send at 1, but "two" replaces it at 0.5 and sends at 1.5, exactly where the next
    // step lands. The first action to receive is then "two done".
    store.clock().advance(0.5);
    store.send(named("two"), logged("two"));
    store.clock().advance(1);
    store.receive(named("two done"), logged("two done"));
}

TEST(Effect, RunsWithOneIdentityAndNoCancelInFlightRunSideBySide)
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        // Without the second argument, sharing an identity does not make one run replace the
        // other. Both sleep until 1 and send in the order they were started.
        if (name == "one" || name == "two") return after(1, name + " done").cancellable(ID::work);
        return Scripted::none();
    }});
    store.send(named("one"), logged("one"));
    store.send(named("two"), logged("two"));
    store.clock().advance(1);
    store.receive(named("one done"), logged("one done"));
    store.receive(named("two done"), logged("two done"));
}

TEST(Effect, CancelStopsTheLaterSendsOfARun)
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        if (name == "start") {
            // The loop ends only when sleep answers false, so this run goes on ticking until
            // something cancels it.
            return Scripted::run([clock = dependency<EffectClock>()](Send_ send) -> Task<> {
                       while (co_await clock->sleep(1)) send(named("tick"));
                   })
                .cancellable(ID::work);
        }
        if (name == "stop") return Scripted::cancel(ID::work);
        return Scripted::none();
    }});
    store.send(named("start"), logged("start"));
    store.clock().advance(1);
    store.receive(named("tick"), logged("tick"));
    store.clock().advance(1);
    store.receive(named("tick"), logged("tick"));
    store.send(named("stop"), logged("stop"));
    // Five more seconds would bring five more ticks if the loop were still alive; no receive
    // follows because none is expected.
    store.clock().advance(5);
}

TEST(Effect, CancellingAnOuterIdentityReachesTheRunsInside)
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        // The run carries both identities, so cancelling either one is enough to end it.
        if (name == "start") return after(1, "late").cancellable(ID::work).cancellable(ID::outer);
        if (name == "stop") return Scripted::cancel(ID::outer);
        return Scripted::none();
    }});
    store.send(named("start"), logged("start"));
    store.send(named("stop"), logged("stop"));
    // Goes past 1, the moment at which "late" would have been sent.
    store.clock().advance(2);
}

TEST(Effect, ConcatenateRunsOneAfterAnotherInOrder)
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        if (name != "start") return Scripted::none();
        // Each part starts when the one before it has ended: "slow first" at 2, "quick second" at
        // 2 + 1 = 3, and "last" straight after it. Run side by side, "quick second" would come at
        // 1, ahead of the slow one.
        return Scripted::concatenate(after(2, "slow first"), after(1, "quick second"), Scripted::send(named("last")));
    }});
    store.send(named("start"), logged("start"));
    store.clock().advance(2);
    store.receive(named("slow first"), logged("slow first"));
    // The one-second sleep began at 2, so the first half step brings nothing to receive and the
    // second one completes it.
    store.clock().advance(0.5);
    store.clock().advance(0.5);
    store.receive(named("quick second"), logged("quick second"));
    store.receive(named("last"), logged("last"));
}

TEST(Effect, ACancelledConcatenationDropsWhatWasStillToCome)
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        // The identity is put on the whole concatenation. Cancelling at 0.5 therefore takes away
        // the sleeping first part and also the immediate send queued behind it.
        if (name == "start") return Scripted::concatenate(after(1, "first"), Scripted::send(named("then"))).cancellable(ID::work);
        if (name == "stop") return Scripted::cancel(ID::work);
        return Scripted::none();
    }});
    store.send(named("start"), logged("start"));
    store.clock().advance(0.5);
    store.send(named("stop"), logged("stop"));
    store.clock().advance(1);
}

TEST(Effect, SendsFromThePoolArriveOnTheGuiThread)
{
    TestStore<ScriptedReducer> store({}, {[](auto& state, const std::string& name) {
        if (name == "start") {
            return Scripted::run([](Send_ send) -> Task<> {
                // From here on the coroutine is off the main thread, so the send below has to be
                // carried back before the reducer sees it.
                co_await AsyncKit::onPool();
                send(named("from pool"));
            });
        }
        // Records the thread in the state, where the expected change can check it: 1 for the main
        // thread, -1 for another one.
        if (name == "from pool") state.count = AsyncKit::isMainThread() ? 1 : -1;
        return Scripted::none();
    }});
    store.send(named("start"), logged("start"));
    store.receive(named("from pool"), [](auto& state) {
        state.log.push_back("from pool");
        state.count = 1;
    });
}

namespace {

// Two children of one store whose identities are both spelled `CancelID::standing`.
template <int N>
struct Ticker {
    struct State {
        int ticks = 0;
        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(ticks)
    };
    struct Start {
        bool operator==(const Start&) const = default;
    };
    struct Stop {
        bool operator==(const Stop&) const = default;
    };
    struct Tick {
        bool operator==(const Tick&) const = default;
    };
    using Action = std::variant<Start, Stop, Tick>;
    // N is used nowhere in the body. It makes Ticker<1> and Ticker<2> different types, and with
    // them two different CancelID enums whose values are equal.
    enum class CancelID { standing };

    Effect<Action> reduce(State& state, const Action& action) const
    {
        if (std::holds_alternative<Start>(action)) {
            // Start replaces a ticking run of the same ticker, so starting twice does not double
            // the ticks.
            return Effect<Action>::run([clock = dependency<EffectClock>()](Send<Action> send) -> Task<> {
                       while (co_await clock->sleep(1)) send(Tick{});
                   })
                .cancellable(CancelID::standing, true);
        }
        if (std::holds_alternative<Stop>(action)) return Effect<Action>::cancel(CancelID::standing);
        // Only Tick is left at this point, since Start and Stop have returned above.
        ++state.ticks;
        return {};
    }
};

// Puts both tickers into one store. The two Action types differ because the template arguments do,
// so the variant can tell whose action it holds.
struct Pair {
    struct State {
        Ticker<1>::State left;
        Ticker<2>::State right;
        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(left, right)
    };
    using Action = std::variant<Ticker<1>::Action, Ticker<2>::Action>;

    Effect<Action> reduce(State& state, const Action& action) const
    {
        return compose(state, action, child(left, &State::left), child(right, &State::right));
    }
    Ticker<1> left;
    Ticker<2> right;
};

} // namespace

TEST(Effect, EqualIdentitiesOfDifferentTypesNeverCancelEachOther)
{
    TestStore<Pair> store({});
    // No state change is given for Start, as only Tick touches the count.
    store.send(Ticker<1>::Action{Ticker<1>::Start{}});
    store.send(Ticker<2>::Action{Ticker<2>::Start{}});
    // Both runs are in flight under the value standing. If identities were compared by value
    // without their type, this would stop the right ticker as well and the Tick below would not
    // come.
    store.send(Ticker<1>::Action{Ticker<1>::Stop{}});
    store.clock().advance(1);
    store.receive(Ticker<2>::Action{Ticker<2>::Tick{}}, [](auto& state) { state.right.ticks = 1; });
    // The right ticker loops until cancelled, so it has to be stopped before the test ends.
    store.send(Ticker<2>::Action{Ticker<2>::Stop{}});
}

TEST(Effect, ASendAfterCancellationIsDroppedEvenWhenTheRunGoesOn)
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        if (name == "start") {
            // Awaiting another task does not end early on cancellation: the run reaches its send anyway.
            return Scripted::run([clock = dependency<EffectClock>()](Send_ send) -> Task<> {
                       // The sleep belongs to a separate task, and its answer is thrown away
                       // because the run goes on either way.
                       auto work = AsyncKit::spawn(AsyncKit::mainExecutor(), [clock]() -> Task<> {
                           (void)co_await clock->sleep(1);
                       });
                       co_await work;
                       send(named("after the work"));
                   })
                .cancellable(ID::work);
        }
        if (name == "stop") return Scripted::cancel(ID::work);
        return Scripted::none();
    }});
    store.send(named("start"), logged("start"));
    store.clock().advance(0.5);
    store.send(named("stop"), logged("stop"));
    // The work ends at 1, half a second after the cancellation. The run then reaches its send,
    // which is dropped, so there is nothing to receive.
    store.clock().advance(1);
}

TEST(Effect, ARunThatSendsNothingNeedsNoSendParameter)
{
    // Shared and captured by value, so the run holds the counter on its own account.
    auto calls = std::make_shared<int>(0);
    TestStore<ScriptedReducer> store({}, {[calls](auto&, const std::string&) {
        return Scripted::run([calls]() -> Task<> {
            // The co_await is also what makes this lambda a coroutine; a body with neither
            // co_await nor co_return would not be one.
            co_await AsyncKit::onMain();
            ++*calls;
        });
    }});
    store.send(named("tell"), logged("tell"));
    store.finish();
    EXPECT_EQ(*calls, 1);
}
