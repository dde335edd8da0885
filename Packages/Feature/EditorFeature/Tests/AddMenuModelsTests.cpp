/*
 * Checks the texts, flags and sizes of the add menu by calling its mappers directly, with no store
 * and no clock. Small builders make the candidates, pictures and receiving state, `mapped` runs
 * the menu's mapper on them, and most checks compare whole view models, so a change in one field
 * fails the comparison. The whole suite runs once per locale named at the end. Updating a single
 * still in place is held to the same result as mapping everything anew.
 */
#include <EditorFeature/UI/AddMenu/AddMenuViewModelMapper.h>
#include <EditorFeature/UI/AddMenu/AngleCandidatePart.h>

#include <StoreKit/TestStore.h>
#include <TestLocales.h>

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;

// Inside a namespace of their own, tests and all: twelve test files share a unit.
namespace add_menu_models_tests {

using FoundationKit::Uuid;
using Facts = Carried::Recording;
using Pictures = std::map<Uuid, Picture>;

// The number becomes the second byte, so ids differ for n from 0 to 255. The cast is needed
// because braces refuse a narrowing int.
Uuid candidateId(int n)
{
    return Uuid{{0xC0, static_cast<unsigned char>(n)}};
}

// A new image at each call, so two calls give pictures that compare as different. Keep the result
// in a variable where both sides of a comparison must match.
Picture still()
{
    return Picture{std::make_shared<const QImage>(QSize(4, 3), QImage::Format_ARGB32_Premultiplied)};
}

// The facts read, in order: is a picture, has sound, is the open recording, and the number of the
// angle it already is. Sound is passed a second time on its own, so a silent candidate needs both
// set to false.
AngleCandidatePart candidate(int n, Facts facts = {false, true, false, std::nullopt}, bool hasSound = true)
{
    return AngleCandidatePart{candidateId(n), "Take " + std::to_string(n), "00:10 · Screen", hasSound, facts};
}

// The popover is shown with its items, not the picker: the last two values are showsAdd and
// isChoosing. The rows are mapped all the same, which is why tests can read the picker from this
// view.
AddMenuViewModel mapped(AddMenuPart part, std::optional<AddMenuInput> input,
                        const std::vector<AngleCandidatePart>& candidates, const Pictures& pictures = {})
{
    return AddMenuViewModelMapper{}.map(AddMenuViewInput{part, input, candidates, pictures, true, false});
}

// Five is the most throughout. `angling` belongs to the receiving recording, while `anglingHere`
// sits beside it, so the two can disagree, as when the angle goes to another recording.
AddMenuInput receiving(int angles, bool puttingIn = false, bool angling = false, bool anglingHere = false)
{
    return AddMenuInput{Receiving{angles, 5, puttingIn, angling}, anglingHere};
}

// Every text runs in the C locale and in German: no number may follow the user's locale.
class AddMenuMapperTest : public TestSupport::LocaleTest {};

TEST_P(AddMenuMapperTest, ACandidatesLineOfFactsIsItsWholeSecondsKindAndMissingSound)
{
    const double infinite = std::numeric_limits<double>::infinity();
    struct Case {
        double duration;
        RecordingSourceKind kind;
        std::optional<RecordingOrigin> origin;
        bool hasSound;
        std::string detail;
    };
    // 83.4 is cut to 83 seconds, one minute and 23. Minutes don't roll over into hours, so 3600
    // gives 60:00, and a length that is infinite, not a number or negative reads 00:00.
    const std::vector<Case> cases{
        {83.4, RecordingSourceKind::window, std::nullopt, false, "01:23 · Window · no sound"},
        // Cut down to whole seconds, never rounded up.
        {59.96, RecordingSourceKind::display, std::nullopt, true, "00:59 · Screen"},
        {infinite, RecordingSourceKind::region, std::nullopt, true, "00:00 · Area"},
        {std::nan(""), RecordingSourceKind::camera, std::nullopt, true, "00:00 · Camera"},
        {-3, RecordingSourceKind::camera, std::nullopt, true, "00:00 · Camera"},
        // Brought in from a file: named by where it came from.
        {3600, RecordingSourceKind::display, RecordingOrigin::video, true, "60:00 · Video"},
        {5, RecordingSourceKind::window, RecordingOrigin::picture, false, "00:05 · Picture · no sound"},
    };
    for (const auto& c : cases) {
        // An open recording that is also angle 4 is an unlikely mix, but the mapper must hand the
        // facts on untouched, and values other than the defaults show that it does.
        const Facts facts{c.origin == RecordingOrigin::picture, c.hasSound, true, 4};
        const AngleCandidate source{candidateId(1), "Side", c.duration, c.kind, c.origin, c.hasSound, facts};
        const AngleCandidatePart part = AngleCandidatePartMapper{}.map(source);
        EXPECT_EQ(part, (AngleCandidatePart{candidateId(1), "Side", c.detail, c.hasSound, facts})) << c.detail;
    }
}

TEST_P(AddMenuMapperTest, TheAngleItemIsDimmedWhenFullOrWhileAnAngleIsAddedHere)
{
    const std::string another = "Another camera's video of the same moment, on a track of its own.";
    const std::string full = "This recording has all the angles it can have.";
    const std::string adding = "An angle is being added.";
    struct Case {
        const char* name;
        int angleCount;
        std::optional<AddMenuInput> input;
        std::string detail;
        bool dimmed;
    };
    // The item counts the angles of the part, and falls back on a most of five when there is no
    // input. Full is checked before adding, so the third case, where both hold, gives the text for
    // full.
    const std::vector<Case> cases{
        {"no input, no angles", 0, std::nullopt, another, false},
        {"no input counts against 5", 5, std::nullopt, full, true},
        {"full even while adding here", 5, receiving(5, false, true, true), full, true},
        {"adding here with room", 2, receiving(2, false, true, true), adding, true},
        {"adding to another recording", 2, receiving(2, false, true, false), another, false},
        {"one short of full", 4, receiving(4), another, false},
    };
    for (const auto& c : cases) {
        const auto view = mapped({c.angleCount}, c.input, {});
        // Stops the test here on a wrong count, since the lines below index into the list.
        ASSERT_EQ(view.items.size(), 4u) << c.name;
        EXPECT_EQ(view.items[0], (AddItemViewModel{AddItemKind::angle, "video", "Angle", c.detail, c.dimmed})) << c.name;
        // The other three items stay undimmed in all these cases, even with the angles full.
        EXPECT_EQ(view.items[1], (AddItemViewModel{AddItemKind::sound, "music.note", "Sound",
                                                   "Music or a voice, starting where the playhead is.", false}));
        EXPECT_EQ(view.items[2], (AddItemViewModel{AddItemKind::zoom, "plus.magnifyingglass", "Zoom",
                                                   "Closes the picture in where the playhead is (Z).", false}));
        EXPECT_EQ(view.items[3],
                  (AddItemViewModel{AddItemKind::media, "film", "Video or picture",
                                    "Goes in between two pieces, at the join nearest the playhead.", false}));
    }
}

// The first rule that holds, in this order: a picture, the open recording, already an angle, then what the
// tracks can take now (full, an angle being added, a put-in).
TEST_P(AddMenuMapperTest, ARowSaysTheFirstReasonItCannotBeAnAngle)
{
    const Facts plain{false, true, false, std::nullopt};
    struct Case {
        const char* name;
        Facts facts;
        bool hasSound;
        std::optional<AddMenuInput> input;
        std::string detail;
        bool warning;
        bool choosable;
    };
    // Several cases break more than one rule at once, which is what pins the order. In "full
    // before busy" the recording has 5 of 5 angles, an angle on its way and a put-in, and the row
    // speaks of being full. The silent case shows that a warning doesn't refuse: it is marked and
    // can still be chosen.
    const std::vector<Case> cases{
        {"choosable", plain, true, std::nullopt, "00:10 · Screen", false, true},
        {"silent yet choosable", {false, false, false, std::nullopt}, false, receiving(0), "00:10 · Screen", true, true},
        {"a picture that is also open", {true, false, true, 3}, false, std::nullopt,
         "A picture cannot be a video track", true, false},
        {"open and an angle", {false, true, true, 3}, true, receiving(5, true, true),
         "Not a video track of itself", true, false},
        {"already an angle", {false, true, false, 3}, true, receiving(5, true, true), "Already video track 3", true,
         false},
        {"full before busy", plain, true, receiving(5, true, true), "Six video tracks already · the most", true, false},
        {"angling before putting in", plain, true, receiving(1, true, true), "Wait · a video track is being added",
         true, false},
        {"putting in", plain, true, receiving(1, true, false), "Wait · another is being put in", true, false},
    };
    for (const auto& c : cases) {
        // The part says no angles while some inputs say five, so a refusal for being full can come
        // from the input alone.
        const auto view = mapped({0}, c.input, {candidate(7, c.facts, c.hasSound)});
        ASSERT_EQ(view.picker.rows.size(), 1u) << c.name;
        EXPECT_EQ(view.picker.rows[0],
                  (AngleCandidateRowViewModel{candidateId(7), "Take 7", std::nullopt, c.detail, c.warning, c.choosable}))
            << c.name;
    }
}

// Full is counted on the receiving angles, whatever the most is.
TEST_P(AddMenuMapperTest, FullRefusesEveryRowNotRefusedForItsOwnReason)
{
    // Seven angles against a most of three: a count beyond the most is full as well, not just one
    // equal to it. The part has a single angle, so the item and the rows come to different answers
    // from the same input.
    const AddMenuInput full{Receiving{7, 3, false, false}, false};
    const auto view = mapped({1}, full, {candidate(1), candidate(2, {true, false, false, std::nullopt})});
    ASSERT_EQ(view.picker.rows.size(), 2u);
    EXPECT_EQ(view.picker.rows[0].detail, "Six video tracks already · the most");
    EXPECT_EQ(view.picker.rows[1].detail, "A picture cannot be a video track");
    EXPECT_FALSE(view.items[0].isDimmed) << "the item counts the recording's own angles";
}

TEST_P(AddMenuMapperTest, TheListShowsFiveRowsAtMostAndARowTakesItsStill)
{
    // Twelve candidates still give twelve rows; the height alone stops at that of five, 208
    // points.
    for (const auto& [count, height] : std::vector<std::pair<int, double>>{{0, 0}, {1, 42}, {5, 208}, {12, 208}}) {
        std::vector<AngleCandidatePart> candidates;
        for (int i = 0; i < count; ++i) candidates.push_back(candidate(i));
        const auto view = mapped({0}, std::nullopt, candidates);
        EXPECT_EQ(view.picker.listHeight, height) << count;
        EXPECT_EQ(view.picker.rows.size(), std::size_t(count));
    }
    const std::vector<AngleCandidatePart> two{candidate(1), candidate(2)};
    const Picture first = still();
    const auto before = mapped({0}, std::nullopt, two, {{candidateId(2), first}});
    EXPECT_EQ(before.picker.rows[0].picture, std::nullopt);
    EXPECT_EQ(before.picker.rows[1].picture, first);
    // A still made again is another image: the row counts as changed.
    const auto after = mapped({0}, std::nullopt, two, {{candidateId(2), still()}});
    // One still changing must leave the other candidate's row equal, or it would count as changed
    // too.
    EXPECT_EQ(after.picker.rows[0], before.picker.rows[0]);
    EXPECT_NE(after.picker.rows[1], before.picker.rows[1]);

    // A still arriving, or going, changes what mapping anew would, and nothing else.
    const Picture again = still();
    // In turn: a still for a row that had none, a still replaced by another, and a still taken
    // away.
    for (const auto& [id, picture] : std::vector<std::pair<Uuid, std::optional<Picture>>>{
             {candidateId(1), again}, {candidateId(2), again}, {candidateId(2), std::nullopt}}) {
        // Built afresh for each case, so that one change can't carry over into the next.
        Pictures pictures{{candidateId(2), first}};
        auto view = mapped({0}, std::nullopt, two, pictures);
        if (picture) pictures[id] = *picture;
        else pictures.erase(id);
        // Works on the view already mapped, without the candidates. Its result must equal a full
        // mapping with the final pictures, so a new use of pictures in `map` has to be followed
        // here.
        AddMenuViewModelMapper{}.repictured(view, id, picture);
        EXPECT_EQ(view, mapped({0}, std::nullopt, two, pictures));
    }
}

TEST_P(AddMenuMapperTest, TheTextsBeforeAndAfterTheFirstLaying)
{
    const auto& empty = AddMenuViewModel::empty();
    // The same object comes back at each call, not an equal copy.
    EXPECT_EQ(&empty, &AddMenuViewModel::empty());
    EXPECT_EQ(empty.addTitle, "Add");
    EXPECT_EQ(empty.addHelp, "Add an angle, a sound, a zoom, or a video or picture to this recording");
    EXPECT_TRUE(empty.items.empty());
    EXPECT_EQ(empty.picker, AnglePickerViewModel::empty());
    const auto& picker = AnglePickerViewModel::empty();
    EXPECT_EQ(picker.title, "Add an angle");
    EXPECT_EQ(picker.intro, "Another video of the same moment, shot from somewhere else. It is lined up with this one "
                            "by what both heard, so both need their sound. Then you choose, along its track, where "
                            "each one shows.");
    EXPECT_EQ(picker.fileTitle, "Choose a video file\u2026");
    EXPECT_EQ(picker.fileHelp, "A video from elsewhere: it is brought in as a recording first, and listed with the others");
    EXPECT_TRUE(picker.rows.empty());
    EXPECT_EQ(picker.listHeight, 0);

    const std::vector<AngleCandidatePart> none;
    const Pictures noPictures;
    const std::optional<AddMenuInput> noInput;
    const AddMenuPart part{0};
    // Mapped with no candidates and the picker open, the picker equals the empty one, so the first
    // laying changes none of its texts.
    const auto laid = AddMenuViewModelMapper{}.map(AddMenuViewInput{part, noInput, none, noPictures, true, true});
    EXPECT_EQ(laid.addTitle, empty.addTitle);
    EXPECT_TRUE(laid.showsAdd);
    EXPECT_TRUE(laid.isChoosing);
    EXPECT_EQ(laid.picker, picker);
}

// Parameterised tests don't run without this line. German writes a decimal comma, so a number
// formatted by the user's locale would give itself away.
INSTANTIATE_TEST_SUITE_P(Locales, AddMenuMapperTest, testing::Values("C", "de_DE.UTF-8"));

} // namespace add_menu_models_tests
