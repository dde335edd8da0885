/*
 * Checks a coordinator's life from start to finish through a journal that its probes write to.
 * Comparing the exact list catches an extra or misplaced hook as well as a missing one. Probes
 * from bare() show an empty scene in a place of their own and record their build, showing and end.
 * The later tests turn to waiting for a finish, searching among descendants and relaying outputs.
 */
#include "CoordinatorTestSupport.h"

#include <AsyncKit/AsyncKit.h>
#include <CoordinatorsKit/SceneOutputRelay.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

using namespace CoordinatorTestSupport;

namespace {

// Shared, because the probes and their callbacks hold the log too.
std::shared_ptr<Journal> journal()
{
    return std::make_shared<Journal>();
}

} // namespace

TEST(CoordinatorLifecycle, StartsOnceAndOnlyWhileActive)
{
    auto log = journal();
    auto inactive = bare("a", log);
    inactive->invalidate();
    inactive->start();
    auto active = bare("b", log);
    active->start();
    active->start();
    // Two starts of b give one build, and a is never built. Its invalidate() runs willFinish but
    // not the callback set by bare(), so no "finished a" appears.
    EXPECT_EQ(*log, (Journal{"willFinish a", "build b", "shown b"}));
}

TEST(CoordinatorLifecycle, AChildAddedWithoutStartingIsListedButShowsNothing)
{
    auto log = journal();
    auto parent = bare("parent", log);
    auto child = bare("child", log);
    parent->addChild(child, false);
    ASSERT_EQ(parent->children().size(), 1u);
    EXPECT_TRUE(log->empty());
    // Being added without a start does not use the start up: the child can still be started on its
    // own.
    child->start();
    EXPECT_EQ(*log, (Journal{"build child", "shown child"}));
    // The parent was set: the child's end takes it out of the parent's list.
    child->finish(false);
    EXPECT_TRUE(parent->children().empty());
}

TEST(CoordinatorLifecycle, AChildAddedTwiceIsListedTwiceAndLeavesOnce)
{
    auto log = journal();
    auto parent = bare("parent", log);
    auto child = bare("child", log);
    auto other = bare("other", log);
    parent->addChild(child, false);
    parent->addChild(other, false);
    parent->addChild(child, false);
    ASSERT_EQ(parent->children().size(), 3u);
    // The list is child, other, child; one finish takes out both entries of the child and leaves
    // the other at index 0.
    child->finish(true);
    ASSERT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(parent->children()[0], other);
}

TEST(CoordinatorLifecycle, AChildAddedToAFinishedParentFinishesBeforeAddChildReturns)
{
    auto log = journal();
    auto parent = bare("parent", log);
    parent->finish(true);
    // Drops the parent's own ending, so that the comparison below sees the child's entries alone.
    log->clear();
    auto child = bare("child", log);
    parent->addChild(child, true);
    // There is no "build child" although a start was asked for: the child is ended instead of
    // shown.
    EXPECT_EQ(*log, (Journal{"willFinish child", "finished child"}));
    EXPECT_TRUE(parent->children().empty());
    EXPECT_FALSE(child->isActive());
}

TEST(CoordinatorLifecycle, FinishingTwiceRunsEveryHookOnceAndBothCompletionsInOrder)
{
    auto log = journal();
    auto parent = bare("parent", log);
    auto child = bare("child", log);
    parent->addChild(child, false);
    // The second finish comes while the first is under way.
    child->setOnFinished([&] {
        log->push_back("finished child, listed " + std::to_string(parent->children().size()));
    });
    struct Again : Probe {
        using Probe::Probe;
        void willFinish() override
        {
            Probe::willFinish();
            // Called from inside the hook, so a finish that ran the hooks again would recurse
            // without end. Its completion has to wait behind that of the outer finish.
            finish(true, [journal = journal] { journal->push_back("second completion"); });
        }
    };
    auto again = std::make_shared<Again>("again", log, [](Probe&) {
        return StartStrategy::sync(DisplayType::scene(emptyScene(),
                                                      SceneTransitionStyle::place(std::make_shared<ScenePlace>("p"))));
    });
    again->noteFinish();
    again->finish(false, [log] { log->push_back("first completion"); });
    EXPECT_EQ(*log, (Journal{"willFinish again", "finished again", "first completion", "second completion"}));

    child->finish(true);
    child->finish(true, [log] { log->push_back("after the end"); });
    // The first probe left entries 0 to 3, so the child's begin at 4. Its two finishes add three:
    // one hook, one callback, and the completion of the second call, which runs although the child
    // had already ended. That makes 7.
    EXPECT_EQ(log->at(4), "willFinish child");
    EXPECT_EQ(log->at(5), "finished child, listed 0");
    EXPECT_EQ(log->at(6), "after the end");
    EXPECT_EQ(log->size(), 7u);
}

TEST(CoordinatorLifecycle, AnOnFinishedSetAfterTheEndIsNeverCalled)
{
    auto log = journal();
    auto probe = bare("a", log);
    probe->finish(true);
    bool called = false;
    probe->setOnFinished([&] { called = true; });
    // The late callback is run neither when it is set nor by a further finish.
    probe->finish(true);
    EXPECT_FALSE(called);
}

TEST(CoordinatorLifecycle, FinishingATreeRunsHooksParentFirstAndRemovesChildrenLastToFirst)
{
    auto log = journal();
    std::map<std::string, std::shared_ptr<ScenePlace>> places;
    std::map<std::string, std::shared_ptr<Probe>> probes;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        places[name] = std::make_shared<ScenePlace>(name);
        // The raw pointer avoids a cycle: a shared one, kept in the place's own connection, would
        // hold the place alive.
        QObject::connect(places[name].get(), &ScenePlace::sceneChanged, [log, place = places[name].get()] {
            if (place->isEmpty()) log->push_back("left " + place->name());
        });
        probes[name] = placing(name, log, places[name]);
    }
    auto root = bare("root", log);
    root->addChild(probes["A"], true);
    probes["A"]->addChild(probes["B"], true);
    probes["A"]->addChild(probes["C"], true);
    probes["B"]->addChild(probes["D"], true);
    probes["B"]->addChild(probes["E"], true);
    log->clear();
    bool completed = false;
    probes["A"]->finish(true, [&] { completed = true; });
    // The end has three phases. The hooks run parent first, in child order: A, B, D, E, C. The
    // places empty in that same order. Then the coordinators finish in reverse, C before the
    // branch of B, E before D, and A last.
    EXPECT_EQ(*log, (Journal{"willFinish A", "willFinish B", "willFinish D", "willFinish E", "willFinish C",
                             "left A", "left B", "left D", "left E", "left C",
                             "finished C", "finished E", "finished D", "finished B", "finished A"}));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(root->children().empty());
}

TEST(CoordinatorLifecycle, ABuildThatFailsFinishesWithoutShowingOrRunningOnFinish)
{
    auto log = journal();
    // Without a make function the probe journals its build and then throws, which is the failure
    // wanted here. The error does not reach the caller of addChild().
    auto failing = std::make_shared<Probe>("failing", log);
    failing->noteFinish();
    auto parent = bare("parent", log);
    parent->addChild(failing, true);
    EXPECT_EQ(*log, (Journal{"build failing", "willFinish failing", "finished failing"}));
    EXPECT_TRUE(parent->children().empty());
}

TEST(CoordinatorLifecycle, FinishAndWaitResumesAfterTheFinishAndAtOnceWhenFinished)
{
    auto log = journal();
    auto probe = bare("a", log);
    probe->finish(true); // already finished
    auto second = bare("b", log);
    // Removes the ending of a, so a second run of its hooks would show up in the list.
    log->clear();
    auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), [probe, second, log]() -> AsyncKit::Task<void> {
        co_await probe->finishAndWait(true);
        log->push_back("first returned");
        co_await second->finishAndWait(false);
        log->push_back("second returned");
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return task.isFinished(); }, 20000));
    // Nothing precedes "first returned", as a had already ended, while both endings of b stand
    // before "second returned".
    EXPECT_EQ(*log, (Journal{"first returned", "willFinish b", "finished b", "second returned"}));
}

TEST(CoordinatorLifecycle, FindsTheFirstMatchDepthFirstInChildOrder)
{
    auto log = journal();
    auto root = bare("root", log);
    EXPECT_EQ(root->findCoordinatorAmongChildren<OtherProbe>(), nullptr);
    auto first = bare("first", log);
    auto grandchild = std::make_shared<OtherProbe>("grandchild", log);
    auto second = std::make_shared<OtherProbe>("second", log);
    root->addChild(first, false);
    root->addChild(second, false);
    first->addChild(grandchild, false);
    // The grandchild lies deeper than `second` but under the first child, and that branch is
    // searched to its end first.
    EXPECT_EQ(root->findCoordinatorAmongChildren<OtherProbe>(), grandchild);
    // The search leaves out the coordinator it starts from, which is itself a Probe.
    EXPECT_EQ(grandchild->findCoordinatorAmongChildren<Probe>(), nullptr);
}

namespace {

// Has both bases that connect() requires: Coordinator, through Probe, and the delegate for int
// outputs.
struct Listening : Probe, SceneDelegating<int> {
    using Probe::Probe;
    void handle(const int& output) override { journal->push_back(name + " heard " + std::to_string(output)); }
};

} // namespace

TEST(CoordinatorLifecycle, ARelayDeliversOnlyToALiveActiveConnectedCoordinator)
{
    auto log = journal();
    SceneOutputRelay<int> relay;
    relay.send(1); // before connect
    auto listening = std::make_shared<Listening>("screen", log);
    relay.connect(listening);
    relay.send(2);
    listening->invalidate();
    // The coordinator still exists here, so 3 is dropped only because it is inactive.
    relay.send(3);
    auto again = std::make_shared<Listening>("again", log);
    relay.connect(again);
    // The relay holds its target weakly, so this ends the coordinator and 4 reaches no one.
    again.reset();
    relay.send(4);
    EXPECT_EQ(*log, (Journal{"screen heard 2", "willFinish screen"}));
}
