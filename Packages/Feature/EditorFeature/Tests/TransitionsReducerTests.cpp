/*
 * Drives TransitionsReducer with its two children, the carry and the block, through a TestStore,
 * and checks both the state after an action and the actions its effects send back. A closure
 * passed to send or receive writes down the expected change; without one the state has to stay as
 * it is. The view is derived from the rest of the state, so those closures end in remapped when
 * something it shows has changed. TimelineFakes stands in for the outside: it gives the playhead
 * and the answer to an edit, and records changes, seeks and refusals. The last test runs the same
 * reducer inside the whole timeline.
 */
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Transitions/TransitionsReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using namespace timeline_support;
using FoundationKit::Uuid;
using StoreKit::TestStore;
using TR = TransitionsReducer;
using Carry = TransitionCarryReducer;
using Block = TransitionBlockReducer;

namespace transitions_reducer_tests {

const Uuid trRecording{{0x5D, 0x62}};
const Uuid trA{{0xAA}};
const Uuid trB{{0xBA}};
// Must agree with the options entry in trPart, and it is also the look that a lifted transition
// carries and that MoveTransition is expected to hand on.
const TransitionLook trLook{TransitionKind::slide, 0.8, TransitionCurve::smooth, TransitionDirection::up, false};

// 60 s on 628 points: A at 3 s carries a slide, B at 7 s is bare.
TrackFrame trFrame(std::optional<EditorSelection> selection = std::nullopt)
{
    TrackFrame frame;
    frame.duration = 60;
    frame.width = 628;
    frame.drawn = TimeScale(60, 628);
    frame.plain = frame.drawn;
    // The third numbers close the gaps: 2 s are kept before A's piece, and 2 + 3 = 5 before B's.
    // The ids on the pieces name the cut in front of them and match the joins of trPart.
    frame.reel = ReelMap{{ReelPiece{0, 2, 0}, ReelPiece{3, 6, 2, trA, trLook, 0.8}, ReelPiece{7, 60, 5, trB}}};
    frame.selection = std::move(selection);
    return frame;
}

TransitionsPart trPart()
{
    TransitionsPart part;
    part.hasTwoPieces = true;
    part.joins = {{trA, 3, trLook, 0.8}, {trB, 7, std::nullopt, std::nullopt}};
    part.options[trA] = {TransitionKind::slide, TransitionCurve::smooth, TransitionDirection::up, false, "Slide",
                         "The next piece slides in and pushes the one before out.", "0.80 s", 0.8};
    return part;
}

// The view as the reducer maps it from the rest of its state.
void remapped(TR::State& s)
{
    // Filled by position, so the order has to follow the fields of TransitionsInput. The dragged
    // cut comes from the block being held, if there is one. Call this after the other fields are
    // set: it reads them as they are at that moment.
    s.view = TransitionsViewModelMapper{}.map({s.part, s.frame, s.carry.carried, s.block.optionsShown,
                                               s.block.held ? std::optional(s.block.held->cut) : std::nullopt,
                                               s.showsMenu, s.isExplaining});
}

TR::State trLaid(std::optional<EditorSelection> selection = std::nullopt)
{
    TR::State state = TR::State::make(trRecording);
    // The parent and both children keep copies of their own of the part and the frame. All three
    // are set alike, as they are once a lay has gone through; otherwise the first expected state
    // would already disagree.
    state.part = state.carry.part = state.block.part = trPart();
    state.frame = state.carry.frame = state.block.frame = trFrame(std::move(selection));
    remapped(state);
    return state;
}

TR::Action trView(TR::View action)
{
    return action;
}
TR::Action trAnswered(ChangeOutcome outcome = ChangeOutcome::done())
{
    return TR::Internal{TR::Answered{std::move(outcome)}};
}
TR::Action toCarry(Carry::Action action)
{
    // Naming the alternative outright leaves nothing to implicit conversion between the parent's
    // and the child's action types.
    return TR::Action(std::in_place_type<Carry::Action>, std::move(action));
}
TR::Action toBlock(Block::Action action)
{
    return TR::Action(std::in_place_type<Block::Action>, std::move(action));
}
TR::Action trPicked(std::optional<EditorSelection> selection, PickWay way = PickWay::pressed)
{
    return TR::Delegate{TR::Picked{{std::move(selection), way}}};
}
// The last number is the playhead at the time of the edit. It goes along even when a cut is named.
RecordingChange putOn(TransitionKind kind, std::optional<Uuid> on, double near)
{
    return {RecordingChange::PutTransition{kind, on, near}};
}

struct TransitionsReducerTest : testing::Test {
    TimelineFakes fakes;

    std::unique_ptr<TestStore<TR>> makeStore(TR::State state = trLaid())
    {
        auto store = std::make_unique<TestStore<TR>>(std::move(state), TR{},
                                                     [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
        // The clock belongs to the store, so this pointer holds as long as that store lives; a
        // test that makes several stores gets it set anew with each. Handing the store out by
        // unique_ptr keeps it at one address.
        fakes.clock = &store->clock();
        return store;
    }
    // Besides collecting the changes, checks that they were sent for the right recording and as
    // single undoable steps, so no test has to repeat that.
    std::vector<RecordingChange> sent() const
    {
        std::vector<RecordingChange> changes;
        for (const auto& [change, id, step] : fakes.changes) {
            EXPECT_EQ(id, trRecording);
            EXPECT_EQ(step, EditStep::single());
            changes.push_back(change);
        }
        return changes;
    }
};

} // namespace transitions_reducer_tests

using namespace transitions_reducer_tests;

// A kind goes on the picked cut mark or block; with anything else picked, or nothing, the engine chooses.
TEST_F(TransitionsReducerTest, AKindFromTheMenuGoesOnThePickedCut)
{
    struct Case {
        const char* name;
        std::optional<EditorSelection> selection;
        std::optional<Uuid> on;
    };
    const std::vector<Case> cases{
        {"a cut mark", EditorSelection::cut(trB), trB},
        {"a block", EditorSelection::transition(trA), trA},
        {"a zoom", EditorSelection::zoom(ZoomStretchID::clicks(1)), std::nullopt},
        {"a piece", EditorSelection::piece(1), std::nullopt},
        {"nothing", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's fakes outlive a single case, so the changes of the one before have to go
        // before this one is counted.
        fakes.changes.clear();
        fakes.playhead = 6.8;
        TR::State open = trLaid(c.selection);
        open.showsMenu = true;
        remapped(open);
        auto store = makeStore(open);
        store->send(trView(TR::MenuChosen{TransitionKind::fade}), [](TR::State& s) {
            s.showsMenu = false;
            remapped(s);
        });
        // The edit runs as an effect: right after send the state has changed but nothing has gone
        // out. It is made by the time the answer is received.
        EXPECT_TRUE(fakes.changes.empty()) << "the menu closes before the edit goes out";
        store->receive(trAnswered());
        EXPECT_EQ(sent(), (std::vector<RecordingChange>{putOn(TransitionKind::fade, c.on, 6.8)}));
    }
}

// The shortcut puts a dissolve on the picked cut by the same path as the menu, but does not close
// an open menu. The first tap afterwards therefore closes it and the second opens it again.
TEST_F(TransitionsReducerTest, CtrlTPutsADissolveAndLeavesTheMenu)
{
    fakes.playhead = 2.5;
    TR::State open = trLaid(EditorSelection::cut(trB));
    open.showsMenu = true;
    remapped(open);
    auto store = makeStore(open);
    store->send(trView(TR::QuickApplyTapped{}));
    store->receive(trAnswered());
    EXPECT_EQ(sent(), (std::vector<RecordingChange>{putOn(TransitionKind::dissolve, trB, 2.5)}));
    store->send(trView(TR::MenuTapped{}), [](TR::State& s) {
        s.showsMenu = false;
        remapped(s);
    });
    store->send(trView(TR::MenuTapped{}), [](TR::State& s) {
        s.showsMenu = true;
        remapped(s);
    });
    store->send(trView(TR::MenuDismissed{}), [](TR::State& s) {
        s.showsMenu = false;
        remapped(s);
    });
}

// A block released without a carry opens its options; during a carry it lets the carry go, and the let-go's
// meaning becomes the edit.
TEST_F(TransitionsReducerTest, ABlockReleasedOpensItsOptionsOrLetsTheCarryGo)
{
    auto store = makeStore();
    // The same action is sent twice in this test. What it does depends on whether the carry holds
    // something: here it does not, so the parent asks the block to open its options.
    store->send(trView(TR::BlockLetGo{trA}));
    store->receive(toBlock(Block::View{Block::OptionsOpened{trA}}), [](TR::State& s) {
        s.block.optionsShown = trA;
        remapped(s);
    });
    ASSERT_TRUE(store->state().view.options);

    // Lifted off A (the options close), let go over B.
    const FoundationKit::Point overB{84, 60};
    // Sent before the drag, so the carry knows where a drop counts: the point's y of 60 lies
    // inside the ground, which runs from 40 to 88.
    store->send(toCarry(Carry::View{Carry::GroundMeasured{{0, 40, 628, 48}}}),
                [](TR::State& s) { s.carry.ground = {0, 40, 628, 48}; });
    store->send(toCarry(Carry::View{Carry::BlockDragged{trA, overB, {40, 0}}}), [&](TR::State& s) {
        s.carry.carried = CarriedTransition{trLook, trA, overB, trB};
        remapped(s);
    });
    // The carry reports the lift to the parent, and the parent closes the options. The children do
    // not talk to each other.
    store->receive(toCarry(Carry::Delegate{Carry::CarriedOffACut{}}));
    store->receive(toBlock(Block::View{Block::OptionsDismissed{}}), [](TR::State& s) {
        s.block.optionsShown.reset();
        remapped(s);
    });
    EXPECT_EQ(store->state().view.targets.size(), 2u) << "A to go back to, B aimed at";
    store->send(trView(TR::BlockLetGo{trA}));
    store->receive(toCarry(Carry::View{Carry::LetGo{}}), [](TR::State& s) {
        s.carry.carried.reset();
        remapped(s);
    });
    // Again the carry just reports what the drop meant, with look, origin and target; the parent
    // makes the edit of it.
    store->receive(toCarry(Carry::Delegate{Carry::LetGoOnACut{trLook, trA, trB}}));
    store->receive(trAnswered());
    EXPECT_EQ(sent(), (std::vector<RecordingChange>{{RecordingChange::MoveTransition{trLook, trA, trB}}}));
}

// Dragged off its cut, a transition first loses the selection, then is taken off.
TEST_F(TransitionsReducerTest, DraggedOffItsCutClearsTheSelectionFirst)
{
    TR::State state = trLaid(EditorSelection::transition(trA));
    // An origin without an aim is what makes the release a removal.
    state.carry.carried = CarriedTransition{trLook, trA, {500, 60}, std::nullopt};
    remapped(state);
    auto store = makeStore(state);
    store->send(toCarry(Carry::View{Carry::LetGo{}}), [](TR::State& s) {
        s.carry.carried.reset();
        remapped(s);
    });
    store->receive(toCarry(Carry::Delegate{Carry::DraggedOffCut{trA}}));
    // The order counts: the selection has to be gone before the edit, so that it never points at a
    // transition that was taken off.
    store->receive(trPicked(std::nullopt));
    store->receive(trAnswered());
    EXPECT_EQ(sent(), (std::vector<RecordingChange>{{RecordingChange::RemoveTransition{trA}}}));
}

// No cut: three seconds of explanation, counted from the latest refusal; the scene's end stops the count.
TEST_F(TransitionsReducerTest, NoCutExplainsForThreeSeconds)
{
    // Set before the first action, as each attempt in this test gets this answer.
    fakes.answer = ChangeOutcome::refused(ChangeRefusal::noCut);
    auto store = makeStore();
    store->send(trView(TR::MenuChosen{TransitionKind::fade}));
    store->receive(trAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)), [](TR::State& s) {
        s.isExplaining = true;
        remapped(s);
    });
    EXPECT_TRUE(store->state().view.showsExplain);
    store->clock().advance(2);
    store->send(trView(TR::QuickApplyTapped{}));
    // No closure: the explanation is already up, so the second refusal changes no state. It does
    // restart the count.
    store->receive(trAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)));
    // 2 + 2.9 = 4.9 s since the first refusal. Its own three seconds would have ended at 3, so a
    // count that was not replaced would have closed the explanation by now.
    store->clock().advance(2.9);
    EXPECT_TRUE(store->state().isExplaining) << "4.9 s: the second try's three seconds are not up";
    store->clock().advance(0.1);
    store->receive(TR::Internal{TR::ExplainOver{}}, [](TR::State& s) {
        s.isExplaining = false;
        remapped(s);
    });

    store->send(trView(TR::MenuChosen{TransitionKind::wipe}));
    store->receive(trAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)), [](TR::State& s) {
        s.isExplaining = true;
        remapped(s);
    });
    // Ending the scene is passed on to the carry and cancels the running count. The flag stays
    // set, since nothing comes any more to clear it.
    store->send(TR::Internal{TR::SceneFinished{}});
    store->receive(toCarry(Carry::Internal{Carry::SceneFinished{}}));
    store->clock().advance(10);
    EXPECT_TRUE(store->state().isExplaining);
}

TEST_F(TransitionsReducerTest, Answers)
{
    auto store = makeStore();
    // A finished edit can bring two things along: what was placed, which goes up as a report for
    // the selection, and a time to seek to. A plain done brings neither and causes nothing.
    store->send(trAnswered(ChangeOutcome::done(Placed{Placed::Transition{trB}}, 7.25)));
    store->receive(TR::Delegate{TR::PlacedReport{{Placed::Transition{trB}}}});
    EXPECT_EQ(fakes.seeks, (std::vector<double>{7.25})) << "the seek goes out with the placed report";
    store->send(trAnswered(ChangeOutcome::done()));
    // Of the two refusals sent here, told stays silent and nothingThere is signalled once.
    store->send(trAnswered(ChangeOutcome::refused(ChangeRefusal::told)));
    EXPECT_EQ(fakes.refusals, 0);
    store->send(trAnswered(ChangeOutcome::refused(ChangeRefusal::nothingThere)));
    // Lets the effects still running end, so that the counts below are final.
    store->finish();
    EXPECT_EQ(fakes.refusals, 1);
    EXPECT_EQ(fakes.seeks.size(), 1u);
}

// A lay equal to what is held still reaches both children, the carry first.
TEST_F(TransitionsReducerTest, ALayReachesBothChildren)
{
    auto store = makeStore();
    // Equal values change nothing in the parent, yet they must be passed on; the children have
    // copies of their own, and the parent cannot tell from its state whether those are current.
    store->send(TR::Internal{TR::Laid{trPart(), trFrame()}});
    store->receive(toCarry(Carry::Internal{Carry::Laid{trPart(), trFrame()}}));
    store->receive(toBlock(Block::Internal{Block::Laid{trPart(), trFrame()}}));
    const TrackFrame picked = trFrame(EditorSelection::transition(trA));
    // The parent takes the frame and rebuilds the view at once, while the children get it with the
    // actions that follow. Between those steps the copies differ, which is why each receive states
    // its own change.
    store->send(TR::Internal{TR::Laid{trPart(), picked}}, [&](TR::State& s) {
        s.frame = picked;
        remapped(s);
    });
    EXPECT_TRUE(store->state().view.blocks[0].isPicked);
    store->receive(toCarry(Carry::Internal{Carry::Laid{trPart(), picked}}), [&](TR::State& s) { s.carry.frame = picked; });
    store->receive(toBlock(Block::Internal{Block::Laid{trPart(), picked}}), [&](TR::State& s) { s.block.frame = picked; });
    store->send(trView(TR::OnAppear{}));
    store->receive(toCarry(Carry::View{Carry::OnAppear{}}));
}

// Through the timeline: the placed transition becomes the selection, and the next lay marks its block picked.
TEST(TransitionsThroughTheTimeline, APutTransitionIsSelectedAndDrawnPicked)
{
    TimelineFakes fakes;
    fakes.playhead = 6.8;
    // The fake decides what was placed and where to seek, and it does not alter the parts. The
    // block therefore stays the slide of trPart although a fade was chosen.
    fakes.answer = ChangeOutcome::done(Placed{Placed::Transition{trA}}, 3.4);
    auto state = TimelineReducer::State::make(timelineID, EditorLayout{}, std::nullopt);
    state.layout.zoom.width = 1028;
    TimelineParts parts = timelineParts(60);
    parts.reel = trFrame().reel;
    parts.transitions = trPart();
    state.parts = parts;
    timelineLaid(state);
    StoreKit::Store<TimelineReducer> store(std::move(state), TimelineReducer(timelineStopKey),
                                           [&](StoreKit::DependencyValues& values) { fakes.inject(values); });
    store.send(TimelineReducer::child<TransitionsReducer>(TR::View{TR::MenuChosen{TransitionKind::fade}}));
    // The effects finish outside this call and come back over the main executor, so it has to be
    // drained while waiting. The seek is the sign that the answer has arrived.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            AsyncKit::MainExecutor::shared().drain();
            return !fakes.seeks.empty();
        },
        20000));
    // The seek can show up before the actions queued beside it are handled. One more drain lets
    // the selection and the lay that follows it reach the state read below.
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(fakes.seeks, (std::vector<double>{3.4}));
    EXPECT_EQ(store.state().selection, EditorSelection::transition(trA));
    const auto& blocks = store.state().transitions.view.blocks;
    // B is bare and draws no block, so the one block is that of A.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(blocks[0].isPicked);
}
