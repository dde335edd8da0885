/*
 * Drives the trash notice reducer through a TestStore with a hand-moved clock. A test feeds a
 * trashed recording into the stream, receives the action that shows the notice, then moves time on
 * or taps undo and checks the state and the put backs asked for. The fixture supplies both use
 * cases and records the calls to them. Tests appear first, since the stream is not read before
 * that, and finish the scene last to end the reading; two of them go on to appear again
 * afterwards.
 */
#include "ListFixtures.h"
#include "PanelFakes.h"

#include <LibraryFeature/Domain/UseCase/PutBackRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamTrashedRecordingsUseCase.h>
#include <LibraryFeature/UI/TrashNotice/TrashNoticeReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Notice = TrashNoticeReducer;

namespace {

struct TrashNoticeReducerTest : testing::Test {
    Feeds<TrashedRecording> trashed;
    Held putBackHeld;
    std::vector<Uuid> putBack;

    // The closures hold `this`, so the fixture has to outlive the store; a store local to the test
    // body does.
    std::function<void(DependencyValues&)> prepared()
    {
        return [this](DependencyValues& values) {
            values.set(StreamTrashedRecordingsUseCase{[this] { return trashed.make(); }});
            values.set(PutBackRecordingUseCase{[this](Uuid recording) -> AsyncKit::Task<void> {
                // Recorded before the wait, so `putBack` lists put backs that have started,
                // whether or not they have finished.
                putBack.push_back(recording);
                co_await putBackHeld.pass();
            }});
        };
    }

    // Goes through the same mapper type as the UI, so expected notices follow any change to the
    // mapping.
    static TrashNoticeViewModel model(std::uint8_t n, const char* name) { return TrashNoticeViewModelMapper{}.map({id(n), name}); }

    // Appears and lets the reading start.
    void appear(TestStore<Notice>& store)
    {
        store.send(Notice::View{Notice::OnAppear{}}, [](auto& state) { state.isObserving = true; });
        // Moves no time; it gives the work started by the action a chance to run, and only then is
        // the call to the stream counted.
        store.clock().advance(0);
        ASSERT_EQ(trashed.calls(), 1u);
    }
    // The expected state replaces whatever notice was there, so this also serves when a second
    // recording is trashed while the first is on show.
    void trash(TestStore<Notice>& store, std::uint8_t n, const char* name)
    {
        trashed.yield({id(n), name});
        store.receive(Notice::Internal{Notice::Trashed{model(n, name)}},
                      [&](auto& state) { state.notice = model(n, name); });
    }
    void finishScene(TestStore<Notice>& store)
    {
        store.send(Notice::Internal{Notice::SceneFinished{}}, [](auto& state) {
            state.isObserving = false;
            state.isFinished = true;
        });
    }
};

} // namespace

TEST_F(TrashNoticeReducerTest, EachNoticeGetsItsFullSixSecondsAndOnlyTheLastTimesOut)
{
    TestStore<Notice> store(Notice::State{}, Notice{}, prepared());
    appear(store);
    trash(store, 1, "First");
    store.clock().advance(2);
    trash(store, 2, "Second");

    // The second notice came at 2 s and is due at 8. This step reaches 7.9, past the 6 s at which
    // the first would have timed out, and no action is expected.
    store.clock().advance(5.9); // the first notice's time, 6 s, passed long ago
    store.clock().advance(0.1);
    store.receive(Notice::Internal{Notice::TimedOut{}}, [](auto& state) { state.notice.reset(); });
    EXPECT_DOUBLE_EQ(store.clock().now(), 8);
    // Ten more seconds bring no second timeout.
    store.clock().advance(10);
    finishScene(store);
}

TEST_F(TrashNoticeReducerTest, UndoHidesTheBarAndPutsThatRecordingBackOnce)
{
    TestStore<Notice> store(Notice::State{}, Notice{}, prepared());
    appear(store);
    trash(store, 1, "First");
    store.clock().advance(3);
    store.send(Notice::View{Notice::UndoTapped{}}, [](auto& state) { state.notice.reset(); });
    // Undo came at 3 s and this goes on to 13, past the notice's 6 s, without a TimedOut: undo
    // ends the timer as well as hiding the bar.
    store.clock().advance(10);
    EXPECT_EQ(putBack, std::vector<Uuid>{id(1)});

    // Undo once the notice has gone does nothing.
    trash(store, 2, "Second");
    store.clock().advance(6);
    store.receive(Notice::Internal{Notice::TimedOut{}}, [](auto& state) { state.notice.reset(); });
    // Sent without a state closure, so no change of state is expected.
    store.send(Notice::View{Notice::UndoTapped{}});
    store.clock().advance(0);
    EXPECT_EQ(putBack, std::vector<Uuid>{id(1)});
    finishScene(store);
}

TEST_F(TrashNoticeReducerTest, ATrashWhileAPutBackRunsShowsItsOwnNoticeAndThePutBackGoesOn)
{
    // Set before the undo, so that the put back stops at the gate and is still running when the
    // next recording is trashed.
    putBackHeld.holding = true;
    TestStore<Notice> store(Notice::State{}, Notice{}, prepared());
    appear(store);
    trash(store, 1, "First");
    store.send(Notice::View{Notice::UndoTapped{}}, [](auto& state) { state.notice.reset(); });
    store.clock().advance(0);
    ASSERT_EQ(putBackHeld.count(), 1u);

    trash(store, 2, "Second");
    // The clock has not moved since the start, so the second notice is due at 6 s: 5.9 is just
    // short of it and the next 0.1 reaches it.
    store.clock().advance(5.9);
    EXPECT_EQ(putBackHeld.count(), 1u);
    store.clock().advance(0.1);
    store.receive(Notice::Internal{Notice::TimedOut{}}, [](auto& state) { state.notice.reset(); });

    // The scene's end leaves a put back under way alone.
    finishScene(store);
    store.clock().advance(0);
    EXPECT_EQ(putBackHeld.count(), 1u);
    putBackHeld.release();
    store.clock().advance(0);
    // Still one entry after the release: the put back was carried through and not started again.
    EXPECT_EQ(putBack, std::vector<Uuid>{id(1)});
}

TEST_F(TrashNoticeReducerTest, TheStreamIsReadOnceFromTheFirstAppearanceUntilTheSceneFinishes)
{
    TestStore<Notice> store(Notice::State{}, Notice{}, prepared());
    appear(store);
    // A second appearance changes no state and opens no second stream, because the reading is
    // already going on.
    store.send(Notice::View{Notice::OnAppear{}});
    store.clock().advance(0);
    EXPECT_EQ(trashed.calls(), 1u);

    // The notice on show stays, and neither its time nor the reading goes on.
    trash(store, 1, "First");
    finishScene(store);
    store.clock().advance(0);
    // The reading ended when the scene finished, not when the notice's time ran out, which is
    // tested next.
    EXPECT_EQ(*trashed.ended, 1);
    store.clock().advance(6);
    EXPECT_TRUE(store.state().notice);

    // Once finished, a scene stays finished: appearing again does not reopen the stream, so the
    // count stays at 1.
    store.send(Notice::View{Notice::OnAppear{}});
    store.clock().advance(0);
    EXPECT_EQ(trashed.calls(), 1u);
}

TEST_F(TrashNoticeReducerTest, AnAppearanceAfterTheSceneFinishedStartsNothing)
{
    TestStore<Notice> store(Notice::State{}, Notice{}, prepared());
    // Finishing before any appearance sets only isFinished, as isObserving was still false. That
    // flag alone has to hold back the appearance that follows.
    finishScene(store);
    store.send(Notice::View{Notice::OnAppear{}});
    store.clock().advance(0);
    EXPECT_EQ(trashed.calls(), 0u);
}
