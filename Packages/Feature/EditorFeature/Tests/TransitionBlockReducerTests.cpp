/*
 * Drives the transition block's reducer through drags, popover choices and previews, and checks
 * both its state and the requests it makes. Most tests use a `TestStore`, where a closure passed
 * to `send` describes the expected state change and each action an effect returns is taken with
 * `receive`, in order. The fixture's use cases write to plain lists instead of doing the work, so
 * a test reads what was asked, sought or played. The last test puts a real store in front of the
 * real edit engine to show that a whole drag becomes one undo step.
 */
#include "EditsComputingSamples.h"
#include "EditsRepositoryFixture.h"

#include <EditorFeature/Data/Repository/EditsComputing.h>
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/PreviewRangeUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Transitions/TransitionBlockReducer.h>

#include <StoreKit/Store.h>
#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Block = TransitionBlockReducer;

namespace transition_block_tests {

// The fixed ids differ in their first bytes, while the generated gesture ids count in the last
// one, so the two kinds cannot collide.
const Uuid blockRecording{{0x5D, 0x61}};
const Uuid blockA{{0xA8}};
const Uuid blockB{{0xB8}};
const Uuid blockBare{{0xC8}};

// Gives the id that the incrementing generator hands out as its `n`th, counting from 0, so a test
// can name a gesture before it exists. Each new store starts again at 0.
Uuid blockGesture(std::uint8_t n)
{
    Uuid id;
    id.bytes[15] = n;
    return id;
}

TransitionLook blockLook(double duration)
{
    return {TransitionKind::wipe, duration, TransitionCurve::snappy, TransitionDirection::left, true};
}

// 60 s on 628 points: 10 points a second. Pieces 0...0.2, 1...3 behind A (output 0.2), 3.5...4 behind the bare
// cut, 4.2...4.5 behind B (output 2.7 ... 3).
TrackFrame blockFrame()
{
    // Filled in by hand rather than mapped, so that the scale and the output times are exact.
    // `plain` equals `drawn` because no cut is open. The width of 628 leaves 600 usable points for
    // 60 s.
    TrackFrame frame;
    frame.duration = 60;
    frame.width = 628;
    frame.drawn = TimeScale(60, 628);
    frame.plain = frame.drawn;
    frame.reel = ReelMap{{ReelPiece{0, 0.2, 0}, ReelPiece{1, 3, 0.2, blockA}, ReelPiece{3.5, 4, 2.2, blockBare},
                          ReelPiece{4.2, 4.5, 2.7, blockB}}};
    return frame;
}

// The joins sit where the pieces behind them begin: 1, 3.5 and 4.2. The last field is the length
// actually played, which may differ from the look's duration: B asks for 1 s but plays 0.27 s.
// `lengthOfA` left empty makes previews fall back to A's duration of 0.5.
TransitionsPart blockPart(std::optional<double> lengthOfA = std::nullopt)
{
    TransitionsPart part;
    part.hasTwoPieces = true;
    part.joins = {{blockA, 1, blockLook(0.5), lengthOfA},
                  {blockBare, 3.5, std::nullopt, std::nullopt},
                  {blockB, 4.2, blockLook(1), 0.27}};
    return part;
}

// A state with both a part and a frame, which length drags and previews need before they do
// anything.
Block::State blockLaid(TransitionsPart part = blockPart())
{
    Block::State state = Block::State::make(blockRecording);
    state.part = std::move(part);
    state.frame = blockFrame();
    return state;
}

// Lets a test write the bare view action; the return converts it to the reducer's full action
// type.
Block::Action blockView(Block::View action)
{
    return action;
}
Block::Action blockAnswered(ChangeOutcome outcome = ChangeOutcome::done())
{
    return Block::Internal{Block::Answered{std::move(outcome)}};
}
Block::Action blockPickedAction(std::optional<EditorSelection> selection)
{
    return Block::Delegate{Block::Picked{{std::move(selection), PickWay::pressed}}};
}
// Returns the request for a length in seconds, not points, so a caller converts a drag at 10
// points a second first.
RecordingChange lengthOf(double seconds, Uuid cut = blockA)
{
    return {RecordingChange::TransitionLength{seconds, cut}};
}

// One request as the use case received it. The step is part of the comparison, so a right change
// sent under the wrong gesture, or as a single step, fails.
struct BlockAsked {
    RecordingChange change;
    Uuid id;
    EditStep step;
    bool operator==(const BlockAsked&) const = default;
};

// The lists belong to the test and not to a store: two stores made in one test write to the same
// ones, and a test that reuses them has to clear them itself.
struct TransitionBlockReducerTest : testing::Test {
    std::vector<BlockAsked> asked;
    std::vector<double> seeks;
    std::vector<std::pair<double, double>> previews;
    std::vector<bool> previewsEnded;
    int refusals = 0;
    ChangeOutcome answer = ChangeOutcome::done();
    // Points into the store made last and is replaced by each `makeStore`, so a preview must be
    // played on the newest store while that store is alive.
    AsyncKit::TestClock* clock = nullptr;

    // The handlers capture the fixture, which outlives the stores held as locals in the tests.
    std::unique_ptr<TestStore<Block>> makeStore(Block::State state = blockLaid())
    {
        auto store = std::make_unique<TestStore<Block>>(std::move(state), Block{}, [this](DependencyValues& values) {
            values.set(StoreKit::UuidGenerator::incrementing());
            values.set(ChangeRecordingUseCase{
                [this](RecordingChange change, Uuid id, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                    // Recorded before the answer is returned, so the request is already in `asked`
                    // when the test receives the answer.
                    asked.push_back({std::move(change), id, step});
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
            // Plays for a second of the test clock, unless cancelled first.
            values.set(PreviewRangeUseCase{[this](double from, double to) -> AsyncKit::Task<void> {
                // The range is noted before the wait, so a preview that is cancelled halfway still
                // counts as started.
                previews.emplace_back(from, to);
                // True when the full second has passed and false when the wait was cancelled,
                // which is how a test tells a finished preview from a replaced one.
                const bool played = co_await clock->sleep(1);
                previewsEnded.push_back(played);
            }});
        });
        // Has to come after construction because the clock belongs to the store. The preview
        // handler reads the pointer when it runs, not when it is registered.
        clock = &store->clock();
        return store;
    }

    static BlockAsked during(RecordingChange change, std::uint8_t gesture)
    {
        return {std::move(change), blockRecording, EditStep{blockGesture(gesture)}};
    }
    static BlockAsked alone(RecordingChange change) { return {std::move(change), blockRecording, EditStep::single()}; }
};

} // namespace transition_block_tests

using namespace transition_block_tests;

// Ten points a second from a held 0.5 s: every event is measured from the hold, 1.5 points is not yet a
// change, and the let-go sends the last change once more under the same gesture.
TEST_F(TransitionBlockReducerTest, ALengthDragIsOneGesture)
{
    auto store = makeStore();
    // The first event takes the hold and draws the gesture id even at a distance of 0. Later
    // events reuse both, which is what ties them into one gesture.
    store->send(blockView(Block::LengthDragged{blockA, 0}), [](Block::State& s) {
        s.held = HeldLength{blockA, 0.5};
        s.gesture = blockGesture(0);
    });
    store->receive(blockPickedAction(EditorSelection::transition(blockA)));
    // Exactly 1.5 points either way is still within the slack, so neither event changes the state
    // nor sends a request.
    store->send(blockView(Block::LengthDragged{blockA, 1.5}));
    store->send(blockView(Block::LengthDragged{blockA, -1.5}));
    EXPECT_TRUE(asked.empty());
    store->send(blockView(Block::LengthDragged{blockA, 1.51}), [](Block::State& s) { s.lastSent = lengthOf(0.5 + 0.151); });
    store->receive(blockAnswered());
    // 15 points are 1.5 s on top of the held 0.5, giving 2.0. Measured from the previous length of
    // 0.651 it would have been 2.151.
    store->send(blockView(Block::LengthDragged{blockA, 15}), [](Block::State& s) { s.lastSent = lengthOf(2.0); });
    store->receive(blockAnswered());
    // Back past the start: 0.5 - 0.16 = 0.34, again counted from the hold and not from the 2.0
    // just sent.
    store->send(blockView(Block::LengthDragged{blockA, -1.6}), [](Block::State& s) { s.lastSent = lengthOf(0.5 - 0.16); });
    store->receive(blockAnswered());
    store->send(blockView(Block::LengthLetGo{}), [](Block::State& s) {
        s.held.reset();
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(blockAnswered());
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], during(lengthOf(0.5 + 0.151), 0));
    EXPECT_EQ(asked[1], during(lengthOf(2.0), 0));
    EXPECT_EQ(asked[2], during(lengthOf(0.5 - 0.16), 0));
    EXPECT_EQ(asked[3], during(lengthOf(0.5 - 0.16), 0)) << "the let-go repeats the last change";

    // A second drag is a gesture of its own; a first event past the slack picks, then changes.
    store->send(blockView(Block::LengthDragged{blockB, 5}), [](Block::State& s) {
        s.held = HeldLength{blockB, 1};
        s.gesture = blockGesture(1);
        s.lastSent = lengthOf(1.5, blockB);
    });
    store->receive(blockPickedAction(EditorSelection::transition(blockB)));
    store->receive(blockAnswered());
    store->send(blockView(Block::LengthLetGo{}), [](Block::State& s) {
        s.held.reset();
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(blockAnswered());
    EXPECT_EQ(asked[4], during(lengthOf(1.5, blockB), 1));
    EXPECT_EQ(asked[5], during(lengthOf(1.5, blockB), 1));
}

// A press that never moves picks and sends nothing at its let-go; a bare or missing cut holds nothing, picks
// nothing and sends nothing; without a frame neither drags nor previews do anything.
TEST_F(TransitionBlockReducerTest, DragsThatSendNothing)
{
    {
        auto store = makeStore();
        // One point is within the slack, so `lastSent` stays empty and the let-go has nothing to
        // repeat; no answer follows it.
        store->send(blockView(Block::LengthDragged{blockA, 1}), [](Block::State& s) {
            s.held = HeldLength{blockA, 0.5};
            s.gesture = blockGesture(0);
        });
        store->receive(blockPickedAction(EditorSelection::transition(blockA)));
        store->send(blockView(Block::LengthLetGo{}), [](Block::State& s) {
            s.held.reset();
            s.gesture.reset();
        });
        // The second event is far past the slack, which shows that these cuts are turned down for
        // having no transition to hold and not for the short distance.
        for (const Uuid& cut : {blockBare, Uuid{{0xEE}}}) {
            store->send(blockView(Block::LengthDragged{cut, 0}));
            store->send(blockView(Block::LengthDragged{cut, 30}));
            store->send(blockView(Block::LengthLetGo{}));
        }
    }
    {
        // Without a frame there is no scale to turn 30 points into seconds and no reel to place a
        // preview in, though the joins are known.
        Block::State unlaid = Block::State::make(blockRecording);
        unlaid.part = blockPart();
        auto store = makeStore(unlaid);
        store->send(blockView(Block::LengthDragged{blockA, 30}));
        store->send(blockView(Block::PreviewTapped{blockA}));
        // Option changes still go out: the engine decides.
        store->send(blockView(Block::OptionsCurveChosen{blockA, TransitionCurve::linear}));
        store->receive(blockAnswered());
    }
    // The list covers both stores above, so the single entry also proves that none of their drags
    // sent a change.
    EXPECT_EQ(asked, (std::vector<BlockAsked>{alone({RecordingChange::TransitionCurve{TransitionCurve::linear, blockA}})}));
    EXPECT_TRUE(previews.empty());
}

TEST_F(TransitionBlockReducerTest, ThePopoverSendsEachChangeAlone)
{
    using C = RecordingChange;
    auto store = makeStore();
    store->send(blockView(Block::OptionsOpened{blockA}), [](Block::State& s) { s.optionsShown = blockA; });
    // Each row pairs a popover action with the one request it must cause. They run in turn on the
    // same store, and the popover's cut stays A throughout.
    const std::vector<std::pair<Block::View, RecordingChange>> rows{
        {Block::OptionsKindChosen{blockA, TransitionKind::zoom}, {C::TransitionKind{TransitionKind::zoom, blockA}}},
        {Block::OptionsCurveChosen{blockA, TransitionCurve::smooth}, {C::TransitionCurve{TransitionCurve::smooth, blockA}}},
        {Block::OptionsDirectionChosen{blockA, TransitionDirection::down},
         {C::TransitionDirection{TransitionDirection::down, blockA}}},
        {Block::OptionsCrossfadeAudioToggled{blockA, false}, {C::TransitionCrossfadesAudio{false, blockA}}},
        {Block::OptionsLengthChanged{blockA, 0.85}, {C::TransitionLength{0.85, blockA}}},
        {Block::ApplyToAllTapped{blockA}, {C::ApplyTransitionToAll{blockA}}},
    };
    std::vector<BlockAsked> expected;
    for (const auto& [action, change] : rows) {
        store->send(blockView(action));
        store->receive(blockAnswered());
        // `alone` expects a single step, so each popover choice can be undone by itself, unlike
        // the events of a drag.
        expected.push_back(alone(change));
    }
    EXPECT_EQ(asked, expected) << "the popover stays open after apply to all";
    // Take off clears the pick before the removal goes out, and closes the popover.
    store->send(blockView(Block::TakeOffTapped{blockA}), [](Block::State& s) { s.optionsShown.reset(); });
    // Must stand before the next `receive`: the removal goes out only after the cleared pick has
    // been delivered, so at this point the count is still that of the rows.
    EXPECT_EQ(asked.size(), expected.size()) << "nothing sent before the pick is cleared";
    store->receive(blockPickedAction(std::nullopt));
    store->receive(blockAnswered());
    EXPECT_EQ(asked.back(), alone({C::RemoveTransition{blockA}}));
    store->send(blockView(Block::OptionsOpened{blockB}), [](Block::State& s) { s.optionsShown = blockB; });
    store->send(blockView(Block::OptionsDismissed{}), [](Block::State& s) { s.optionsShown.reset(); });
}

// The stretch around the cut in output seconds: 0.4 s before, the played length and 0.4 s after, within the reel.
TEST_F(TransitionBlockReducerTest, PreviewsPlayAroundTheCut)
{
    struct Case {
        const char* name;
        TransitionsPart part;
        Uuid cut;
        std::pair<double, double> range;
    };
    // A starts at output 0.2, so its range would begin at -0.2 and is held at 0; it ends at 0.2 +
    // 0.5 + 0.4 = 1.1, or at 0.9 with a played length of 0.3. B starts at 2.7 and would end at
    // 3.37, past the reel, so it stops at 3.
    const std::vector<Case> cases{
        {"a cut at 0.2 s", blockPart(), blockA, {0, 1.1}},
        {"the join's played length", blockPart(0.3), blockA, {0, 0.9}},
        {"near the reel's end", blockPart(), blockB, {2.3, 3}},
    };
    for (const Case& c : cases) {
        previews.clear();
        auto store = makeStore(blockLaid(c.part));
        store->send(blockView(Block::PreviewTapped{c.cut}));
        store->clock().advance(1);
        ASSERT_EQ(previews.size(), 1u) << c.name;
        EXPECT_NEAR(previews[0].first, c.range.first, 1e-9) << c.name;
        EXPECT_NEAR(previews[0].second, c.range.second, 1e-9) << c.name;
    }
    // A second preview cancels the one still playing; a bare cut plays nothing.
    previews.clear();
    // The plays finished in the loop above are in this list too and would upset the exact
    // comparison below.
    previewsEnded.clear();
    auto store = makeStore();
    store->send(blockView(Block::PreviewTapped{blockA}));
    store->send(blockView(Block::PreviewTapped{blockB}));
    store->send(blockView(Block::PreviewTapped{blockBare}));
    store->clock().advance(1);
    store->finish();
    EXPECT_EQ(previews.size(), 2u);
    // A's play was cut short by B's, and B's ran its full second. The tap on the bare cut came
    // after both, so the last `true` also shows that it cancels nothing.
    EXPECT_EQ(previewsEnded, (std::vector<bool>{false, true}));
}

TEST_F(TransitionBlockReducerTest, Answers)
{
    auto store = makeStore();
    // These two refusals and a plain success stay silent: no refusal signal, and no seek because
    // the outcome carries no time.
    store->send(blockAnswered(ChangeOutcome::refused(ChangeRefusal::told)));
    store->send(blockAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)));
    store->send(blockAnswered(ChangeOutcome::done()));
    store->finish();
    EXPECT_EQ(refusals, 0);
    EXPECT_TRUE(seeks.empty());
    // A second store keeps the silent answers apart from those with an effect, so the zero counts
    // are settled before anything is expected to fire.
    auto second = makeStore();
    second->send(blockAnswered(ChangeOutcome::refused(ChangeRefusal::nothingThere)));
    // The time carried by the outcome is what moves the playhead; the seek goes to exactly 1.25.
    second->send(blockAnswered(ChangeOutcome::done(Placed{Placed::Transition{blockA}}, 1.25)));
    second->finish();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(seeks, (std::vector<double>{1.25}));
}

// Through the real edit engine: three length events and the let-go are one undo step.
class TransitionLengthUndo : public EditsFixture::EditsTest {};

TEST_F(TransitionLengthUndo, ALengthDragIsOneUndoStep)
{
    using EditsComputingSamples::cutAt;
    RodeDid::Take take = add("lengths", 10);
    take.cuts = std::vector<RodeDid::Cut>{cutAt(4, 5, RodeDid::Transition{})};
    recordings->change(take.id, take);
    makeEdits(&EditsComputing::compute);
    // Taken before the first event, as the whole encoded take. The undo must restore all of it,
    // not just the duration.
    const std::string before = encoded(take.id);
    const Uuid cut = (*current(take.id).cuts)[0].id;
    // Reads the take afresh at each call, so it shows what the engine stored and not what the
    // reducer holds. It relies on the first cut still having a transition.
    const auto duration = [&] { return (*current(take.id).cuts)[0].transition->duration; };

    Block::State state = Block::State::make(take.id);
    // The cut's id comes from the stored take, so the reducer's requests find it in the engine.
    // The hold starts from the 0.5 given here.
    state.part.joins = {{cut, 5, TransitionLook{TransitionKind::dissolve, 0.5, {}, {}, true}, 0.5}};
    // Used for its scale of 10 points a second; its 60 s and its pieces do not describe this 10 s
    // take.
    state.frame = blockFrame();
    StoreKit::Store<Block> store(state, Block{}, [this](DependencyValues& values) {
        values.set(StoreKit::UuidGenerator::incrementing());
        values.set(ChangeRecordingUseCase{
            [this](RecordingChange change, Uuid id, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                // Passes the reducer's step on unchanged. The shared gesture id in it is what lets
                // the engine join the drag's changes into one undo step.
                co_return edits->apply(change, id, step);
            }});
        values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
    });
    // Each distance is past the slack and counted from the hold, so the lengths asked for are 0.7,
    // 0.9 and 1.1 s.
    for (const double dx : {2.0, 4.0, 6.0}) {
        store.send(blockView(Block::LengthDragged{cut, dx}));
        EditsFixture::settle();
        std::printf("dragged %.0f points: take.json's duration %.2f s\n", dx, duration());
    }
    store.send(blockView(Block::LengthLetGo{}));
    EditsFixture::settle();
    const double dragged = duration();
    std::printf("let go: %.2f s\n", dragged);
    EXPECT_NEAR(dragged, 1.1, 1e-9) << "0.5 s and 60 points at 10 points a second";
    const std::string after = encoded(take.id);

    ASSERT_TRUE(edits->undo(take.id));
    std::printf("undone: %.2f s\n", duration());
    // Had the events been separate steps, one undo would have left an earlier length of the drag
    // in place.
    EXPECT_EQ(encoded(take.id), before) << "one undo gives the first take.json back";
    ASSERT_TRUE(edits->redo(take.id));
    std::printf("redone: %.2f s\n", duration());
    EXPECT_EQ(encoded(take.id), after);
    // Nothing is left to redo after the one step, so the drag and its let-go left no second entry
    // behind.
    EXPECT_FALSE(edits->redo(take.id));
}
