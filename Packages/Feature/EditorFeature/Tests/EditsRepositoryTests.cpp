/*
 * Checks how the edits repository applies changes: what it refuses, which changes join into one
 * undo step, how undo and redo walk the history, and which looks are remembered. The fixture gives
 * it a real keeper over a temporary library, a log of looks and the toy computation, so the
 * results here are those of the repository's bookkeeping and not of real editing. Time moves only
 * through clock->advance, which makes the joining window exact. A typical test adds a take,
 * applies changes to it, then compares the histories with the take the keeper now holds.
 */
#include "EditsRepositoryFixture.h"

#include <QSignalSpy>

using namespace EditorFeature;
using namespace EditsFixture;
using C = RecordingChange;

namespace {

// The toy computation turns this into the zoom's scale, so the level can be read back from the
// take's zooming().
RecordingChange zoomLevel(double level)
{
    return C{C::ZoomStyle{ZoomStyleChange{ZoomStyleChange::Level{level}}}};
}
// The toy computation writes this into the cursor style's size and leaves the zoom and backdrop
// alone, which makes it a change of another kind.
RecordingChange cursorSize(double size)
{
    return C{C::Cursor{CursorChange{CursorChange::Size{size}}}};
}
RecordingChange margin(double value)
{
    return C{C::Backdrop{BackdropChange{BackdropChange::Margin{value}}}};
}
// A negative time is the way to get a refusal out of the toy computation; any other time goes to
// the take's own split.
RecordingChange split(double at)
{
    return C{C::Split{at}};
}
// The same number gives an equal id, so two calls with 1 mean one gesture and a call with 7 means
// another.
EditStep gesture(std::uint8_t n)
{
    Uuid id;
    id.bytes[0] = n;
    return EditStep{id};
}
// A step without a gesture: whether it joins the open one depends on the kind of change, the
// recording and the time passed.
const EditStep single = EditStep::single();

} // namespace

class EditApplying : public EditsTest {};

TEST_F(EditApplying, ARecordingTheKeeperDoesNotHoldIsRefusedAndTouchesNoHistory)
{
    const Take take = add("held");
    // Gives the held take one step and one remembered look, so the refused change below can be
    // seen to add to neither.
    edits->apply(zoomLevel(2), take.id, single);
    const Uuid stranger = Uuid::random();
    EXPECT_EQ(edits->apply(zoomLevel(3), stranger, single), ChangeOutcome::refused(ChangeRefusal::nothingThere));
    EXPECT_TRUE(edits->before(stranger).empty());
    EXPECT_TRUE(edits->after(stranger).empty());
    EXPECT_EQ(edits->before(take.id).size(), 1u);
    EXPECT_EQ(looks->lines, (std::vector<std::string>{"zoom"}));
}

TEST_F(EditApplying, ARefusalOfTheComputationIsAnsweredAndChangesNothing)
{
    const Take take = add("take");
    EXPECT_EQ(edits->apply(split(-1), take.id, single), ChangeOutcome::refused(ChangeRefusal::nothingThere));
    EXPECT_EQ(current(take.id), take);
    EXPECT_TRUE(edits->before(take.id).empty());
    EXPECT_FALSE(edits->openStep());
}

// Leaving out the only piece is refused with its reason said; once cut in two, a piece goes.
TEST_F(EditApplying, TheOnlyPieceIsKeptSayingWhy)
{
    const Take take = add("take", 10);
    auto notices = std::make_shared<std::vector<EditNotice>>();
    auto reader = readInto(edits->notices(), notices);
    // The toy computation has no case for removing a piece and would answer with the take
    // unchanged, so this refusal comes from the repository itself.
    EXPECT_EQ(edits->apply(C{C::RemovePiece{0}}, take.id, single), ChangeOutcome::refused(ChangeRefusal::told));
    // The reader runs on the GUI thread's queue, so the notice reaches the list only once that
    // queue is drained.
    settle();
    EXPECT_EQ(*notices, std::vector<EditNotice>{EditNotice{EditNotice::OnlyPieceKept{}}});
    EXPECT_EQ(current(take.id), take);
    EXPECT_TRUE(edits->before(take.id).empty());

    // A cut at 4 of 10 seconds makes two pieces, so the same change is now let through and the
    // count of notices stays at one.
    edits->apply(split(4), take.id, single);
    EXPECT_TRUE(std::holds_alternative<ChangeOutcome::Done>(edits->apply(C{C::RemovePiece{0}}, take.id, single).value));
    settle();
    EXPECT_EQ(notices->size(), 1u);
    stop(reader);
}

TEST_F(EditApplying, AnEqualTakeIsDoneWithWhatWasPlacedButRecordsNothing)
{
    const Take take = add("take");
    // A split that is undone leaves one step to redo. The equal take below must not clear it, as a
    // real change would.
    ASSERT_EQ(edits->apply(split(10), take.id, single), ChangeOutcome::done());
    ASSERT_TRUE(edits->undo(take.id));
    looks->lines.clear();
    // Counts the keeper's signals from here on; zero at the end means that an unchanged take did
    // not touch its list.
    QSignalSpy listChanges(keeper.get(), &TakeKeeperKit::TakeKeeper::takesChanged);
    // The toy computation answers a transition change with the take as it was.
    const auto outcome = edits->apply(C{C::RemoveTransition{Uuid{}}}, take.id, single);
    EXPECT_EQ(outcome, ChangeOutcome::done(Placed{Placed::Zoom{Uuid{}}}, 1.5));
    EXPECT_TRUE(edits->before(take.id).empty());
    EXPECT_EQ(edits->after(take.id).size(), 1u) << "redo is kept";
    EXPECT_TRUE(looks->lines.empty());
    EXPECT_EQ(listChanges.count(), 0);
    EXPECT_TRUE(edits->redo(take.id));
}

TEST_F(EditApplying, AStepIsTheTakeBeforeAndTheKeeperGetsTheNewOne)
{
    const Take take = add("take");
    EXPECT_EQ(edits->apply(split(10), take.id, single), ChangeOutcome::done());
    ASSERT_EQ(edits->before(take.id).size(), 1u);
    // The history keeps whole takes as they were before the change, so undo puts one back and has
    // no change to reverse.
    EXPECT_EQ(edits->before(take.id).front(), take);
    EXPECT_EQ(current(take.id).cuts->size(), 1u);
}

TEST_F(EditApplying, GesturelessChangesOfOneKindJoinWhileEachComesWithinTheWindow)
{
    const Take take = add("take");
    // The changes come at 0, 0.3 and 0.6 s and the clock then stands at 0.9 s. Half a second more
    // makes 1.4 s, which is 0.8 s after the last change.
    for (double level : {1.2, 1.4, 1.6}) {
        edits->apply(zoomLevel(level), take.id, single);
        clock->advance(0.3);
    }
    EXPECT_EQ(edits->before(take.id).size(), 1u) << "three changes 0.3 s apart are one step";
    clock->advance(0.5);
    EXPECT_FALSE(edits->openStep()) << "0.8 s after the last change the step has closed";
    edits->apply(zoomLevel(1.8), take.id, single);
    EXPECT_EQ(edits->before(take.id).size(), 2u);
    // The first undo takes back 1.8 alone and lands on 1.6; the second passes over the three
    // joined changes to the untouched take.
    ASSERT_TRUE(edits->undo(take.id));
    EXPECT_EQ(current(take.id).zooming().scale, 1.6);
    ASSERT_TRUE(edits->undo(take.id));
    EXPECT_EQ(current(take.id), take);
}

TEST_F(EditApplying, OneGestureIsOneStepWhateverKindsItChangesAndNeverExpires)
{
    const Take take = add("take");
    edits->apply(zoomLevel(2), take.id, gesture(1));
    // Far longer than a step without a gesture stays open, so it is the shared gesture that keeps
    // this one open.
    clock->advance(5);
    edits->apply(cursorSize(3), take.id, gesture(1));
    edits->apply(margin(0.2), take.id, gesture(1));
    EXPECT_EQ(edits->before(take.id).size(), 1u);
    ASSERT_TRUE(edits->openStep());
    EXPECT_EQ(edits->openStep()->gesture, gesture(1).gesture);
    ASSERT_TRUE(edits->undo(take.id));
    EXPECT_EQ(current(take.id), take);
}

TEST_F(EditApplying, WhatDoesNotJoinMakesANewStep)
{
    struct Case {
        const char* what;
        RecordingChange second;
        EditStep secondStep;
        bool otherRecording;
    };
    const std::vector<Case> cases = {
        {"another kind within the window", cursorSize(2), single, false},
        {"the same kind on another recording", zoomLevel(3), single, true},
        {"a gesture after a gesture-less step", zoomLevel(3), gesture(7), false},
        {"an alone change", split(12), single, false},
    };
    for (const Case& c : cases) {
        // A new keeper, clock and repository for each row, so steps and time of one row do not
        // carry into the next.
        SetUp();
        const Take take = add("take");
        const Take other = add("other");
        edits->apply(zoomLevel(2), take.id, single);
        // Short enough to join, so what keeps the second change apart is the difference named in
        // the row.
        clock->advance(0.2);
        const Uuid target = c.otherRecording ? other.id : take.id;
        edits->apply(c.second, target, c.secondStep);
        // The histories are added up because the second change may be on the other recording: two
        // steps in one history, or one in each. A joined change would give 1.
        EXPECT_EQ(edits->before(take.id).size() + edits->before(other.id).size(), 2u) << c.what;
    }
}

TEST_F(EditApplying, AGesturelessChangeDoesNotJoinAGesturesStep)
{
    const Take take = add("take");
    edits->apply(zoomLevel(2), take.id, gesture(1));
    edits->apply(zoomLevel(3), take.id, single);
    EXPECT_EQ(edits->before(take.id).size(), 2u);
}

TEST_F(EditApplying, AnAloneChangeClosesTheOpenStep)
{
    const Take take = add("take");
    edits->apply(zoomLevel(2), take.id, single);
    edits->apply(split(10), take.id, single);
    EXPECT_FALSE(edits->openStep()) << "an alone change leaves no step open";
    edits->apply(zoomLevel(3), take.id, single);
    // No time passes between the two zoom changes, yet they do not join, because the split between
    // them closed the first one's step.
    EXPECT_EQ(edits->before(take.id).size(), 3u);
}

TEST_F(EditApplying, AnExpiryCancelledByALaterHoldNeverClearsTheNewerStep)
{
    const Take take = add("take");
    edits->apply(zoomLevel(2), take.id, single);
    clock->advance(0.5);
    edits->apply(cursorSize(2), take.id, single); // a new step; its window ends at 1.2 s
    const auto opened = edits->openStep();
    clock->advance(0.3); // past the first step's window
    EXPECT_EQ(edits->openStep(), opened);
    // From 0.8 s to 1.3 s, past the end of the newer step's window at 1.2 s.
    clock->advance(0.5);
    EXPECT_FALSE(edits->openStep());
    EXPECT_EQ(edits->expiryNumber(), 2);
}

TEST_F(EditApplying, TwoHundredStepsAreKeptAndTheOldestDropped)
{
    const Take take = add("take");
    for (int i = 1; i <= 201; ++i) {
        edits->apply(C{C::TrimStart{i * 0.01}}, take.id, single);
        // A second between changes closes every step, so 201 changes make 201 steps and none of
        // them join.
        clock->advance(1);
    }
    ASSERT_EQ(edits->before(take.id).size(), 200u);
    // The steps hold the takes before each change: the untouched one, then 0.01, 0.02 and so on to
    // 2.00. With 200 kept, the untouched one falls out and 0.01 is as far back as undo can go.
    EXPECT_EQ(edits->before(take.id).front().trimStart, 0.01) << "the first take is gone";
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(edits->undo(take.id)) << i;
    EXPECT_FALSE(edits->undo(take.id));
    EXPECT_EQ(current(take.id).trimStart, 0.01);
    EXPECT_EQ(edits->after(take.id).size(), 200u);
}

TEST_F(EditApplying, ANewStepAfterUndoEndsRedo)
{
    const Take take = add("take");
    edits->apply(split(10), take.id, single);
    ASSERT_TRUE(edits->undo(take.id));
    // The step waiting for redo holds a take with the cut at 10, which does not follow from the
    // new cut at 20, so it has to go.
    edits->apply(split(20), take.id, single);
    EXPECT_FALSE(edits->redo(take.id));
    EXPECT_TRUE(edits->after(take.id).empty());
}

TEST_F(EditApplying, UndoThenRedoGiveBackTheTakesWithTheNameItHasNow)
{
    const Take take = add("take");
    edits->apply(split(10), take.id, single);
    const Take changed = current(take.id);
    edits->rename(take.id, "renamed");
    ASSERT_TRUE(edits->undo(take.id));
    // The stored takes still carry the old name. Undo and redo put back the rest of the take but
    // keep the name it has at that moment.
    Take expected = take;
    expected.name = "renamed";
    EXPECT_EQ(current(take.id), expected);
    ASSERT_TRUE(edits->redo(take.id));
    expected = changed;
    expected.name = "renamed";
    EXPECT_EQ(current(take.id), expected);
    EXPECT_FALSE(edits->redo(take.id));
}

TEST_F(EditApplying, UndoWaitsForAPutInButNotForAngleWork)
{
    const Take take = add("take");
    edits->apply(split(10), take.id, single);
    edits->apply(split(20), take.id, single);
    edits->setBusy(EditWork{PutInWork{take.id, std::nullopt, "guest", true, 0}, std::nullopt});
    EXPECT_FALSE(edits->undo(take.id));
    EXPECT_FALSE(edits->redo(take.id));
    EXPECT_EQ(edits->before(take.id).size(), 2u);
    // Replaces the put-in by angle work on the same recording. The two steps are still there, so
    // undo and then redo succeed.
    edits->setBusy(EditWork{std::nullopt, AngleWork{take.id, "angle", false, 0}});
    EXPECT_TRUE(edits->undo(take.id));
    EXPECT_TRUE(edits->redo(take.id));
}

TEST_F(EditApplying, UndoAndRedoOfAnUnknownRecordingOrEmptyHistoryAnswerFalse)
{
    const Take take = add("take");
    EXPECT_FALSE(edits->undo(take.id));
    EXPECT_FALSE(edits->redo(take.id));
    EXPECT_FALSE(edits->undo(Uuid::random()));
}

TEST_F(EditApplying, RenamingTrimsBlanksAndIgnoresBlankOrSameNames)
{
    const Take take = add("take");
    QSignalSpy listChanges(keeper.get(), &TakeKeeperKit::TakeKeeper::takesChanged);
    edits->rename(take.id, " \t ");
    edits->rename(take.id, "take");
    // Equal to the present name once the blanks are trimmed, so trimming has to come before the
    // comparison.
    edits->rename(take.id, "  take\t");
    EXPECT_EQ(listChanges.count(), 0);
    edits->rename(take.id, "  Demo\t ");
    EXPECT_EQ(current(take.id).name, "Demo");
    EXPECT_EQ(listChanges.count(), 1);
    EXPECT_TRUE(edits->before(take.id).empty()) << "a rename is no undo step";
    // An id the keeper does not hold; the call only has to return.
    edits->rename(Uuid::random(), "nobody");
}

TEST_F(EditApplying, EachKindRemembersItsOwnLook)
{
    struct Case {
        const char* what;
        RecordingChange change;
        std::vector<std::string> lines;
    };
    // The preset row matters most: the toy computation changes both the backdrop and the cursor
    // size for it, yet the backdrop alone may be remembered.
    const std::vector<Case> cases = {
        {"cursor", cursorSize(2.5), {"cursor"}},
        {"zoom", zoomLevel(2.5), {"zoom"}},
        {"backdrop", margin(0.1), {"backdrop"}},
        {"a look preset remembers the backdrop only", C{C::ApplyLookPreset{LookPreset::cleanDemo}}, {"backdrop"}},
        {"camera, the default look without one", C{C::Camera{CameraChange{CameraChange::Size{0.3}}}}, {"webcam"}},
        {"sound remembers nothing", C{C::OwnSound{OwnSoundKind::system, OwnSoundChange{OwnSoundChange::Volume{0.5}}}},
         {}},
        {"a split remembers nothing", split(10), {}},
    };
    for (const Case& c : cases) {
        SetUp();
        const Take take = add("take");
        edits->apply(c.change, take.id, single);
        // Makes sure the change was recorded, so an empty log means that this kind remembers
        // nothing and not that nothing changed.
        ASSERT_EQ(edits->before(take.id).size(), 1u) << c.what;
        EXPECT_EQ(looks->lines, c.lines) << c.what;
        // The toy's camera change does not give the take a webcam look, so the look handed over is
        // the default one.
        if (!looks->webcams.empty()) EXPECT_EQ(looks->webcams.front(), RodeDid::WebcamLook{}) << c.what;
    }
}

TEST_F(EditApplying, TheRememberedLooksAreTheNewTakes)
{
    const Take take = add("take");
    edits->apply(zoomLevel(2.5), take.id, single);
    edits->apply(margin(0.1), take.id, single);
    edits->apply(cursorSize(2.5), take.id, single);
    // Read after all three changes. The looks remembered earlier still match, since each change
    // touches its own part of the take, and a list of one shows that none was written twice.
    const Take now = current(take.id);
    EXPECT_EQ(looks->zooms, std::vector<RodeDid::ZoomStyle>{now.zooming()});
    EXPECT_EQ(looks->backdrops, std::vector<RodeDid::Backdrop>{now.framing()});
    EXPECT_EQ(looks->cursors, std::vector<RodeDid::CursorStyle>{now.style});
}
