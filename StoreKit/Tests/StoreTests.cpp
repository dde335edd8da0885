/*
 * Checks the store itself: the order of children and parent, when observers are called, how scoped
 * stores and bindings reach their part, what happens to effects once the store is gone, and how
 * match walks nested variants. Counter and Parent form a small pair that logs who sees what and
 * when. Observer tests count or collect the calls, so a call too many fails them just as a missing
 * one does.
 */
#include "ScriptedReducer.h"
#include "ShelfReducer.h"

#include <StoreKit/TestStore.h>

#include <AsyncKit/MainExecutor.h>

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using namespace StoreKit;
using AsyncKit::Task;

namespace {

// Counts increments and reports each one to its parent through a delegate action.
struct Counter {
    struct State {
        int count = 0;
        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(count)
    };
    struct Increment {
        bool operator==(const Increment&) const = default;
    };
    struct DidIncrement {
        bool operator==(const DidIncrement&) const = default;
    };
    using Delegate = std::variant<DidIncrement>;
    using Action = std::variant<Increment, Delegate>;

    Effect<Action> reduce(State& state, const Action& action) const
    {
        // DidIncrement comes back through this same reducer. Without the early return it would be
        // counted too and would send another, without end.
        if (!std::holds_alternative<Increment>(action)) return {};
        ++state.count;
        return Effect<Action>::send(Delegate{DidIncrement{}});
    }
};

// Logs, in its own step, what it sees of the child.
struct Parent {
    struct State {
        Counter::State counter;
        std::vector<std::string> log;
        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(counter, log)
    };
    using Action = std::variant<Counter::Action>;

    Effect<Action> reduce(State& state, const Action& action) const
    {
        return compose(state, action, child(counter, &State::counter), [](State& state, const Action& action) {
            // match gives null for a different case, so a plain Increment is logged as "view".
            const char* what = match<Counter::Action, Counter::Delegate, Counter::DidIncrement>(action) ? "delegate" : "view";
            state.log.push_back(std::string(what) + " seen at count " + std::to_string(state.counter.count));
            return Effect<Action>();
        });
    }
    Counter counter;
};

} // namespace

TEST(Store, ChildrenRunBeforeTheParentWhichSeesTheChildsDelegateAfterTheChildHandledIt)
{
    TestStore<Parent> store({});
    // The child raises the count to 1 before the parent logs, so the entry reads 1 and not 0. The
    // delegate is a second action and finds the count still at 1.
    store.send(Counter::Action{Counter::Increment{}}, [](auto& state) {
        state.counter.count = 1;
        state.log = {"view seen at count 1"};
    });
    store.receive(Counter::Action{Counter::Delegate{Counter::DidIncrement{}}},
                  [](auto& state) { state.log.push_back("delegate seen at count 1"); });
}

TEST(Store, AWriteThatLeavesAValueEqualNotifiesNobody)
{
    Store<ScriptedReducer> store({}, {[](auto& state, const std::string& name) {
        if (name == "bump") ++state.count;
        if (name == "same") state.count = state.count + 0;
        if (name == "there and back") {
            // The count goes 0, 1, 0 within one store.send(), because "back" is applied before
            // that call returns. The observer is not told of the 1 in between.
            ++state.count;
            return Scripted::send(named("back"));
        }
        if (name == "back") --state.count;
        return Scripted::none();
    }});
    std::vector<int> counts;
    // Observing does not report the value already there: counts is still empty after the first two
    // sends.
    auto observation = store.observe([](const auto& state) { return state.count; },
                                     [&](int count) { counts.push_back(count); });
    store.send(named("same"));
    store.send(named("there and back"));
    EXPECT_TRUE(counts.empty());
    store.send(named("bump"));
    store.send(named("same"));
    EXPECT_EQ(counts, std::vector<int>{1});

    // The bump after this takes the count to 2, but the list keeps its single entry.
    observation.cancel();
    store.send(named("bump"));
    EXPECT_EQ(counts, std::vector<int>{1});
}

// A selector may hand its part of the state in place: the observer keeps a copy of its own to compare with, so a
// later change is seen and the value handed on is the one of that send.
TEST(Store, AnObserverReadingItsPartInPlaceIsToldOfEachChangeAndOfNoEqualWrite)
{
    Store<ScriptedReducer> store({}, {[](auto& state, const std::string& name) {
        // The reducer logs the name before it calls the script, so pop_back removes just that
        // entry.
        if (name == "same") state.log.pop_back(); // logged and taken back: equal again
        return Scripted::none();
    }});
    std::vector<std::vector<std::string>> seen;
    // The selector spells out its return type because a lambda's deduced type would drop the
    // reference and return a copy.
    auto observation = store.observe(
        [](const ScriptedReducer::State& state) -> const std::vector<std::string>& { return state.log; },
        [&](const std::vector<std::string>& log) { seen.push_back(log); });
    store.send(named("a"));
    store.send(named("same"));
    store.send(named("b"));
    store.send(named("same"));
    // Four sends give two calls: "a" and "b" change the log, while each "same" leaves it equal to
    // what the observer saw last.
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"a"}, {"a", "b"}}));
}

TEST(Store, AnObserverTiedToAWidgetEndsWithIt)
{
    Store<ScriptedReducer> store({}, {[](auto& state, const std::string&) {
        ++state.count;
        return Scripted::none();
    }});
    int calls = 0;
    auto widget = std::make_unique<QObject>();
    // No observation handle is kept here; the widget passed as the first argument decides how long
    // the observer lives.
    store.observe(widget.get(), [](const auto& state) { return state.count; }, [&](int) { ++calls; });
    store.send(named("bump"));
    // The second bump still raises the count, but with the widget gone the handler is not called,
    // so calls stays at 1.
    widget.reset();
    store.send(named("bump"));
    EXPECT_EQ(calls, 1);
}

TEST(Store, AScopedStoreReadsItsPartAndSendsThroughItsParentsCase)
{
    Store<ShelfReducer> store({}, {}, [](DependencyValues& values) {
        values.set(StreamNamesUseCase{[](std::string) { return AsyncKit::AsyncStream<Names>(); }});
    });
    auto search = store.scope<SearchReducer::Action>(&ShelfReducer::State::search);
    std::vector<std::string> texts;
    auto observation = search.observe([](const auto& state) { return state.text; },
                                      [&](const std::string& text) { texts.push_back(text); });

    // get() reads from the store's state, and set() goes out as the action built here, so a write
    // passes through the reducer like any other.
    auto text = search.binding(&SearchReducer::State::text, [](const std::string& value) {
        return SearchReducer::Action{SearchReducer::View{SearchReducer::TextChanged{value}}};
    });
    // Opening is the view's own business; only closing sends (and closing drops the search).
    auto isOpen = search.binding(&SearchReducer::State::isOpen, [](bool open) -> std::optional<SearchReducer::Action> {
        if (open) return std::nullopt;
        return SearchReducer::View{SearchReducer::Toggled{}};
    });

    search.send(SearchReducer::View{SearchReducer::Toggled{}});
    // OnAppear is not sent in this test, so isObserving stays false and the DidChange that follows
    // opens no subscription.
    text.set("in");
    EXPECT_EQ(text.get(), "in");
    EXPECT_EQ(store.state().search.text, "in");
    // The field is open already. The action is a toggle, so sending one here would close it; the
    // empty optional keeps it open.
    isOpen.set(true);
    EXPECT_TRUE(isOpen.get());
    // This sends Toggled, which closes the field and clears "in". That clearing is the second
    // entry in texts.
    isOpen.set(false);
    EXPECT_FALSE(store.state().search.isOpen);
    EXPECT_EQ(texts, (std::vector<std::string>{"in", ""}));
}

TEST(Store, EffectsThatOutliveTheirStoreAreCancelledAndNeverTouchIt)
{
    // The test holds the clock as well, so it can go on moving it after the store has been
    // destroyed.
    auto clock = std::make_shared<AsyncKit::TestClock>();
    // Three outcomes are told apart: empty while the sleep has not returned, true when it ran its
    // time, false when it was cancelled. It is shared because the run writes to it after the store
    // is gone.
    auto woke = std::make_shared<std::optional<bool>>();
    auto store = std::make_unique<Store<ScriptedReducer>>(
        ScriptedReducer::State{},
        ScriptedReducer{[woke](auto&, const std::string& name) {
            if (name != "start") return Scripted::none();
            return Scripted::run([clock = dependency<EffectClock>(), woke](Send<ScriptedReducer::Action> send) -> Task<> {
                *woke = co_await clock->sleep(1);
                send(named("late"));
            });
        }},
        [clock](DependencyValues& values) { values.set(EffectClock{clock}); });
    auto view = store->view();
    store->send(named("start"));
    // Lets the run start and reach its sleep, so that the store is destroyed while the run is
    // waiting.
    AsyncKit::MainExecutor::shared().drain();
    store.reset();
    clock->advance(2);
    ASSERT_TRUE(woke->has_value());
    // The first star goes through the shared pointer and the second through the optional. The
    // clock has moved past 1, yet the answer is false, so the sleep ended by cancellation.
    EXPECT_FALSE(**woke);
    // A view that still holds the store reads its last state; what it sends is ignored.
    view.send(named("after"));
    // Neither "late" from the run nor "after" from the view was applied.
    EXPECT_EQ(view.state().log, std::vector<std::string>{"start"});
}

TEST(Store, MatchFollowsAPathOfNestedCases)
{
    // The text sits three variants deep: the shelf's Action holds the search child's Action, which
    // holds its View group.
    ShelfReducer::Action changed = SearchReducer::Action{SearchReducer::View{SearchReducer::TextChanged{"in"}}};
    const auto* found = match<SearchReducer::Action, SearchReducer::View, SearchReducer::TextChanged>(changed);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text, "in");
    // The path fits at the first step and fails at the second, as the value is in View and not in
    // Delegate. The next one fails at its first step.
    EXPECT_EQ((match<SearchReducer::Action, SearchReducer::Delegate>(changed)), nullptr);
    EXPECT_EQ((match<ShelfReducer::View, ShelfReducer::OnAppear>(changed)), nullptr);
}
