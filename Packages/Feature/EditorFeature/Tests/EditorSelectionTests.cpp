/*
 * Checks small value types of the editor with tables of cases: a selection and a key become a
 * recording change, a time and a list of angles become the index of the angle to show, and a slide
 * step becomes seconds. No store or fake takes part: a test builds values, calls one function and
 * compares by equality. Two fixed ids serve throughout, so that a mix-up of one part with another
 * shows.
 */
#include <EditorFeature/Domain/Model/AngleShowing.h>
#include <EditorFeature/Domain/Model/EditorSelection.h>
#include <EditorFeature/Domain/Model/SelectionKeys.h>

#include <gtest/gtest.h>

using namespace EditorFeature;
using FoundationKit::Uuid;
using Change = RecordingChange;

namespace {

const Uuid one = *Uuid::parse("00000000-0000-0000-0000-000000000001");
const Uuid secondID = *Uuid::parse("00000000-0000-0000-0000-000000000002");

} // namespace

// Three kinds of selection take the split for themselves: a clip, a sound and an angle. The rest,
// and no selection, split the recording. For a sound the change carries the kind but not the
// picked id, so the microphone with either id gives the same change.
TEST(SelectionKeys, CutSplitsThePickOrTheRecordingAtThePlayhead)
{
    struct Case {
        std::optional<EditorSelection> selection;
        Change change;
    };
    const Case cases[] = {
        {std::nullopt, {Change::Split{4.5}}},
        {EditorSelection::zoom(ZoomStretchID::clicks(2)), {Change::Split{4.5}}},
        {EditorSelection::zoom(ZoomStretchID::placed(one)), {Change::Split{4.5}}},
        {EditorSelection::piece(1), {Change::Split{4.5}}},
        {EditorSelection::cut(one), {Change::Split{4.5}}},
        {EditorSelection::transition(one), {Change::Split{4.5}}},
        {EditorSelection::clip(one), {Change::Clip{one, {ClipChange::Split{4.5}}}}},
        {EditorSelection::sound(OwnSoundKind::microphone, one),
         {Change::OwnSound{OwnSoundKind::microphone, {OwnSoundChange::Split{4.5}}}}},
        {EditorSelection::sound(OwnSoundKind::microphone, secondID),
         {Change::OwnSound{OwnSoundKind::microphone, {OwnSoundChange::Split{4.5}}}}},
        {EditorSelection::sound(OwnSoundKind::system, one),
         {Change::OwnSound{OwnSoundKind::system, {OwnSoundChange::Split{4.5}}}}},
        {EditorSelection::angle(secondID), {Change::SplitAnglePiece{secondID, 4.5}}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(SelectionKeys::cut(cases[i].selection, 4.5), cases[i].change) << i;
}

// A deletion pairs the change with whether the selection goes too. In this table it stays in one
// case, the zoom made from clicks, while the placed zoom clears it. A cut is taken away by a Join
// carrying its id.
TEST(SelectionKeys, DeleteRemovesThePick)
{
    struct Case {
        EditorSelection selection;
        Change change;
        bool clears;
    };
    const Case cases[] = {
        {EditorSelection::zoom(ZoomStretchID::clicks(2)), {Change::RemoveZoom{ZoomStretchID::clicks(2)}}, false},
        {EditorSelection::zoom(ZoomStretchID::placed(one)), {Change::RemoveZoom{ZoomStretchID::placed(one)}}, true},
        {EditorSelection::clip(one), {Change::Clip{one, {ClipChange::Remove{}}}}, true},
        {EditorSelection::sound(OwnSoundKind::microphone, secondID),
         {Change::OwnSound{OwnSoundKind::microphone, {OwnSoundChange::RemovePart{secondID}}}}, true},
        {EditorSelection::piece(3), {Change::RemovePiece{3}}, true},
        {EditorSelection::cut(one), {Change::Join{one}}, true},
        {EditorSelection::transition(secondID), {Change::RemoveTransition{secondID}}, true},
        {EditorSelection::angle(one), {Change::RemoveAnglePiece{one}}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SelectionKeys::Deletion deletion = SelectionKeys::remove(cases[i].selection);
        EXPECT_EQ(deletion.change, cases[i].change) << i;
        EXPECT_EQ(deletion.clearsSelection, cases[i].clears) << i;
    }
}

// The same id under another case must not be equal, or a cut and a transition sharing an id could
// be taken for each other.
TEST(EditorSelection, ComparesCaseAndPayload)
{
    EXPECT_EQ(EditorSelection::cut(one), EditorSelection::cut(one));
    EXPECT_NE(EditorSelection::cut(one), EditorSelection::transition(one));
    EXPECT_NE(EditorSelection::sound(OwnSoundKind::system, one), EditorSelection::sound(OwnSoundKind::microphone, one));
    EXPECT_NE(EditorSelection::zoom(ZoomStretchID::clicks(1)), EditorSelection::zoom(ZoomStretchID::clicks(2)));
}

TEST(AngleShowing, LaterShownAngleWins)
{
    // The first list holds the placed pieces, the second the spans with footage, and a time has to
    // lie in both. At 5 both angles qualify, so the later index, 1, is the answer.
    const AngleShowing earlier{{{2, 6}}, {{0, 10}}, false};
    const AngleShowing later{{{4, 8}}, {{0, 10}}, false};
    AngleShowing hiddenLater = later;
    hiddenLater.isHidden = true;
    // Placed from 4 to 8, with footage only up to 5.
    const AngleShowing unfilmed{{{4, 8}}, {{1, 5}}, false};
    // At 4.2 the second piece (3 to 5) and the second span (4 to 4.5) both hold the time. At 0.7
    // the first piece does, but its footage stops at 0.5, so nothing shows.
    const AngleShowing several{{{0, 1}, {3, 5}}, {{0, 0.5}, {4, 4.5}}, false};

    struct Case {
        double at;
        std::vector<AngleShowing> among;
        std::optional<std::size_t> shown;
    };
    const Case cases[] = {
        {5, {earlier, later}, 1},
        {5, {earlier, hiddenLater}, 0},
        {9, {earlier, later}, std::nullopt},
        {1, {earlier, later}, std::nullopt},
        {6, {earlier}, std::nullopt},   // a piece's end is outside it
        {7, {earlier, later}, 1},
        {5, {unfilmed}, 0},              // a span's end is inside it
        {6, {earlier, unfilmed}, std::nullopt},
        {5.5, {earlier, unfilmed}, 0},   // placed but without footage: passed over
        {4.2, {several}, 0},
        {0.7, {several}, std::nullopt},
        {5, {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AngleShowing::shown(c.at, c.among), c.shown) << c.at;
}

// The ids and the third number of a span are dropped on the way; the limits of pieces and spans
// and the hidden flag come over unchanged.
TEST(AngleShowing, FromAnAngleLane)
{
    AngleLane lane;
    lane.file = "angle.mov";
    lane.spans = {{1, 9, 0}, {12, 15, 8}};
    lane.pieces = {{one, 2, 4}, {secondID, 13, 14}};
    lane.isHidden = true;
    const AngleShowing expected{{{2, 4}, {13, 14}}, {{1, 9}, {12, 15}}, true};
    EXPECT_EQ(showing(lane), expected);
}

TEST(AngleSlide, StepsAtTheFrameRate)
{
    struct Case {
        AngleSlide slide;
        double at30;
        double at0;
    };
    const Case cases[] = {
        {AngleSlide::secondBack, -1, -1}, {AngleSlide::tenthBack, -0.1, -0.1}, {AngleSlide::frameBack, -1.0 / 30, -1},
        {AngleSlide::frameOn, 1.0 / 30, 1}, {AngleSlide::tenthOn, 0.1, 0.1},   {AngleSlide::secondOn, 1, 1},
    };
    // Asserted rather than expected, because the loop reads both lists by the same index. A step
    // added to the enum needs a row here.
    ASSERT_EQ(RodeDid::CaseList<AngleSlide>::values.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(RodeDid::CaseList<AngleSlide>::values[i], cases[i].slide);
        EXPECT_DOUBLE_EQ(seconds(cases[i].slide, 30), cases[i].at30) << i;
        EXPECT_DOUBLE_EQ(seconds(cases[i].slide, 0), cases[i].at0) << i;
    }
    // Half a frame a second would make a frame two seconds long, yet the step stays at one second,
    // as it does at a rate of zero.
    EXPECT_DOUBLE_EQ(seconds(AngleSlide::frameOn, 0.5), 1);
}

// Each inequality changes one field alone, so a field left out of the comparison fails its own
// line.
TEST(OpenedCut, ComparesEveryField)
{
    const OpenedCut opened{one, 120, 40};
    EXPECT_EQ(opened, (OpenedCut{one, 120, 40}));
    EXPECT_NE(opened, (OpenedCut{secondID, 120, 40}));
    EXPECT_NE(opened, (OpenedCut{one, 121, 40}));
    EXPECT_NE(opened, (OpenedCut{one, 120, 41}));
}
