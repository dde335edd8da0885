/*
 * Pins the text names, the per-kind rules and the equality of the look types. Enum checks walk a
 * table or allCases and mostly print the value concerned, so one failing case can be told from the
 * rest. The equality checks copy a preview or default object, change one field and expect the copy
 * to differ.
 */
#include <EditorFeature/Domain/Model/Looks.h>

#include <gtest/gtest.h>

using namespace EditorFeature;
using FoundationKit::enumFromString;

TEST(Looks, TransitionKindIsMadeOnlyFromItsExactName)
{
    struct Case {
        const char* text;
        std::optional<TransitionKind> kind;
    };
    // Matching is case-sensitive and untrimmed: "Dissolve" and "dissolve " both give nullopt, and
    // so does empty text, instead of falling back to some default kind.
    const Case cases[] = {{"dissolve", TransitionKind::dissolve},
                          {"blurDissolve", TransitionKind::blurDissolve},
                          {"fadeWhite", TransitionKind::fadeWhite},
                          {"Dissolve", std::nullopt},
                          {"", std::nullopt},
                          {"dissolve ", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(enumFromString<TransitionKind>(c.text), c.kind) << c.text;
}

template <class E>
void expectNamesRoundTrip()
{
    // Values come from allCases, so an enumerator absent from that list is not tested here.
    for (E value : RodeDid::allCases<E>) {
        EXPECT_EQ(enumFromString<E>(toString(value)), value) << toString(value);
    }
}

TEST(Looks, EveryCaseNameReadsBack)
{
    expectNamesRoundTrip<CursorShape>();
    expectNamesRoundTrip<CursorTint>();
    expectNamesRoundTrip<ClickEffect>();
    expectNamesRoundTrip<CursorPreset>();
    expectNamesRoundTrip<CursorMotionPreset>();
    expectNamesRoundTrip<BackdropGround>();
    expectNamesRoundTrip<BackdropShape>();
    expectNamesRoundTrip<BackdropPreset>();
    expectNamesRoundTrip<CameraShape>();
    expectNamesRoundTrip<LookPreset>();
    expectNamesRoundTrip<TransitionKind>();
    expectNamesRoundTrip<TransitionCurve>();
    expectNamesRoundTrip<TransitionDirection>();
    // Literal spellings are needed too, because a round trip still passes when a name changes in
    // both directions at once.
    EXPECT_EQ(toString(BackdropPreset::darkGrid), "darkGrid");
    EXPECT_EQ(toString(LookPreset::socialVertical), "socialVertical");
}

TEST(Looks, DirectionAndSoundCrossfadeOverEveryKind)
{
    struct Case {
        TransitionKind kind;
        bool direction;
        bool crossfade;
    };
    const Case cases[] = {{TransitionKind::dissolve, false, true}, {TransitionKind::blurDissolve, false, true},
                          {TransitionKind::fade, false, false},    {TransitionKind::fadeWhite, false, false},
                          {TransitionKind::slide, true, true},     {TransitionKind::wipe, true, true},
                          {TransitionKind::zoom, false, true}};
    // A kind added to allCases without a row here stops the test before the loop.
    ASSERT_EQ(std::size(cases), RodeDid::allCases<TransitionKind>.size());
    for (const Case& c : cases) {
        EXPECT_EQ(hasDirection(c.kind), c.direction) << toString(c.kind);
        EXPECT_EQ(supportsAudioCrossfade(c.kind), c.crossfade) << toString(c.kind);
    }
}

TEST(Looks, BackdropGroundsInOrder)
{
    const auto& grounds = RodeDid::allCases<BackdropGround>;
    // Must be fatal: the loop bounds itself by grounds, so an eleventh ground would read
    // names[10], past the array's end.
    ASSERT_EQ(grounds.size(), 10u);
    const char* names[] = {"dots", "paper", "black", "white", "warm", "amber", "green", "blue", "pink", "image"};
    for (std::size_t i = 0; i < grounds.size(); ++i) EXPECT_EQ(toString(grounds[i]), names[i]);
}

TEST(Looks, CutMarksCompareEveryField)
{
    const CutMark mark = CutMark::preview();
    EXPECT_EQ(mark.start, 8);
    EXPECT_EQ(mark.end, 10);
    // Both calls must yield the same object; mark is a copy, so the edits below leave it
    // untouched.
    EXPECT_EQ(&CutMark::preview(), &CutMark::preview());

    CutMark otherSound = mark;
    otherSound.transition->crossfadesAudio = false;
    EXPECT_NE(otherSound, mark);

    CutMark hard = mark;
    hard.transition.reset();
    EXPECT_NE(hard, mark);
    EXPECT_NE(hard, otherSound);
    // Omitting transition must equal resetting it, so a mark has no transition by default.
    EXPECT_EQ(hard, (CutMark{.id = mark.id, .start = 8, .end = 10}));
}

TEST(Looks, AbsentPicturePathsOnlyEqualAbsent)
{
    CursorLook look = CursorLook::preview();
    EXPECT_EQ(look.size, 1.6);
    EXPECT_FALSE(look.imagePath);
    CursorLook withPicture = look;
    // An empty path still counts as present, hence unequal to an absent one.
    withPicture.imagePath = "";
    EXPECT_NE(withPicture, look);

    BackdropLook backdrop;
    BackdropLook other = backdrop;
    other.imagePath = "/tmp/a.png";
    EXPECT_NE(other, backdrop);
}
