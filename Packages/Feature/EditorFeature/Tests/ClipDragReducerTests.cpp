#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Clips/ClipDragReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using ClipDrag = ClipDragReducer;

namespace clip_drag_tests {

const Uuid dragRecording{{0x5D, 0x60}};
const Uuid dragA{{0xA7}};
const Uuid dragB{{0xB7}};
const Uuid dragLane{{0x1A}};

Uuid dragGesture(std::uint8_t n)
{
    Uuid id;
    id.bytes[15] = n;
    return id;
}

// 10 s on 958 points: x(t) = 14 + 93 t. Clip A from 2 s for 3 s (x 200...479), clip B from 6 s for 1 s.
TrackFrame dragFrame()
{
    TrackFrame frame;
    frame.duration = 10;
    frame.width = 958;
    frame.drawn = TimeScale(10, 958);
    return frame;
}

ClipsPart dragPart()
{
    EditedRecording recording;
    recording.duration = 10;
    recording.reel = ReelMap{{ReelPiece{0, 10, 0}}};
    recording.clips = {{dragA, "a", 2, 10, 0, 3, dragLane, 1, false}, {dragB, "b", 6, 10, 0, 1, dragLane, 1, false}};
    recording.lanes = {dragLane};
    return ClipsPartMapper{}.map(recording);
}

ClipDrag::State dragLaidState()
{
    ClipDrag::State state = ClipDrag::State::make(dragRecording);
    state.part = dragPart();
    state.frame = dragFrame();
    state.lanes = ClipsTrackViewModelMapper{}.map({state.part, *state.frame, {}, std::nullopt}).lanes;
    return state;
}

ClipDrag::Action dragView(ClipDrag::View action)
{
    return action;
}
ClipDrag::Action dragAnswered(ChangeOutcome outcome = ChangeOutcome::done())
{
    return ClipDrag::Internal{ClipDrag::Answered{std::move(outcome)}};
}
ClipDrag::Action dragPicked(Uuid clip, PickWay way)
{
    return ClipDrag::Delegate{ClipDrag::Picked{{EditorSelection::clip(clip), way}}};
}
ClipDrag::Action dragLineHeld(std::optional<Uuid> clip)
{
    return ClipDrag::Delegate{ClipDrag::LineHeld{clip}};
}
RecordingChange dragClipChange(Uuid clip, ClipChange change)
{
    return {RecordingChange::Clip{clip, std::move(change)}};
}
RecordingChange dragMoveTo(Uuid clip, double to)
{
    return dragClipChange(clip, {ClipChange::Move{to}});
}

struct DragAsked {
    RecordingChange change;
    Uuid id;
    EditStep step;
    bool operator==(const DragAsked&) const = default;
};

struct ClipDragReducerTest : testing::Test {
    std::vector<DragAsked> asked;
    std::vector<double> seeks;
    int refusals = 0;

    std::unique_ptr<TestStore<ClipDrag>> makeStore(ClipDrag::State state = dragLaidState())
    {
        return std::make_unique<TestStore<ClipDrag>>(std::move(state), ClipDrag{}, [this](DependencyValues& values) {
            values.set(StoreKit::UuidGenerator::incrementing());
            values.set(ChangeRecordingUseCase{
                [this](RecordingChange change, Uuid id, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                    asked.push_back({std::move(change), id, step});
                    co_return ChangeOutcome::done();
                }});
            values.set(SeekUseCase{[this](double time) -> AsyncKit::Task<void> {
                seeks.push_back(time);
                co_return;
            }});
            values.set(SignalRefusalUseCase{[this]() -> AsyncKit::Task<void> {
                ++refusals;
                co_return;
            }});
        });
    }

    static DragAsked during(RecordingChange change, std::uint8_t gesture)
    {
        return {std::move(change), dragRecording, EditStep{dragGesture(gesture)}};
    }
};

// The tests stay inside the namespace: its helpers then come before those of a file compiled beside it.

// The first event picks the clip as moved; 1.5 points either way is not yet a move, 1.51 is, from the start's
// x when the move began. The let-go sends the last move again under the same gesture.
TEST_F(ClipDragReducerTest, AMoveStartsPastOneAndAHalfPoints)
{
    auto store = makeStore();
    const TimeScale scale = dragFrame().drawn;
    store->send(dragView(ClipDrag::ClipDragged{dragA, 0}), [](ClipDrag::State& s) {
        s.moveHeld = ClipDrag::MovedClip{dragA, 2, 200};
        s.gesture = dragGesture(0);
    });
    store->receive(dragPicked(dragA, PickWay::moved));
    store->send(dragView(ClipDrag::ClipDragged{dragA, 1.5}));
    store->send(dragView(ClipDrag::ClipDragged{dragA, -1.5}));
    EXPECT_TRUE(asked.empty());
    const RecordingChange moved = dragMoveTo(dragA, scale.time(201.51));
    store->send(dragView(ClipDrag::ClipDragged{dragA, 1.51}), [&](ClipDrag::State& s) { s.lastSent = moved; });
    store->receive(dragAnswered());
    store->send(dragView(ClipDrag::ClipLetGo{}), [](ClipDrag::State& s) {
        s.moveHeld.reset();
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(dragAnswered());
    EXPECT_EQ(asked, (std::vector<DragAsked>{during(moved, 0), during(moved, 0)}));
}

// A first event past the slack picks and moves at once, pick first; a second move begun without a let-go
// keeps the first one's clip and x, whatever clip it names.
TEST_F(ClipDragReducerTest, AFastFirstEventPicksThenMovesAndTheHoldStays)
{
    auto store = makeStore();
    const TimeScale scale = dragFrame().drawn;
    const RecordingChange first = dragMoveTo(dragA, scale.time(230));
    store->send(dragView(ClipDrag::ClipDragged{dragA, 30}), [&](ClipDrag::State& s) {
        s.moveHeld = ClipDrag::MovedClip{dragA, 2, 200};
        s.gesture = dragGesture(0);
        s.lastSent = first;
    });
    store->receive(dragPicked(dragA, PickWay::moved));
    store->receive(dragAnswered());
    const RecordingChange second = dragMoveTo(dragA, scale.time(180));
    store->send(dragView(ClipDrag::ClipDragged{dragB, -20}), [&](ClipDrag::State& s) { s.lastSent = second; });
    store->receive(dragAnswered());
    EXPECT_EQ(asked, (std::vector<DragAsked>{during(first, 0), during(second, 0)}));
}

// A move that never passes the slack picks and lets go without sending; a clip the part lacks, or no frame
// yet, holds nothing.
TEST_F(ClipDragReducerTest, MovesThatSendNothing)
{
    {
        auto store = makeStore();
        store->send(dragView(ClipDrag::ClipDragged{dragB, 1}), [](ClipDrag::State& s) {
            s.moveHeld = ClipDrag::MovedClip{dragB, 6, 572};
            s.gesture = dragGesture(0);
        });
        store->receive(dragPicked(dragB, PickWay::moved));
        store->send(dragView(ClipDrag::ClipLetGo{}), [](ClipDrag::State& s) {
            s.moveHeld.reset();
            s.gesture.reset();
        });
        store->send(dragView(ClipDrag::ClipDragged{Uuid{{0xEE}}, 40}));
        store->send(dragView(ClipDrag::ClipLetGo{}));
    }
    {
        ClipDrag::State unlaid = ClipDrag::State::make(dragRecording);
        unlaid.part = dragPart();
        auto store = makeStore(unlaid);
        store->send(dragView(ClipDrag::ClipDragged{dragA, 40}));
    }
    EXPECT_TRUE(asked.empty());
}

// The first end event only picks, however far x is from the press; later ones trim to the pointer less the
// hold. The far end pressed 3 points inside its edge (479) holds -3, so x trims to the time at x + 3. A lay-out
// mid-drag keeps the hold.
TEST_F(ClipDragReducerTest, AnEndDragPicksFirstAndHoldsItsDistance)
{
    auto store = makeStore();
    const TimeScale scale = dragFrame().drawn;
    store->send(dragView(ClipDrag::ClipEndDragged{dragA, false, 476, 520}), [](ClipDrag::State& s) {
        s.grip = ClipDrag::ClipGrip{dragA, false, -3};
        s.gesture = dragGesture(0);
    });
    store->receive(dragPicked(dragA, PickWay::pressed));
    EXPECT_TRUE(asked.empty());
    const RecordingChange first = dragClipChange(dragA, {ClipChange::Trim{false, scale.time(523)}});
    // Later events' own clip, side and press are not read.
    store->send(dragView(ClipDrag::ClipEndDragged{dragB, true, 0, 520}), [&](ClipDrag::State& s) { s.lastSent = first; });
    store->receive(dragAnswered());

    ClipDrag::State relaid = dragLaidState();
    relaid.part.clips[0].heard = 4;
    relaid.lanes = ClipsTrackViewModelMapper{}.map({relaid.part, dragFrame(), {}, std::nullopt}).lanes;
    store->send(ClipDrag::Internal{ClipDrag::Laid{relaid.part, dragFrame(), relaid.lanes}}, [&](ClipDrag::State& s) {
        s.part = relaid.part;
        s.lanes = relaid.lanes;
    });
    const RecordingChange second = dragClipChange(dragA, {ClipChange::Trim{false, scale.time(603)}});
    store->send(dragView(ClipDrag::ClipEndDragged{dragA, false, 476, 600}), [&](ClipDrag::State& s) { s.lastSent = second; });
    store->receive(dragAnswered());
    store->send(dragView(ClipDrag::ClipEndLetGo{}), [](ClipDrag::State& s) {
        s.grip.reset();
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(dragAnswered());
    EXPECT_EQ(asked, (std::vector<DragAsked>{during(first, 0), during(second, 0), during(second, 0)}));

    // The start end measures from the block's left edge; a clip the lanes do not draw takes no grip.
    store->send(dragView(ClipDrag::ClipEndDragged{dragA, true, 205, 205}), [](ClipDrag::State& s) {
        s.grip = ClipDrag::ClipGrip{dragA, true, 5};
        s.gesture = dragGesture(1);
    });
    store->receive(dragPicked(dragA, PickWay::pressed));
    store->send(dragView(ClipDrag::ClipEndLetGo{}), [](ClipDrag::State& s) {
        s.grip.reset();
        s.gesture.reset();
    });
    store->send(dragView(ClipDrag::ClipEndDragged{Uuid{{0xEE}}, true, 205, 260}));
    EXPECT_EQ(asked.size(), 3u);
}

// Without a frame the first end event still grips and picks, and later ones send nothing.
TEST_F(ClipDragReducerTest, AnEndDragWithoutAFrame)
{
    ClipDrag::State state = dragLaidState();
    state.frame.reset();
    auto store = makeStore(state);
    store->send(dragView(ClipDrag::ClipEndDragged{dragA, true, 200, 200}), [](ClipDrag::State& s) {
        s.grip = ClipDrag::ClipGrip{dragA, true, 0};
        s.gesture = dragGesture(0);
    });
    store->receive(dragPicked(dragA, PickWay::pressed));
    store->send(dragView(ClipDrag::ClipEndDragged{dragA, true, 200, 260}));
    EXPECT_TRUE(asked.empty());
}

// y 4 below the block's top is full volume, 22 silence, in hundredths with halves away from zero. Two equal
// volumes are both sent.
TEST_F(ClipDragReducerTest, TheVolumeOfEachY)
{
    auto store = makeStore();
    store->send(dragView(ClipDrag::ClipVolumeDragged{dragA, 13, 0}), [](ClipDrag::State& s) {
        s.lineHeld = dragA;
        s.gesture = dragGesture(0);
    });
    store->receive(dragLineHeld(dragA));
    const struct {
        double y;
        double volume;
    } rows[] = {{3, 1}, {4, 1}, {8.5, 0.75}, {10.75, 0.63}, {13, 0.5}, {22, 0}, {30, 0}, {30, 0}};
    std::vector<DragAsked> expected;
    for (const auto& row : rows) {
        const RecordingChange change = dragClipChange(dragA, {ClipChange::Volume{row.volume}});
        store->send(dragView(ClipDrag::ClipVolumeDragged{dragA, row.y, 5}), [&](ClipDrag::State& s) { s.lastSent = change; });
        store->receive(dragAnswered());
        expected.push_back(during(change, 0));
    }
    EXPECT_EQ(asked, expected);
    store->send(dragView(ClipDrag::ClipVolumeLetGo{}), [](ClipDrag::State& s) {
        s.lineHeld.reset();
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(dragLineHeld(std::nullopt));
    store->receive(dragAnswered());
    EXPECT_EQ(asked.size(), std::size(rows) + 1);
    EXPECT_EQ(asked.back(), during(dragClipChange(dragA, {ClipChange::Volume{0}}), 0));
}

// dy of exactly 1 is not yet a drag: the line is held, nothing is sent, and the let-go only lets the line go.
// A let-go with no line held still says none is.
TEST_F(ClipDragReducerTest, AVolumeDragWithinOnePoint)
{
    auto store = makeStore();
    store->send(dragView(ClipDrag::ClipVolumeDragged{dragB, 8, 1}), [](ClipDrag::State& s) {
        s.lineHeld = dragB;
        s.gesture = dragGesture(0);
    });
    store->receive(dragLineHeld(dragB));
    store->send(dragView(ClipDrag::ClipVolumeDragged{dragB, 12, -1}));
    store->send(dragView(ClipDrag::ClipVolumeLetGo{}), [](ClipDrag::State& s) {
        s.lineHeld.reset();
        s.gesture.reset();
    });
    store->receive(dragLineHeld(std::nullopt));
    store->send(dragView(ClipDrag::ClipVolumeLetGo{}));
    store->receive(dragLineHeld(std::nullopt));
    EXPECT_TRUE(asked.empty());
}

// Only a lookAt seeks and only nothingThere sounds.
TEST_F(ClipDragReducerTest, Answers)
{
    auto store = makeStore();
    store->send(dragAnswered(ChangeOutcome::done(std::nullopt, 12.5)));
    store->send(dragAnswered(ChangeOutcome::done(Placed{Placed::Clip{dragA}})));
    store->send(dragAnswered(ChangeOutcome::refused(ChangeRefusal::told)));
    store->send(dragAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)));
    store->send(dragAnswered(ChangeOutcome::refused(ChangeRefusal::nothingThere)));
    store->finish();
    EXPECT_EQ(seeks, (std::vector<double>{12.5}));
    EXPECT_EQ(refusals, 1);
}

} // namespace clip_drag_tests
