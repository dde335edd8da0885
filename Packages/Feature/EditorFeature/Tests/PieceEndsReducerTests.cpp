/*
 * Drives the dragging of a piece's start or end from the first event to letting go, and checks the
 * changes sent to the recording. The first drag event only grips, picks and perhaps opens the cut
 * beside the end; later ones turn the pointer's x into seconds, after snapping, and send a move.
 * Letting go either repeats the last move or joins the pieces. Each move carries the gesture's id,
 * so state, generator and expected changes must agree on it.
 */
#include "PiecesTestSupport.h"
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Pieces/PieceEndsReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

using namespace pieces_support;
using StoreKit::TestStore;
using PE = PieceEndsReducer;

namespace piece_ends_tests {

const Uuid endsRecording{{0x98, 0x02}};

// Matches the incrementing generator that makeStore injects, whose first id is number 0. Only the
// last byte is set, so n must stay below 256.
Uuid endsGestureID(int n)
{
    Uuid id;
    id.bytes[15] = std::uint8_t(n);
    return id;
}

// startX is where the pointer was pressed and x where it is now; the grip's hold is worked out
// from the first.
PE::Action endsDragged(int index, bool starts, double startX, double x)
{
    return PE::View{PE::PieceEndDragged{index, starts, startX, x}};
}
PE::Action endsBypassing(int index, bool starts, double startX, double x)
{
    return PE::View{PE::PieceEndDraggedBypassingSnap{index, starts, startX, x}};
}
const PE::Action endsLetGo = PE::View{PE::PieceEndLetGo{}};
// An empty selection stands for picking nothing, which is also how a pick is taken back.
PE::Action endsPicked(std::optional<EditorSelection> selection)
{
    return PE::Delegate{PE::Picked{{std::move(selection), PickWay::pressed}}};
}
const PE::Action endsOpenedChanged = PE::Delegate{PE::OpenedChanged{}};
const PE::Action endsAnsweredDone = PE::Internal{PE::Answered{ChangeOutcome::done()}};

RecordingChange endsMoved(int piece, bool starts, double to)
{
    return {RecordingChange::MovePieceEnd{piece, starts, to}};
}

// Pieces 0-4 and 5-10, cut 1 between them; 100 points a second, x(4) = 414 while folded.
PE::State endsIdle()
{
    PE::State state;
    state.id = endsRecording;
    state.isCut = true;
    state.frame = piecesFrame(piecesReel({{0, 4}, {5, 10}}));
    return state;
}

// The first piece's end held at its place with cut 1 opened: the gap now lies at 414...514.
PE::State endsHeldOpen()
{
    PE::State state = endsIdle();
    // The last value is how far the held end is shifted by the opening. It is 0 here because the
    // gap opens to the right of a held end; a held start is shifted by the full 100.
    state.opened = OpenedCut{cutID(1), 100, 0};
    state.frame = piecesFrame(piecesReel({{0, 4}, {5, 10}}), 10, std::nullopt, state.opened);
    state.grip = PE::PieceGrip{0, false, 0};
    state.gesture = endsGestureID(0);
    return state;
}

struct PieceEndsTest : testing::Test {
    timeline_support::TimelineFakes fakes;

    std::unique_ptr<TestStore<PE>> makeStore(PE::State state)
    {
        return std::make_unique<TestStore<PE>>(std::move(state), PE{}, [this](StoreKit::DependencyValues& values) {
            fakes.inject(values);
            values.set(StoreKit::UuidGenerator::incrementing());
        });
    }

    using Sent = std::tuple<RecordingChange, Uuid, EditStep>;
    // The expected form of a change made while dragging: the recording it belongs to, and a step
    // named by the gesture, so that all moves of one drag fall under the same step.
    static Sent inGesture(RecordingChange change) { return {std::move(change), endsRecording, EditStep{endsGestureID(0)}}; }
};

} // namespace piece_ends_tests

using namespace piece_ends_tests;

TEST_F(PieceEndsTest, TheFirstEventGripsPicksAndOpensTheCutBesideTheEnd)
{
    // The second piece's start, taken 3 points right of it (drawn x = 414): the cut opens to the left, so the
    // offset grows by the gap's 100 points.
    {
        auto store = makeStore(endsIdle());
        // The hold is 417 - 414 = 3. The pointer's 430 moves nothing yet: no lastSent is expected
        // and no change goes out.
        store->send(endsDragged(1, true, 417, 430), [](PE::State& s) {
            s.grip = PE::PieceGrip{1, true, 3};
            s.gesture = endsGestureID(0);
            s.opened = OpenedCut{cutID(1), 100, 100};
        });
        store->receive(endsPicked(EditorSelection::piece(1)));
        store->receive(endsOpenedChanged);
        // Let go after the grip alone: the cut closes up again and nothing was changed.
        store->send(endsLetGo, [](PE::State& s) {
            s.grip.reset();
            s.opened.reset();
            s.gesture.reset();
        });
        store->receive(endsOpenedChanged);
    }
    // The last piece's end has no cut beside it; an uncut recording picks nothing.
    {
        PE::State state = endsIdle();
        state.isCut = false;
        auto store = makeStore(state);
        store->send(endsDragged(1, false, 1000, 990), [](PE::State& s) {
            // Both pieces together last 9 s, so the drawn end is at 14 + 900 = 914 and the hold is
            // 86. Without an opened cut there is no OpenedChanged, neither here nor on letting go.
            s.grip = PE::PieceGrip{1, false, 1000 - 914};
            s.gesture = endsGestureID(0);
        });
        store->receive(endsPicked(std::nullopt));
        store->send(endsLetGo, [](PE::State& s) {
            s.grip.reset();
            s.gesture.reset();
        });
    }
    // No frame, an index outside the reel, or no width: no grip.
    PE::State narrow = endsIdle();
    narrow.frame->width = 0;
    PE::State unlaid = endsIdle();
    unlaid.frame.reset();
    // The reel has pieces 0 and 1, so 2 is the first index past it. Each of the four sends expects
    // the state to stay as it was.
    for (const auto& [state, index] : {std::pair{endsIdle(), 2}, std::pair{endsIdle(), -1}, std::pair{narrow, 0},
                                       std::pair{unlaid, 0}}) {
        auto store = makeStore(state);
        store->send(endsDragged(index, false, 100, 120));
    }
    EXPECT_TRUE(fakes.changes.empty());
}

// Each row starts with the grip already held, sends one drag and compares the guide, the closing
// cut and the time sent.
TEST_F(PieceEndsTest, SnapsAsData)
{
    struct Row {
        const char* name;
        PE::State state;
        bool bypass;
        bool starts;
        double x;
        std::optional<double> guide;
        std::optional<Uuid> closing;
        // Seconds, near enough.
        double to;
    };
    const auto withSnaps = [](PE::State s, std::optional<double> playhead, std::vector<double> clicks) {
        s.snapPlayhead = playhead;
        s.snapClicks = std::move(clicks);
        return s;
    };
    // The first piece's start (no cut beside it) held with no hold: the target is the pointer's x.
    PE::State startHeld = endsIdle();
    startHeld.grip = PE::PieceGrip{0, true, 0};
    startHeld.gesture = endsGestureID(0);
    // In the open layout the next piece starts at 514, so 507 is exactly 7 away. A playhead at
    // 4.97 lies at 511, only 1 from the pointer at 510, yet closing wins from 4 away. For the tie,
    // 2 and 2.0625 lie at 214 and 220.25, both 3.125 from 217.125; these numbers are exact in
    // binary, so the tie is a real one. The click at 4.5 is ignored although the pointer is 2
    // points from the seam at 414.
    const std::vector<Row> rows{
        {"7 points before the next piece closes", endsHeldOpen(), false, false, 507, 514, cutID(1), 5},
        {"7.01 points does not", endsHeldOpen(), false, false, 506.99, std::nullopt, std::nullopt, 4.9299},
        {"the closing snap over a nearer playhead", withSnaps(endsHeldOpen(), 4.97, {}), false, false, 510, 514, cutID(1),
         5},
        {"a tie goes to the later click", withSnaps(startHeld, 2, {2.0625}), false, true, 217.125, 220.25,
         std::nullopt, 2.0625},
        {"a nearer playhead wins", withSnaps(startHeld, 2, {2.0625}), false, true, 216, 214, std::nullopt, 2},
        {"exactly 7 points snaps", withSnaps(startHeld, 2, {}), false, true, 221, 214, std::nullopt, 2},
        {"a click in a left-out gap is none", withSnaps(startHeld, std::nullopt, {4.5}), false, true, 412,
         std::nullopt, std::nullopt, 3.98},
        {"a click at a piece's end is one", withSnaps(startHeld, std::nullopt, {10}), false, true, 910, 914,
         std::nullopt, 10},
        {"Alt bypasses every snap", withSnaps(endsHeldOpen(), 5, {5}), true, false, 512, std::nullopt, std::nullopt, 4.98},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fakes serve all rows, so the change sent by the previous row has to be cleared away.
        fakes.changes.clear();
        // A snapped move sends the time of the guide, not of the pointer: with the guide at 514
        // the time is 5, although the pointer is at 507.
        const double to = row.state.frame->plain.time(row.guide.value_or(row.x));
        EXPECT_NEAR(to, row.to, 1e-4);
        {
            auto store = makeStore(row.state);
            // The press position 0 has no effect here, because the grip is already held with a
            // hold of 0 and the target is simply x.
            store->send(row.bypass ? endsBypassing(0, row.starts, 0, row.x) : endsDragged(0, row.starts, 0, row.x),
                        [&](PE::State& s) {
                            s.snapGuideX = row.guide;
                            s.closingCut = row.closing;
                            s.lastSent = endsMoved(0, row.starts, to);
                        });
            store->receive(endsAnsweredDone);
        }
        EXPECT_EQ(fakes.changes, std::vector<Sent>{inGesture(endsMoved(0, row.starts, to))});
    }
}

TEST_F(PieceEndsTest, LetGoResendsTheLastMoveOrJoinsTheClosedCut)
{
    const double at450 = endsHeldOpen().frame->plain.time(450);
    const double at514 = endsHeldOpen().frame->plain.time(514);
    EXPECT_NEAR(at514, 5, 1e-9);
    // An ordinary drag: the last move once more under the gesture.
    {
        auto store = makeStore(endsHeldOpen());
        // 450 is 64 points from the closing place, too far to snap, so the time sent is that of
        // the pointer, 4.36.
        store->send(endsDragged(0, false, 414, 450), [&](PE::State& s) { s.lastSent = endsMoved(0, false, at450); });
        store->receive(endsAnsweredDone);
        store->send(endsLetGo, [](PE::State& s) {
            s.grip.reset();
            s.opened.reset();
            s.gesture.reset();
            s.lastSent.reset();
        });
        store->receive(endsOpenedChanged);
        store->receive(endsAnsweredDone);
    }
    // The same move is expected twice: once from the drag and once more from letting go.
    EXPECT_EQ(fakes.changes, (std::vector<Sent>{inGesture(endsMoved(0, false, at450)), inGesture(endsMoved(0, false, at450))}));

    // Let go on the closing snap: unpicked and joined as a step of its own; the move goes out once.
    fakes.changes.clear();
    {
        auto store = makeStore(endsHeldOpen());
        // 511 is 3 points from the next piece's start, so the move goes to 514 and the cut is
        // remembered for joining.
        store->send(endsDragged(0, false, 414, 511), [&](PE::State& s) {
            s.lastSent = endsMoved(0, false, at514);
            s.snapGuideX = 514;
            s.closingCut = cutID(1);
        });
        store->receive(endsAnsweredDone);
        // Everything goes back to idle except the frame, which still has the gap open: the reducer
        // announces the change but does not lay the frame out again itself.
        store->send(endsLetGo, [](PE::State& s) {
            s = endsIdle();
            s.frame = endsHeldOpen().frame;
        });
        store->receive(endsOpenedChanged);
        store->receive(endsPicked(std::nullopt));
        store->receive(endsAnsweredDone);
        // Nothing held: nothing happens.
        store->send(endsLetGo);
    }
    // Here the second change is the join, under a single step instead of the gesture, and the move
    // is not repeated.
    EXPECT_EQ(fakes.changes, (std::vector<Sent>{inGesture(endsMoved(0, false, at514)),
                                                Sent{RecordingChange{RecordingChange::Join{cutID(1)}}, endsRecording,
                                                     EditStep::single()}}));
}

TEST_F(PieceEndsTest, AnswersSeekOrSound)
{
    {
        auto store = makeStore(endsIdle());
        store->send(PE::Internal{PE::Answered{ChangeOutcome::done(std::nullopt, 4.5)}});
        // Two refusals are answered but one sound is expected in total, so the reason of a refusal
        // decides whether it is heard.
        store->send(PE::Internal{PE::Answered{ChangeOutcome::refused(ChangeRefusal::nothingThere)}});
        store->send(PE::Internal{PE::Answered{ChangeOutcome::refused(ChangeRefusal::noCut)}});
    }
    EXPECT_EQ(fakes.seeks, std::vector<double>{4.5});
    EXPECT_EQ(fakes.refusals, 1);
}
