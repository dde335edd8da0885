/*
 * Checks transition edits end to end: an action goes through the reducer, the change use case and
 * the edit engine, and the result is read back from the stored recording. The fixture opens a take
 * with given cuts, starts the store over stubbed playhead, seek and refusal use cases, and lays
 * the track once. Sending an action does not lay the track again, so a test does that itself when
 * a later action should see an edit or a selection.
 */
#include "EditsComputingSamples.h"
#include "EditsRepositoryFixture.h"

#include <EditorFeature/Data/Mapper/EditorRecordingMapper.h>
#include <EditorFeature/Data/Repository/EditsComputing.h>
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Transitions/TransitionsReducer.h>

#include <StoreKit/Store.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using namespace EditsFixture;

namespace transitions_edits_tests {

using TR = TransitionsReducer;
using Carry = TransitionCarryReducer;
using Block = TransitionBlockReducer;

// Names the nested action's type outright, so the wrapped block action becomes that alternative of
// the parent action without relying on a conversion.
TR::Action editsBlock(Block::View action)
{
    return TR::Action(std::in_place_type<Block::Action>, Block::Action{std::move(action)});
}
TR::Action editsCarry(Carry::View action)
{
    return TR::Action(std::in_place_type<Carry::Action>, Carry::Action{std::move(action)});
}

// The transitions of one take through the real edit engine, laid as the timeline lays them after each change.
class TransitionsEdits : public EditsTest {
protected:
    Uuid id;
    double playhead = 0;
    std::vector<double> seeks;
    // Declared last and so destroyed first, while the playhead and the seek list its closures
    // reach through this are still alive.
    std::unique_ptr<StoreKit::Store<TR>> store;

    void open(std::vector<RodeDid::Cut> cuts)
    {
        Take take = add("cut", 10);
        take.cuts = std::move(cuts);
        recordings->change(take.id, take);
        makeEdits(&EditsComputing::compute);
        // Set before the store is made and before lay, since both look the take up by this id.
        id = take.id;
        store = std::make_unique<StoreKit::Store<TR>>(TR::State::make(id), TR{}, [this](StoreKit::DependencyValues& values) {
            values.set(StoreKit::EffectClock{clock});
            values.set(ChangeRecordingUseCase{
                [this](RecordingChange change, Uuid recording, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                    co_return edits->apply(change, recording, step);
                }});
            // Read at each call, not at setup, so a test may move the playhead after open.
            values.set(GetPlayheadUseCase{[this]() -> AsyncKit::Task<PlayheadMoment> { co_return PlayheadMoment{playhead, playhead}; }});
            // Only records the time: a seek leaves playhead where the test put it.
            values.set(SeekUseCase{[this](double time) -> AsyncKit::Task<void> {
                seeks.push_back(time);
                co_return;
            }});
            values.set(SignalRefusalUseCase{[]() -> AsyncKit::Task<void> { co_return; }});
        });
        lay();
    }

    // 10 s on 628 points: 60 points a second, a cut at t drawn at 14 + 60 t.
    void lay(std::optional<EditorSelection> selection = std::nullopt)
    {
        const EditedRecording recording = EditorRecordingMapper::map(current(id), std::nullopt, true, true);
        TrackFrameInput laying;
        laying.reel = recording.reel;
        laying.duration = 10;
        // 14 points on either side leave 600 for the 10 seconds.
        laying.width = 628;
        laying.selection = std::move(selection);
        store->send(TR::Internal{TR::Laid{TransitionsPartMapper{}.map(recording), TrackFrameMapper().map(laying)}});
        settle();
    }

    void send(TR::Action action)
    {
        store->send(std::move(action));
        settle();
    }

    // Reads the stored recording, not the store's state, so it shows what the engine kept. The
    // index must be that of an existing cut.
    std::optional<RodeDid::Transition> transitionOn(std::size_t cut) const { return (*current(id).cuts)[cut].transition; }
    Uuid cutId(std::size_t cut) const { return (*current(id).cuts)[cut].id; }
};

} // namespace transitions_edits_tests

using namespace transitions_edits_tests;
using EditsComputingSamples::cutAt;
using RT = RodeDid::Transition;

TEST_F(TransitionsEdits, CtrlTPutsADissolveOnTheCutNearestThePlayhead)
{
    open({cutAt(3, 3), cutAt(7, 7)});
    playhead = 6.8;
    send(TR::View{TR::QuickApplyTapped{}});
    EXPECT_FALSE(transitionOn(0));
    ASSERT_TRUE(transitionOn(1));
    EXPECT_EQ(*transitionOn(1), (RT{RT::Kind::dissolve, 0.5, RT::Curve::snappy, RT::Direction::left, true}));
    // The half second starts at the cut: 7 + 0.5 / 2 = 7.25.
    EXPECT_EQ(seeks, (std::vector<double>{7.25})) << "the middle of the transition";
}

// A kind put on a cut that has a transition keeps everything but the kind.
TEST_F(TransitionsEdits, AnotherKindKeepsLengthCurveDirectionAndCrossfade)
{
    open({cutAt(3, 3), cutAt(7, 7)});
    // The selection steers the menu choice to the first cut.
    lay(EditorSelection::cut(cutId(0)));
    send(TR::View{TR::MenuChosen{TransitionKind::slide}});
    lay(EditorSelection::transition(cutId(0)));
    send(editsBlock(Block::OptionsLengthChanged{cutId(0), 0.8}));
    send(editsBlock(Block::OptionsCurveChosen{cutId(0), TransitionCurve::linear}));
    send(editsBlock(Block::OptionsDirectionChosen{cutId(0), TransitionDirection::down}));
    send(editsBlock(Block::OptionsCrossfadeAudioToggled{cutId(0), false}));
    // Hands the reducer the four edited values before the next kind is chosen.
    lay(EditorSelection::transition(cutId(0)));
    send(TR::View{TR::MenuChosen{TransitionKind::fade}});
    ASSERT_TRUE(transitionOn(0));
    // The options offer a fade neither direction nor crossfade, yet both stored values stay.
    EXPECT_EQ(*transitionOn(0), (RT{RT::Kind::fade, 0.8, RT::Curve::linear, RT::Direction::down, false}));
    EXPECT_FALSE(transitionOn(1));
}

// Carried by its block from the second cut onto the first and let go: moved, and one undo puts it back.
TEST_F(TransitionsEdits, ACarryOntoAnotherCutIsOneUndoStep)
{
    open({cutAt(3, 3), cutAt(7, 7, RT{RT::Kind::wipe, 0.75, RT::Curve::smooth, RT::Direction::up, false})});
    const std::string before = encoded(id);
    const Uuid second = cutId(1);
    // The lanes' ground from x 0; the first cut is drawn at 14 + 60 × 3.
    send(editsCarry(Carry::GroundMeasured{{0, 100, 628, 48}}));
    // The second cut is drawn at 14 + 60 × 7 = 434. The last pair is the movement since the press,
    // so x 300 gives 300 - 434 = -134.
    send(editsCarry(Carry::BlockDragged{second, {434, 120}, {0, 0}}));
    send(editsCarry(Carry::BlockDragged{second, {300, 120}, {-134, 0}}));
    // The first cut is at 194, two points away, so an inexact drop still aims at it.
    send(editsCarry(Carry::BlockDragged{second, {196, 122}, {-238, 2}}));
    ASSERT_TRUE(store->state().carry.carried);
    EXPECT_EQ(store->state().carry.carried->aim, cutId(0));
    send(TR::View{TR::BlockLetGo{second}});
    EXPECT_FALSE(store->state().carry.carried);
    ASSERT_TRUE(transitionOn(0));
    EXPECT_EQ(*transitionOn(0), (RT{RT::Kind::wipe, 0.75, RT::Curve::smooth, RT::Direction::up, false}));
    EXPECT_FALSE(transitionOn(1));
    // A move stored as two steps, off one cut and onto the other, would still differ from the
    // start after this single undo.
    ASSERT_TRUE(edits->undo(id));
    EXPECT_EQ(encoded(id), before);
}

TEST_F(TransitionsEdits, WithoutACutAKindExplainsAndChangesNothing)
{
    // The take gets a cut list that is present but empty.
    open({});
    const std::string before = encoded(id);
    send(TR::View{TR::MenuChosen{TransitionKind::fade}});
    EXPECT_TRUE(store->state().isExplaining);
    EXPECT_TRUE(store->state().view.showsExplain);
    EXPECT_EQ(encoded(id), before);
    // The explanation ends by the fixture's clock, so the test moves time on instead of waiting.
    clock->advance(3);
    settle();
    EXPECT_FALSE(store->state().isExplaining);
}
