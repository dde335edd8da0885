#include "AnglesTestSupport.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Angles/AnglePieceDragReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

using namespace AnglesTests;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Drag = AnglePieceDragReducer;

namespace angle_piece_drag_tests {

const Uuid dragRecording{{0x44, 0x52}};
const Uuid dragPiece = anglesId(1);
const Uuid otherPiece = anglesId(2);

// Matches the ids of the incrementing generator set in makeStore, which counts from 0 in the last
// byte, so the first gesture of a new store is dragGesture(0).
Uuid dragGesture(std::uint8_t n)
{
    Uuid id;
    id.bytes[15] = n;
    return id;
}

// Pieces at 2...4 s (x 134, 120 wide) and 6...7 s, on x = 14 + 60 t.
Drag::State dragLaid(std::optional<EditorSelection> selection = std::nullopt, int fps = 30)
{
    const AnglesPart part = AnglesPartMapper().map(
        anglesRecording({angleLane("a.mov", "A", {{dragPiece, 2, 4}, {otherPiece, 6, 7}})}, fps));
    Drag::State state = Drag::State::make(dragRecording);
    state.fps = fps;
    // The frame has to be set before the tracks, which are mapped from it.
    state.frame = anglesFrame(std::move(selection));
    state.tracks = AngleTrackViewModelMapper().map({part, *state.frame, {}, std::nullopt}).tracks;
    return state;
}

// The inverse of x = 14 + 60 t: x 164 gives 150 / 60 = 2.5 s.
double timeAt(double x)
{
    return anglesFrame().drawn.time(x);
}

Drag::Action dragView(Drag::View action)
{
    return action;
}
Drag::Action dragAnswered(ChangeOutcome outcome = ChangeOutcome::done())
{
    return Drag::Internal{Drag::Answered{std::move(outcome)}};
}
Drag::Action dragMenuAnswered(ChangeOutcome outcome = ChangeOutcome::done())
{
    return Drag::Internal{Drag::MenuAnswered{std::move(outcome)}};
}
// An empty selection stands for clearing the pick.
Drag::Action dragPicked(std::optional<EditorSelection> selection)
{
    return Drag::Delegate{Drag::Picked{{std::move(selection), PickWay::pressed}}};
}
RecordingChange moving(Uuid piece, double to)
{
    return {RecordingChange::MoveAnglePiece{piece, to}};
}
// With starts true the change is for the beginning of the piece, otherwise for its end.
RecordingChange ending(Uuid piece, bool starts, double to)
{
    return {RecordingChange::MoveAnglePieceEnd{piece, starts, to}};
}

// One call to the change use case. The step is compared too, so a change sent under the wrong
// gesture, or as a single step, fails the test.
struct DragAsked {
    RecordingChange change;
    Uuid id;
    EditStep step;
    bool operator==(const DragAsked&) const = default;
};

struct AnglePieceDragTest : testing::Test {
    std::vector<DragAsked> asked;
    // Used up from the front, one for each change asked. When it is empty the change is answered
    // with a plain done, so a test lists just the answers up to the last special one.
    std::deque<ChangeOutcome> answers;
    std::vector<double> seeks;
    int refusals = 0;
    // The first value is the last reported time and the second the player's position now; they
    // differ so that a test can tell which of them was used.
    PlayheadMoment moment{5.5, 5.75};

    // The closures hold the fixture by pointer, so the store must not outlive it.
    std::unique_ptr<TestStore<Drag>> makeStore(Drag::State state = dragLaid())
    {
        return std::make_unique<TestStore<Drag>>(std::move(state), Drag{}, [this](DependencyValues& values) {
            values.set(StoreKit::UuidGenerator::incrementing());
            values.set(ChangeRecordingUseCase{
                [this](RecordingChange change, Uuid id, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                    asked.push_back({std::move(change), id, step});
                    ChangeOutcome answer = ChangeOutcome::done();
                    if (!answers.empty()) {
                        answer = answers.front();
                        answers.pop_front();
                    }
                    co_return answer;
                }});
            values.set(SeekUseCase{[this](double time) -> AsyncKit::Task<void> {
                seeks.push_back(time);
                co_return;
            }});
            values.set(SignalRefusalUseCase{[this]() -> AsyncKit::Task<void> {
                ++refusals;
                co_return;
            }});
            values.set(GetPlayheadUseCase{[this]() -> AsyncKit::Task<PlayheadMoment> { co_return moment; }});
        });
    }

    static DragAsked single(RecordingChange change) { return {std::move(change), dragRecording, EditStep::single()}; }
    // For changes sent within a drag: the step carries the gesture id, which ties them together.
    static DragAsked during(RecordingChange change, std::uint8_t gesture)
    {
        return {std::move(change), dragRecording, EditStep{dragGesture(gesture)}};
    }
};

} // namespace angle_piece_drag_tests

using namespace angle_piece_drag_tests;

// Pressed at x 164, 30 points into the piece: the playhead follows within 3 points, then the piece moves.
TEST_F(AnglePieceDragTest, ABodyDragPicksFollowsThePlayheadThenMovesUnderOneGesture)
{
    const double start = 164;
    {
        auto store = makeStore();
        // Start and x are equal, which is the press itself: the piece is picked and the playhead
        // goes to 2.5 s. No grip is taken yet, so the state does not change.
        store->send(dragView(Drag::PieceBodyDragged{dragPiece, start, start}));
        store->receive(dragPicked(EditorSelection::angle(dragPiece)));
        // Exactly 3 points still counts as following, in either direction; both reports seek and
        // neither sends a change.
        store->send(dragView(Drag::PieceBodyDragged{dragPiece, start, start + 3}));
        store->send(dragView(Drag::PieceBodyDragged{dragPiece, start, start - 2}));
        // Past 3 points the drag becomes a move. The grip is 164 - 134 = 30 points into the piece,
        // so its beginning goes to x 137.5, or about 2.06 s. No seek is made for this report.
        store->send(dragView(Drag::PieceBodyDragged{dragPiece, start, start + 3.5}), [&](Drag::State& s) {
            s.bodyGrip = AngleBodyGrip{dragPiece, 30};
            s.gesture = dragGesture(0);
            s.lastSent = moving(dragPiece, timeAt(start + 3.5 - 30));
        });
        store->receive(dragPicked(EditorSelection::angle(dragPiece)));
        store->receive(dragAnswered());
        // Later reports only move; their piece is not looked at. Two at one x send the same change twice.
        store->send(dragView(Drag::PieceBodyDragged{otherPiece, start, start + 60}),
                    [&](Drag::State& s) { s.lastSent = moving(dragPiece, timeAt(start + 30)); });
        store->receive(dragAnswered());
        // The same x gives an equal change, so the state stays as it is, but the change is still
        // sent.
        store->send(dragView(Drag::PieceBodyDragged{dragPiece, start, start + 60}));
        store->receive(dragAnswered());
        // Letting go sends the last change once more under the same gesture, which makes the
        // fourth entry below, and then forgets the drag.
        store->send(dragView(Drag::PieceBodyLetGo{}), [](Drag::State& s) {
            s.bodyGrip.reset();
            s.gesture.reset();
            s.lastSent.reset();
        });
        store->receive(dragAnswered());
    }
    EXPECT_EQ(seeks, (std::vector<double>{timeAt(start), timeAt(start + 3), timeAt(start - 2)}));
    EXPECT_EQ(asked, (std::vector<DragAsked>{during(moving(dragPiece, timeAt(start + 3.5 - 30)), 0),
                                             during(moving(dragPiece, timeAt(start + 30)), 0),
                                             during(moving(dragPiece, timeAt(start + 30)), 0),
                                             during(moving(dragPiece, timeAt(start + 30)), 0)}));
}

TEST_F(AnglePieceDragTest, ABodyDragLetGoWithinThreePointsSendsNothing)
{
    {
        auto store = makeStore();
        // Already 2 points off its start, so it moves the playhead to x 152, or 2.3 s, but is not
        // taken as a press and picks nothing.
        store->send(dragView(Drag::PieceBodyDragged{dragPiece, 150, 152}));
        store->send(dragView(Drag::PieceBodyLetGo{}));
        // An unknown piece moved far starts nothing; without a lay-out nothing happens at all.
        store->send(dragView(Drag::PieceBodyDragged{anglesId(9), 150, 190}));
    }
    {
        // A state with no frame and no tracks, unlike the one from dragLaid.
        auto store = makeStore(Drag::State::make(dragRecording));
        store->send(dragView(Drag::PieceBodyDragged{dragPiece, 150, 150}));
        store->send(dragView(Drag::PieceBodyDragged{dragPiece, 150, 190}));
    }
    EXPECT_EQ(seeks, std::vector<double>{timeAt(152)});
    EXPECT_TRUE(asked.empty());
}

// The end of 2...4 s is drawn at x 254; pressed at 256, it is held 2 points right of it.
TEST_F(AnglePieceDragTest, AnEndDragKeepsItsHoldThroughARelayout)
{
    // The first move gets a plain answer and the second one a time for the playhead. The change
    // sent on letting go finds the queue empty and is answered with done.
    answers = {ChangeOutcome::done(), ChangeOutcome::done(std::nullopt, 4.2)};
    {
        auto store = makeStore();
        // An end is gripped at its first report, without the 3 points a body needs. The hold is
        // 256 - 254 = 2, and no change is sent until the pointer moves.
        store->send(dragView(Drag::PieceEndDragged{dragPiece, false, 256, 256}), [](Drag::State& s) {
            s.grip = AngleGrip{dragPiece, false, 2};
            s.gesture = dragGesture(0);
        });
        store->receive(dragPicked(EditorSelection::angle(dragPiece)));
        // The hold is taken off the pointer: 266 - 2 = 264, which is about 4.17 s on the first
        // scale.
        store->send(dragView(Drag::PieceEndDragged{dragPiece, false, 256, 266}),
                    [](Drag::State& s) { s.lastSent = ending(dragPiece, false, timeAt(264)); });
        store->receive(dragAnswered());
        // Zoomed in mid-drag: the same pointer lands on the new scale, the hold unchanged.
        const TrackFrame zoomed = anglesFrame(std::nullopt, TimeScale(10, 628, 2));
        // The tracks are emptied as well, which shows that a drag under way needs the grip and the
        // frame but no longer looks up its piece.
        store->send(Drag::Internal{Drag::Laid{30, zoomed, {}}}, [&](Drag::State& s) {
            s.frame = zoomed;
            s.tracks.clear();
        });
        // The other piece and the other end are named on purpose: both are ignored while the grip
        // is held.
        store->send(dragView(Drag::PieceEndDragged{otherPiece, true, 256, 266}),
                    [&](Drag::State& s) { s.lastSent = ending(dragPiece, false, zoomed.drawn.time(264)); });
        store->receive(dragAnswered(ChangeOutcome::done(std::nullopt, 4.2)));
        store->send(dragView(Drag::PieceEndLetGo{}), [](Drag::State& s) {
            s.grip.reset();
            s.gesture.reset();
            s.lastSent.reset();
        });
        store->receive(dragAnswered());
    }
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], during(ending(dragPiece, false, timeAt(264)), 0));
    EXPECT_EQ(asked[1], during(ending(dragPiece, false, TimeScale(10, 628, 2).time(264)), 0));
    // The change sent on letting go repeats the last one, so it keeps the time worked out on the
    // zoomed scale.
    EXPECT_EQ(asked[2], asked[1]);
    EXPECT_EQ(seeks, std::vector<double>{4.2});
}

TEST_F(AnglePieceDragTest, AnEndLetGoRightAfterItsFirstReportSendsNothing)
{
    {
        // The first report needs no lay-out: it takes the grip and picks.
        Drag::State unlaid = dragLaid();
        // The tracks stay, so the drawn edge at x 134 is still known and the hold can be worked
        // out as 130 - 134 = -4.
        unlaid.frame.reset();
        auto store = makeStore(unlaid);
        store->send(dragView(Drag::PieceEndDragged{dragPiece, true, 130, 130}), [](Drag::State& s) {
            s.grip = AngleGrip{dragPiece, true, -4};
            s.gesture = dragGesture(0);
        });
        store->receive(dragPicked(EditorSelection::angle(dragPiece)));
        // With no frame the x cannot be turned into a time, so nothing is sent and lastSent stays
        // empty. That in turn leaves letting go with nothing to repeat.
        store->send(dragView(Drag::PieceEndDragged{dragPiece, true, 130, 150}));
        store->send(dragView(Drag::PieceEndLetGo{}), [](Drag::State& s) {
            s.grip.reset();
            s.gesture.reset();
        });
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(AnglePieceDragTest, AnswersMoveThePlayheadOrSoundTheRefusal)
{
    {
        // The answers are sent directly, with no drag before them, and none of them changes the
        // state.
        auto store = makeStore();
        store->send(dragAnswered(ChangeOutcome::done(Placed{Placed::AnglePiece{dragPiece}})));
        store->send(dragAnswered(ChangeOutcome::done(std::nullopt, 4.2)));
        store->send(dragAnswered(ChangeOutcome::refused(ChangeRefusal::nothingThere)));
        store->send(dragAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)));
        store->send(dragMenuAnswered(ChangeOutcome::refused(ChangeRefusal::nothingThere)));
        store->send(dragMenuAnswered(ChangeOutcome::done(std::nullopt, 1.0)));
    }
    // The time 4.2 of a drag's answer moves the playhead, while the 1.0 of a menu answer does not.
    // Of the three refusals sent, one is signalled.
    EXPECT_EQ(seeks, std::vector<double>{4.2});
    EXPECT_EQ(refusals, 1);
}

// One frame is 1 / fps, and a whole second below 2 pictures a second.
TEST_F(AnglePieceDragTest, SlidesAreOneOffStepsAtTheFrameRate)
{
    // The amounts are signed seconds, negative for back. At 30 pictures a second a frame is 1 / 30
    // s; at 0 and 1 it is a whole second, which also keeps a rate of 0 from being divided by.
    // Tenths and seconds do not depend on the rate.
    const struct {
        int fps;
        AngleSlide step;
        double by;
    } cases[] = {
        {30, AngleSlide::frameBack, -1.0 / 30}, {30, AngleSlide::frameOn, 1.0 / 30}, {0, AngleSlide::frameBack, -1},
        {1, AngleSlide::frameOn, 1},           {30, AngleSlide::secondBack, -1},    {30, AngleSlide::tenthBack, -0.1},
        {30, AngleSlide::tenthOn, 0.1},        {60, AngleSlide::secondOn, 1},
    };
    for (const auto& c : cases) {
        // The list belongs to the fixture and outlives each store, so without this the second case
        // would also see the change of the first.
        asked.clear();
        {
            auto store = makeStore(dragLaid(std::nullopt, c.fps));
            store->send(dragView(Drag::SlideTapped{"a.mov", c.step}));
            store->receive(dragAnswered());
        }
        // A slide is a step of its own, with no gesture id, and names the angle by its file
        // instead of a piece.
        EXPECT_EQ(asked, std::vector<DragAsked>{single({RecordingChange::SlideAngle{"a.mov", c.by}})}) << c.fps;
    }
}

TEST_F(AnglePieceDragTest, TheMenuCutsAtThePlayheadAndGivesThePlaceBack)
{
    // Meant for the cut; the two removals after it are answered with done.
    answers = {ChangeOutcome::refused(ChangeRefusal::noCut)};
    {
        // The selection is part of the laid frame, and the reducer compares the tapped piece with
        // it.
        auto store = makeStore(dragLaid(EditorSelection::angle(dragPiece)));
        store->send(dragView(Drag::CutHereTapped{dragPiece}));
        store->receive(dragMenuAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)));
        // The picked piece: the pick is cleared as well.
        store->send(dragView(Drag::ShowRecordingHereTapped{dragPiece}));
        store->receive(dragPicked(std::nullopt));
        store->receive(dragMenuAnswered());
        // This piece is not the picked one, so the pick is left alone and the removal is the one
        // result.
        store->send(dragView(Drag::ShowRecordingHereTapped{otherPiece}));
        store->receive(dragMenuAnswered());
    }
    // The last reported time, not the player's position now.
    EXPECT_EQ(asked, (std::vector<DragAsked>{single({RecordingChange::SplitAnglePiece{dragPiece, 5.5}}),
                                             single({RecordingChange::RemoveAnglePiece{dragPiece}}),
                                             single({RecordingChange::RemoveAnglePiece{otherPiece}})}));
    // A cut refused with noCut from the menu is not signalled as a refusal.
    EXPECT_EQ(refusals, 0);
}
