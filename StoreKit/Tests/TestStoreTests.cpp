/*
 * Runs small failing scenarios inside EXPECT_NONFATAL_FAILURE, which passes only when the scenario
 * raises exactly one non-fatal failure and its message contains the given text. A scenario must
 * therefore go wrong in one way and have its other expectations met. Each scenario owns its store
 * as a local, so the checks a store makes on destruction also fall inside the macro. The later
 * tests call the describing helpers directly or drive a store that must raise no failure.
 */
#include "ScriptedReducer.h"
#include "ShelfReducer.h"

#include <StoreKit/TestStore.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace StoreKit;
using AsyncKit::Task;

// Each scenario is a whole small test whose TestStore must fail; the tests check that it does, and with
// words a reader can act on.
namespace {

Scripted echo(const std::string& name, double seconds)
{
    // The clock is looked up here, while the effect is being built, and travels in the capture;
    // the coroutine itself makes no lookup. Nothing is sent when the sleep returns false.
    return Scripted::run([clock = dependency<EffectClock>(), name, seconds](Send<ScriptedReducer::Action> send) -> Task<> {
        if (co_await clock->sleep(seconds)) send(named("echo of " + name));
    });
}

void leavesAnActionUnreceived()
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        return name == "start" ? Scripted::send(named("answer")) : Scripted::none();
    }});
    // No receive follows, so "answer" is still pending when the store is destroyed on return, and
    // the failure is raised there.
    store.send(named("start"), logged("start"));
}

void leavesAnEffectRunning()
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        return name == "listen" ? echo(name, 60) : Scripted::none();
    }});
    store.send(named("listen"), logged("listen"));
    // Only 1 of the 60 seconds passes, so the sleep has not ended and no echo adds a second
    // failure.
    store.clock().advance(1);
}

void expectsTheWrongState()
{
    TestStore<ScriptedReducer> store({}, {[](auto& state, const std::string&) {
        state.count += 2;
        return Scripted::none();
    }});
    store.send(named("bump"), [](auto& state) {
        // The log is set rightly and only the count is wrong: the reducer takes it from 0 to 2,
        // against the expected 1.
        state.log = {"bump"};
        state.count = 1;
    });
}

void expectsAnotherAction()
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        return name == "start" ? Scripted::send(named("answer")) : Scripted::none();
    }});
    store.send(named("start"), logged("start"));
    // The state change matches the action that really arrives, so the mismatch of the action is
    // the one failure.
    store.receive(named("question"), logged("answer"));
}

void expectsAnActionThatNeverComes()
{
    // With no script given, "start" leads to no further action, so the receive finds nothing.
    TestStore<ScriptedReducer> store({});
    store.send(named("start"), logged("start"));
    store.receive(named("answer"));
}

void sendsBeforeCheckingWhatCameBack()
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        return name == "start" ? Scripted::send(named("answer")) : Scripted::none();
    }});
    store.send(named("start"), logged("start"));
    // "answer" is still unchecked at this point, which is what makes the second send fail.
    store.send(named("next"), logged("next"));
}

void usesATrashUseCaseWithoutOverridingIt()
{
    TestStore<ShelfReducer> store({});
    store.send(ShelfReducer::View{ShelfReducer::TrashTapped{"Intro"}});
    // The use case reports its missing override, yet the effect still goes on to Trashed and the
    // notice. Both are received and checked here, so that they do not add failures of their own.
    store.receive(ShelfReducer::Internal{ShelfReducer::Trashed{"Intro"}});
    store.receive(NoticeReducer::Action{NoticeReducer::Internal{NoticeReducer::Show{"Moved “Intro” to the Trash"}}},
                  [](auto& state) { state.notice.text = "Moved “Intro” to the Trash"; });
    store.send(NoticeReducer::Action{NoticeReducer::View{NoticeReducer::CloseTapped{}}},
               [](auto& state) { state.notice.text.reset(); });
}

} // namespace

TEST(TestStore, FailsOnAnActionThatWasNotReceived)
{
    EXPECT_NONFATAL_FAILURE(leavesAnActionUnreceived(),
                            "The store received 1 action(s) that the test did not check:\n"
                            "  - ScriptedReducer::Named{name: \"answer\"}");
}

TEST(TestStore, FailsOnAnEffectStillRunningAndNamesTheActionThatStartedIt)
{
    EXPECT_NONFATAL_FAILURE(leavesAnEffectRunning(), "Effects are still running at the end of the test.\n"
                                                     "  1 effect(s) running, started by:\n"
                                                     "  - ScriptedReducer::Named{name: \"listen\"}");
}

TEST(TestStore, SaysWhichFieldOfTheStateDiffers)
{
    EXPECT_NONFATAL_FAILURE(expectsTheWrongState(), "State after send(ScriptedReducer::Named{name: \"bump\"}) is not "
                                                    "the expected one:\n  count: expected 1, actual 2");
}

TEST(TestStore, FailsOnAnUnexpectedAction)
{
    EXPECT_NONFATAL_FAILURE(expectsAnotherAction(), "Received an unexpected action.\n"
                                                    "  expected: ScriptedReducer::Named{name: \"question\"}\n"
                                                    "  received: ScriptedReducer::Named{name: \"answer\"}");
}

TEST(TestStore, FailsWhenAnExpectedActionNeverArrives)
{
    EXPECT_NONFATAL_FAILURE(expectsAnActionThatNeverComes(),
                            "Expected to receive ScriptedReducer::Named{name: \"answer\"}, but no action was received.");
}

TEST(TestStore, FailsOnASendBeforeTheReceivedActionsWereChecked)
{
    EXPECT_NONFATAL_FAILURE(sendsBeforeCheckingWhatCameBack(), "Must check 1 received action(s) before sending");
}

TEST(TestStore, ATestValueUsedWithoutBeingOverriddenFailsTheTestWithItsText)
{
    EXPECT_NONFATAL_FAILURE(usesATrashUseCaseWithoutOverridingIt(), "TrashNameUseCase was used without being overridden.");
}

TEST(TestStore, NestedStatesAreComparedFieldByField)
{
    std::vector<std::string> lines;
    ShelfReducer::State expected;
    ShelfReducer::State actual;
    actual.search.text = "in";
    actual.names = {"Intro"};
    Testing::describeDifferences(expected, actual, "", lines);
    // The whole list is compared, so a line for a field that is equal on both sides would fail
    // too.
    EXPECT_EQ(lines, (std::vector<std::string>{"search.text: expected \"\", actual \"in\"",
                                               "names: expected [], actual [\"Intro\"]"}));
}

TEST(Describe, PathsReadAsTextAndListsOfThemAsLists)
{
    using StoreKit::Testing::describe;
    // A path is itself a range of paths, so formatting it as a list would split it into its parts;
    // it has to be told apart from real lists.
    EXPECT_EQ(describe(std::filesystem::path("/tmp/a b/take.json")), "\"/tmp/a b/take.json\"");
    EXPECT_EQ(describe(std::vector<std::filesystem::path>{"x.mov", "y.mov"}), "[\"x.mov\", \"y.mov\"]");
}

TEST(TestStore, ListsWhatIsPendingAndSkipsItGoingOnFromItsState)
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        if (name != "parent") return Scripted();
        return Scripted::concatenate(Scripted::send(named("child 1")), Scripted::send(named("child 2")));
    }});
    store.send(named("parent"), logged("parent"));
    EXPECT_EQ(store.pending(), (std::vector<ScriptedReducer::Action>{named("child 1"), named("child 2")}));
    store.skipReceived();
    EXPECT_TRUE(store.pending().empty());
    // The next check starts from the state the skipped actions left.
    store.send(named("after"), [](auto& state) {
        state.log = {"parent", "child 1", "child 2", "after"};
    });
}

TEST(TestStore, WhatAViewSendsIsReceivedInOrderWithWhatItsEffectsSend)
{
    TestStore<ScriptedReducer> store({}, {[](auto&, const std::string& name) {
        return name == "pressed" ? Scripted::send(named("answer")) : Scripted::none();
    }});
    auto view = store.view();
    view.send(named("pressed"));
    // Unlike with store.send, the action sent by the view is itself pending and has to be
    // received, ahead of the answer it caused.
    EXPECT_EQ(store.pending(), (std::vector<ScriptedReducer::Action>{named("pressed"), named("answer")}));
    // Checked against the state right after "pressed", with no "answer" in the log although that
    // action has already arrived.
    store.receive(named("pressed"), logged("pressed"));
    store.receive(named("answer"), [](auto& state) { state.log = {"pressed", "answer"}; });
    // A test's own send is still checked as sent.
    store.send(named("next"), [](auto& state) { state.log = {"pressed", "answer", "next"}; });
}
