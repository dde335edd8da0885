/*
 * Checks when the history reducer saves and how it answers undo and redo, on a test clock that
 * moves only when told. A change starts a delayed save unless one is already waiting; the end of
 * the scene drops the wait and saves at once. Undo and redo go to their use cases, whose answer
 * comes back as an action, and a refusal is signalled when no step was taken or while something is
 * being put in. A test sends an action with the state change it expects, advances the clock so
 * effects run, and receives the actions they send back.
 */
#include <EditorFeature/Domain/UseCase/RedoUseCase.h>
#include <EditorFeature/Domain/UseCase/SaveRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/Domain/UseCase/UndoUseCase.h>
#include <EditorFeature/UI/History/HistoryReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using History = HistoryReducer;

namespace {

const Uuid historyRecording{{0x48, 0x15}};

// Stand-ins for the four use cases, each noting when and with what it was called.
struct HistoryReducerTest : testing::Test {
    // Borrowed from the store and null until makeStore() has run. The save stub reads it, so no
    // save may happen before that, nor after the store is gone.
    AsyncKit::TestClock* clock = nullptr;
    std::vector<double> saves;
    std::vector<Uuid> saved;
    std::vector<Uuid> undone;
    std::vector<Uuid> redone;
    int refusals = 0;
    // Read when the stub is called, not when the store is built, so a test may set the answers at
    // any time before the call.
    bool undoTakesStep = true;
    bool redoTakesStep = true;

    // The stubs write into the fixture through this, so the fixture must outlive the store. Stores
    // are locals of the tests, which end first.
    std::function<void(DependencyValues&)> prepared()
    {
        return [this](DependencyValues& values) {
            values.set(SaveRecordingUseCase{[this](Uuid id) -> AsyncKit::Task<void> {
                // Notes the clock's time at the moment of the save, which is how the tests tell a
                // delayed save from an immediate one.
                saves.push_back(clock->now());
                saved.push_back(id);
                co_return;
            }});
            values.set(UndoUseCase{[this](Uuid id) -> AsyncKit::Task<bool> {
                undone.push_back(id);
                co_return undoTakesStep;
            }});
            values.set(RedoUseCase{[this](Uuid id) -> AsyncKit::Task<bool> {
                redone.push_back(id);
                co_return redoTakesStep;
            }});
            values.set(SignalRefusalUseCase{[this]() -> AsyncKit::Task<void> {
                ++refusals;
                co_return;
            }});
        };
    }

    std::unique_ptr<TestStore<History>> makeStore()
    {
        // The stubs go in while the store is being built, but its clock can be had only
        // afterwards; that is why they reach it through the member.
        auto store = std::make_unique<TestStore<History>>(History::State{historyRecording}, History{}, prepared());
        clock = &store->clock();
        return store;
    }

    // For a scene end with no save waiting: no state change is given, so none is expected.
    static void finishScene(TestStore<History>& store) { store.send(History::Internal{History::SceneFinished{}}); }
};

} // namespace

// However long a burst lasts, no change waits more than the delay after the first one not yet written.
TEST_F(HistoryReducerTest, ABurstOfChangesIsWrittenWithinTheDelayOfItsFirstUnsavedChange)
{
    auto store = makeStore();
    const auto waiting = [](auto& state) { state.saveWaits = true; };
    const auto due = [&] { store->receive(History::Internal{History::SaveDue{}}, [](auto& state) { state.saveWaits = false; }); };
    // A change every 0.25 s from 0 to 3 s. The first, and the first after each write, start a wait of 0.6 s;
    // each wait ends (0.6, 1.35, 2.1, 2.85 s) before the fourth change after its first.
    for (int change = 0; change <= 12; ++change) {
        if (change > 0) store->clock().advance(0.25);
        // At change 3 (0.75 s) the SaveDue of 0.6 s has already arrived. It must be received
        // first, since it clears saveWaits and lets this change start the next wait. Changes 1 and
        // 2 find saveWaits set and alter nothing.
        if (change > 0 && change % 3 == 0) due();
        if (change % 3 == 0) store->send(History::Internal{History::RecordingChanged{}}, waiting);
        else store->send(History::Internal{History::RecordingChanged{}});
    }
    // The last wait began with change 12 at 3.0 s. At 3.5 s it is still open, so four saves stand;
    // at 3.625 s it has ended, and the save is stamped 3.6, the moment it was due.
    store->clock().advance(0.5);
    EXPECT_EQ(saves.size(), 4u);
    store->clock().advance(0.125);
    due();
    // Advancing by zero moves no time but lets effects that are ready run.
    store->clock().advance(0);
    const std::vector<double> expected{0.6, 1.35, 2.1, 2.85, 3.6};
    ASSERT_EQ(saves.size(), expected.size());
    // The times are sums of fractions such as 0.75 + 0.6, which doubles do not hold exactly, hence
    // the tolerance.
    for (std::size_t index = 0; index < expected.size(); ++index) EXPECT_NEAR(saves[index], expected[index], 1e-9) << index;
    EXPECT_EQ(saved, std::vector<Uuid>(expected.size(), historyRecording));

    // With no new change, no further save may come: the wait does not repeat itself.
    store->clock().advance(5);
    EXPECT_EQ(saves.size(), expected.size());
}

TEST_F(HistoryReducerTest, TheSceneEndDropsTheWaitingSaveAndSavesAtOnce)
{
    auto store = makeStore();
    store->send(History::Internal{History::RecordingChanged{}}, [](auto& state) { state.saveWaits = true; });
    store->clock().advance(0.1);
    store->send(History::Internal{History::SceneFinished{}}, [](auto& state) { state.saveWaits = false; });
    store->clock().advance(0);
    EXPECT_EQ(saves, std::vector<double>{0.1});

    // The dropped wait would have ended at 0.6 s. Going on to 5.1 s shows that it was cancelled
    // and not merely overtaken.
    store->clock().advance(5);
    EXPECT_EQ(saves, std::vector<double>{0.1});
}

TEST_F(HistoryReducerTest, TheSceneEndSavesEvenWithNoChange)
{
    auto store = makeStore();
    finishScene(*store);
    store->clock().advance(0);
    EXPECT_EQ(saved, std::vector<Uuid>{historyRecording});
}

TEST_F(HistoryReducerTest, WhilePuttingInUndoAndRedoAreRefusedWithoutAsking)
{
    auto store = makeStore();
    store->send(History::Internal{History::PuttingInChanged{true}}, [](auto& state) { state.isPuttingIn = true; });
    // No Answered is received for these two, because the use cases are never called; the refusals
    // come from the reducer's own decision.
    store->send(History::Internal{History::UndoAsked{}});
    store->send(History::Internal{History::RedoAsked{}});
    store->clock().advance(0);
    EXPECT_EQ(refusals, 2);
    EXPECT_TRUE(undone.empty());
    EXPECT_TRUE(redone.empty());

    // Saving goes on as always.
    store->send(History::Internal{History::RecordingChanged{}}, [](auto& state) { state.saveWaits = true; });
    store->clock().advance(History::saveDelay);
    store->receive(History::Internal{History::SaveDue{}}, [](auto& state) { state.saveWaits = false; });
    store->clock().advance(0);
    EXPECT_EQ(saves.size(), 1u);

    store->send(History::Internal{History::PuttingInChanged{false}}, [](auto& state) { state.isPuttingIn = false; });
    // Once putting in is over, undo reaches its use case again. The stub takes a step by default,
    // so the answer is true and the count of refusals stays at 2.
    store->send(History::Internal{History::UndoAsked{}});
    store->receive(History::Internal{History::Answered{true}});
    EXPECT_EQ(undone, std::vector<Uuid>{historyRecording});
    EXPECT_EQ(refusals, 2);
}

// The answer alone decides: a step taken is silent, none taken plays the refusal sound.
TEST_F(HistoryReducerTest, AnUndoOrRedoThatTakesNoStepPlaysTheRefusalSound)
{
    struct Row {
        const char* name;
        bool undo;
        bool takesStep;
        int refusals;
    };
    for (const Row& row : {Row{"undo refused", true, false, 1}, Row{"undo taken", true, true, 0},
                           Row{"redo refused", false, false, 1}, Row{"redo taken", false, true, 0}}) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so the counters are reset for each, while every row gets a
        // store of its own.
        refusals = 0;
        undone.clear();
        redone.clear();
        // Both stubs give the same answer, so calling the wrong one would not show in the
        // refusals. The checks on undone and redone below catch that.
        undoTakesStep = redoTakesStep = row.takesStep;
        auto store = makeStore();
        if (row.undo) store->send(History::Internal{History::UndoAsked{}});
        else store->send(History::Internal{History::RedoAsked{}});
        store->receive(History::Internal{History::Answered{row.takesStep}});
        store->clock().advance(0);
        EXPECT_EQ(refusals, row.refusals);
        EXPECT_EQ(undone.size() + redone.size(), 1u);
        EXPECT_EQ(row.undo ? undone : redone, std::vector<Uuid>{historyRecording});
    }
}

TEST_F(HistoryReducerTest, TwoQuickUndosAreTwoCallsEachAnswered)
{
    undoTakesStep = false;
    auto store = makeStore();
    // Both are sent before either answer is received: the second may neither cancel the first nor
    // be merged with it, so two calls, two answers and two refusals follow.
    store->send(History::Internal{History::UndoAsked{}});
    store->send(History::Internal{History::UndoAsked{}});
    store->receive(History::Internal{History::Answered{false}});
    store->receive(History::Internal{History::Answered{false}});
    store->clock().advance(0);
    EXPECT_EQ(undone.size(), 2u);
    EXPECT_EQ(refusals, 2);
}
