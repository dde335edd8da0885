/*
 * Drives the pieces reducer through a test store and checks, step by step, the state after each
 * action, the actions that come back, and what reaches the timeline fakes. A test sends a view,
 * internal or child action with a function that edits the expected state, then receives the
 * follow-up actions in order. The track model is derived from other state, so expected states are
 * edited first and remapped afterwards. Changes, seeks and refusals gather in the fixture's fakes,
 * which outlive the single stores and are compared at the end.
 */
#include "PiecesTestSupport.h"
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Pieces/PiecesReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

using namespace pieces_support;
using StoreKit::TestStore;
using PR = PiecesReducer;

namespace pieces_reducer_tests {

// Both the starting states and the expected changes use this id, so a change sent for another
// recording fails the comparison.
const Uuid prPiecesRecording{{0x98, 0x01}};

PR::Action prView(PR::View action)
{
    return action;
}
// An empty selection stands for clearing the pick, not for the absence of a pick action.
PR::Action prPicked(std::optional<EditorSelection> selection, PickWay way = PickWay::pressed)
{
    return PR::Delegate{PR::Picked{{std::move(selection), way}}};
}
PR::Action prAnswered(ChangeOutcome outcome)
{
    return PR::Internal{PR::Answered{std::move(outcome)}};
}

// Rebuilds the derived track from the fields it depends on. Call it last in an expected-state
// edit, after the part, clicks, shown cut or range have changed, and only once a frame is set,
// because the frame is dereferenced without a check.
void prRemapped(PR::State& state)
{
    state.track = PiecesTrackViewModelMapper{}.map(
        {state.part, *state.frame, state.stills, state.clicks, state.cutShown, state.selectedRange});
}

// Pieces 0-4 and 5-10 with cut 1 between them, laid, with a cut shown and a range of 1...2 s selected.
PR::State prLaidState(bool isCut = true)
{
    PR::State state = PR::State::make(prPiecesRecording);
    state.part = PiecesPart::empty();
    state.part.isCut = isCut;
    state.part.pieceCount = isCut ? 2 : 1;
    // With the gap folded, the cut reel is 4 + 5 = 9 s long and its second piece starts at x = 14
    // + 100 * 4 = 414. The uncut reel is one piece of 10 s.
    state.frame = piecesFrame(isCut ? piecesReel({{0, 4}, {5, 10}}) : piecesReel({{0, 10}}));
    state.ends.isCut = isCut;
    // The child state mirrors the cut flag and the frame, just as it does after a lay-out has been
    // passed on to it.
    state.ends.frame = state.frame;
    state.cutShown = cutID(1);
    state.selectedRange = RodeDid::ClosedRange{1, 2};
    prRemapped(state);
    return state;
}

struct PiecesReducerTest : testing::Test {
    timeline_support::TimelineFakes fakes;

    std::unique_ptr<TestStore<PR>> makeStore(PR::State state = prLaidState())
    {
        // The closure keeps a pointer to the fixture for its fakes, so a store must not outlive
        // its test. Incrementing ids keep runs repeatable.
        return std::make_unique<TestStore<PR>>(std::move(state), PR{}, [this](StoreKit::DependencyValues& values) {
            fakes.inject(values);
            values.set(StoreKit::UuidGenerator::incrementing());
        });
    }

    using Sent = std::tuple<RecordingChange, Uuid, EditStep>;
    // The whole tuple is compared, so the recording and the single edit step are checked along
    // with the change.
    static Sent single(RecordingChange change) { return {std::move(change), prPiecesRecording, EditStep::single()}; }
};

} // namespace pieces_reducer_tests

using namespace pieces_reducer_tests;

TEST_F(PiecesReducerTest, TheEightEditsGoOutAsSingleSteps)
{
    using RC = RecordingChange;
    struct Row {
        const char* name;
        PR::View action;
        RecordingChange change;
        // Left empty when the send is expected to change no state.
        std::function<void(PR::State&)> update;
        // What comes back before the answer.
        std::vector<PR::Action> before;
        // Leaving a piece out comes back as its own answer, and the pick is cleared only after it.
        // A join clears the pick before its answer.
        bool leftOut = false;
    };
    const auto clearsCut = [](PR::State& s) {
        s.cutShown.reset();
        prRemapped(s);
    };
    const auto clearsRange = [](PR::State& s) {
        s.selectedRange.reset();
        prRemapped(s);
    };
    // Times of 3.5 come from the fake playhead set in the loop, and the 1 and 2 of the range cut
    // from the range selected in the laid state.
    const std::vector<Row> rows{
        {"leave out", PR::LeaveOutTapped{1}, {RC::RemovePiece{1}}, {}, {}, true},
        {"join", PR::JoinTapped{cutID(1)}, {RC::Join{cutID(1)}}, clearsCut, {prPicked(std::nullopt)}},
        {"quick transition, prPicked first, near 0", PR::QuickTransitionChosen{cutID(1), TransitionKind::wipe},
         {RC::PutTransition{TransitionKind::wipe, cutID(1), 0}}, clearsCut,
         {prPicked(EditorSelection::transition(cutID(1)))}},
        {"ripple trim", PR::RippleTrimTapped{true}, {RC::RippleTrim{true, 3.5}}, {}, {}},
        {"cut the range", PR::CutSelectedRangeTapped{}, {RC::CutRange{1, 2}}, clearsRange, {}},
        {"trim start", PR::TrimStartTapped{}, {RC::TrimStart{3.5}}, {}, {}},
        {"trim end", PR::TrimEndTapped{}, {RC::TrimEnd{3.5}}, {}, {}},
        {"trim reset", PR::TrimResetTapped{}, {RC::TrimReset{}}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fakes are shared by all rows, so the previous row's change has to go before this one
        // is compared.
        fakes.changes.clear();
        fakes.playhead = 3.5;
        fakes.answer = ChangeOutcome::done();
        {
            auto store = makeStore();
            store->send(prView(row.action), row.update);
            for (const auto& action : row.before) store->receive(action);
            if (row.leftOut) {
                store->receive(PR::Internal{PR::LeftOut{ChangeOutcome::done()}});
                store->receive(prPicked(std::nullopt));
            } else {
                store->receive(prAnswered(ChangeOutcome::done()));
            }
        }
        EXPECT_EQ(fakes.changes, std::vector<Sent>{single(row.change)});
        // Seeks are not cleared between rows: a done answer that carries no time must never move
        // the playhead.
        EXPECT_TRUE(fakes.seeks.empty());
    }
}

TEST_F(PiecesReducerTest, PressesPickThenSeekOrOnlySeek)
{
    struct Row {
        const char* name;
        bool laid;
        bool isCut;
        bool isPress;
        std::vector<PR::Action> received;
        std::vector<double> seeks;
    };
    // x = 214 is 2 s on either reel.
    const std::vector<Row> rows{
        {"cut recording", true, true, true, {prPicked(EditorSelection::piece(0))}, {2}},
        {"uncut recording clears the pick", true, false, true, {prPicked(std::nullopt)}, {2}},
        {"a moved press only seeks", true, true, false, {}, {2}},
        {"before the first lay-out nothing", false, true, true, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fakes.seeks.clear();
        {
            // A freshly made state has no frame yet, so an x cannot be turned into a time and the
            // press has no effect.
            auto store = makeStore(row.laid ? prLaidState(row.isCut) : PR::State::make(prPiecesRecording));
            store->send(prView(PR::PiecePressed{0, 214, row.isPress}));
            for (const auto& action : row.received) store->receive(action);
        }
        EXPECT_EQ(fakes.seeks, row.seeks);
    }
}

TEST_F(PiecesReducerTest, ShownCutsAndPicksPassingThrough)
{
    auto store = makeStore();
    // The cut already shown stays shown and is prPicked again.
    store->send(prView(PR::CutMarkTapped{cutID(1)}));
    store->receive(prPicked(EditorSelection::cut(cutID(1))));
    store->send(prView(PR::CutOptionsDismissed{}), [](PR::State& s) {
        s.cutShown.reset();
        prRemapped(s);
    });
    store->send(prView(PR::CutHereTapped{}));
    store->receive(PR::Delegate{PR::CutChosen{}});

    // The child's picks and openings leave unchanged.
    const PieceEndsReducer::Action moved = PieceEndsReducer::Delegate{
        PieceEndsReducer::Picked{{EditorSelection::piece(1), PickWay::moved}}};
    // The child's action is sent directly, as if its grips had raised it; the parent must hand on
    // the selection together with its way, here moved instead of the helper's default.
    store->send(moved);
    store->receive(prPicked(EditorSelection::piece(1), PickWay::moved));
    store->send(PieceEndsReducer::Action{PieceEndsReducer::Delegate{PieceEndsReducer::OpenedChanged{}}});
    store->receive(PR::Delegate{PR::OpenedChanged{}});
}

TEST_F(PiecesReducerTest, RangesOfAtLeastAFiftiethSelectEitherWay)
{
    struct Row {
        double from, to;
        std::optional<RodeDid::ClosedRange> range;
    };
    // 100 points a second from x = 14.
    const std::vector<Row> rows{
        {114, 118, std::nullopt},
        {118, 114, std::nullopt},
        {114, 119, RodeDid::ClosedRange{1, 1.05}},
        {119, 114, RodeDid::ClosedRange{1, 1.05}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from);
        auto store = makeStore();
        store->send(prView(PR::RangeDragged{row.from, row.to}), [&](PR::State& s) {
            s.selectedRange = row.range;
            if (s.selectedRange) {
                // The expected ends are computed by the frame itself, since a literal such as 1.05
                // could differ from the mapped time in its last bits. The smaller x gives the
                // lower end, so both drag directions expect the same range.
                s.selectedRange->lower = s.frame->drawn.time(std::min(row.from, row.to));
                s.selectedRange->upper = s.frame->drawn.time(std::max(row.from, row.to));
            }
            prRemapped(s);
        });
    }
    auto store = makeStore();
    store->send(prView(PR::RangeCleared{}), [](PR::State& s) {
        s.selectedRange.reset();
        prRemapped(s);
    });
}

TEST_F(PiecesReducerTest, AnswersSeekSoundOrStayQuiet)
{
    // A refused range cut leaves the range cleared and sounds once; the quiet refusals say nothing.
    fakes.answer = ChangeOutcome::refused(ChangeRefusal::nothingThere);
    {
        auto store = makeStore();
        store->send(prView(PR::CutSelectedRangeTapped{}), [](PR::State& s) {
            s.selectedRange.reset();
            prRemapped(s);
        });
        store->receive(prAnswered(fakes.answer));
        // These answers are sent by hand with no edit in flight; none of them may change the state
        // or bring an action back.
        store->send(prAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)));
        store->send(prAnswered(ChangeOutcome::refused(ChangeRefusal::told)));
        store->send(prAnswered(ChangeOutcome::done()));
        // Without a range nothing goes out.
        store->send(prView(PR::CutSelectedRangeTapped{}));
    }
    EXPECT_EQ(fakes.refusals, 1);
    // Only the first tap produced a change; by the second the range was already cleared.
    EXPECT_EQ(fakes.changes.size(), 1u);
    EXPECT_TRUE(fakes.seeks.empty());

    // A done leave-out unpicks, then seeks; a refused one keeps the pick.
    {
        auto store = makeStore();
        // The second value of a done answer is the time to seek to. The refused answer below has
        // no receive after it, because the pick stays.
        store->send(PR::Internal{PR::LeftOut{ChangeOutcome::done(std::nullopt, 6.5)}});
        store->receive(prPicked(std::nullopt));
        store->send(PR::Internal{PR::LeftOut{ChangeOutcome::refused(ChangeRefusal::noCut)}});
    }
    EXPECT_EQ(fakes.seeks, std::vector<double>{6.5});
}

TEST_F(PiecesReducerTest, ATrimReadsThePlayheadWhenItsTaskRuns)
{
    auto store = makeStore();
    // The playhead is set after the store is made and moved again between the two trims, so a time
    // read once and kept would fail the second comparison.
    fakes.playhead = 1.25;
    store->send(prView(PR::TrimStartTapped{}));
    store->receive(prAnswered(ChangeOutcome::done()));
    fakes.playhead = 7.5;
    store->send(prView(PR::TrimEndTapped{}));
    store->receive(prAnswered(ChangeOutcome::done()));
    EXPECT_EQ(fakes.changes, (std::vector<Sent>{single({RecordingChange::TrimStart{1.25}}),
                                                single({RecordingChange::TrimEnd{7.5}})}));
}

TEST_F(PiecesReducerTest, LaidAndPicturedRemapAndTellTheEnds)
{
    // Starts without a frame, so the expected state below must be given its frame before it can be
    // remapped.
    auto store = makeStore(PR::State::make(prPiecesRecording));
    const TrackFrame frame = piecesFrame(piecesReel({{0, 4}, {5, 10}}));
    PiecesPart part = PiecesPart::empty();
    part.isCut = true;
    store->send(PR::Internal{PR::Laid{part, frame}}, [&](PR::State& s) {
        s.part = part;
        s.frame = frame;
        prRemapped(s);
    });
    // The parent passes the cut flag and the frame down in a follow-up action, which touches only
    // the child's state; the track needs no remapping here.
    store->receive(PieceEndsReducer::Action{PieceEndsReducer::Internal{PieceEndsReducer::Laid{true, frame}}},
                   [&](PR::State& s) {
                       s.ends.isCut = true;
                       s.ends.frame = frame;
                   });
    store->send(PR::Internal{PR::Pictured{{}, {2, 4.5}}}, [](PR::State& s) {
        s.clicks = {2, 4.5};
        prRemapped(s);
    });
    // The same click times serve twice: as dots in the parent's track and as snap points for the
    // child's grips.
    store->receive(PieceEndsReducer::Action{PieceEndsReducer::Internal{PieceEndsReducer::SnapClicksUpdated{{2, 4.5}}}},
                   [](PR::State& s) { s.ends.snapClicks = {2, 4.5}; });
}
