/*
 * Builds drag positions over rows of tracks, runs them through DropViewModelMapper, and compares
 * the whole resulting view model with one written out by hand. Each input carries an aim, a
 * refusal to show, the track frame and a flag for files still to be looked at; the result carries
 * the marks, the chip with its words and place, and three flags. The later tests take the chip's
 * width and sideways limits on their own, then the text form of LettingGo and the equality of
 * AwaitingFiles and ComingViewModel. Apart from the image and the frames built inside each test,
 * nothing is shared, so the tests can run in any order.
 */
#include "CarryingTestSupport.h"

#include <EditorFeature/UI/Carrying/AwaitingFiles.h>
#include <EditorFeature/UI/Carrying/ComingViewModel.h>
#include <EditorFeature/UI/Carrying/DropViewModelMapper.h>
#include <EditorFeature/UI/Carrying/LettingGo.h>

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace EditorFeature;
using namespace carrying_test_support;
using FoundationKit::Point;
using FoundationKit::Rect;
using T = DropTarget;

namespace drop_view_model_tests {

// Ruler 0-24, two angles 24-112, screen 112-160.
std::vector<TrackRow> angleRows()
{
    // The heights matter to the expected marks: both angle rows together fill 24 to 112, which is
    // the 88 high outline starting at y 24 in the cases below. Changing a row here moves those
    // rectangles.
    return {TrackRow::ruler(), TrackRow::angle("b.mov"), TrackRow::angle("a.mov"), TrackRow::screen()};
}

// The lanes come from the frame passed here, so a case that also hands that frame to the mapper
// has an aim and a frame that agree. The case without a frame still has an aim with lanes.
DropAim aimOn(T target, Point point, const TrackFrame& frame)
{
    return DropAim{std::move(target), point, frame.lanes()};
}

DropChipViewModel chipOf(std::string words, bool refuses, Point at)
{
    return DropChipViewModel{std::move(words), refuses, at};
}

} // namespace drop_view_model_tests

using namespace drop_view_model_tests;

TEST(DropViewModel, MarksForEachAim)
{
    const TrackFrame wide = frameOf(600, angleRows());
    // Narrower than the two side margins of 14 together: 20 - 28 would be -8, and the expected
    // outline is 1 wide instead.
    const TrackFrame narrow = frameOf(20, angleRows());
    const TrackFrame noAngles = frameOf(600, {TrackRow::ruler(), TrackRow::screen()});
    // The last argument is the height the sound line must span: its expected rectangle runs from 0
    // to 200, although the rows themselves end at 160.
    const TrackFrame tall = frameOf(600, angleRows(), {}, 100, 200);
    // Most chips below stand at {300, 42}, which is this point raised by 18.
    const Point at{300, 60};

    struct Case {
        const char* name;
        // In order: the aim, the refusal to show when there is no aim, the frame, and whether
        // files wait to be looked at.
        DropViewModelInput input;
        DropViewModel expected;
    };
    // Worked numbers for the marks: on 600 points the outline is 600 - 2 * 14 = 572 wide. The
    // sound line is 1.4 wide and centred on x 100.7, so it starts 0.7 to the left. The chip goes
    // to y - 18 but not above 13: a point at y 100 gives 82, one at y 10 would give -8 and gets
    // 13. On the 20 point frame the chip's x is its own half width, (18 * 6.4 + 26) / 2 + 4 =
    // 74.6, far outside the frame, because the left limit wins.
    const Case cases[] = {
        {"nothing at all", {}, {}},
        {"two new video tracks",
         {aimOn(T::angles(2), at, wide), std::nullopt, wide, false},
         {Rect(14, 24, 572, 88), std::nullopt, chipOf("Add 2 video tracks", false, {300, 42}), true, true, false}},
        {"on tracks 20 points wide the outline keeps 1 point",
         {aimOn(T::angles(2), {10, 60}, narrow), std::nullopt, narrow, false},
         {Rect(14, 24, 1, 88), std::nullopt,
          chipOf("Add 2 video tracks", false, {DropViewModelMapper::chipHalfWidth("Add 2 video tracks", false), 42}),
          true, true, false}},
        {"an angle without video-track lanes",
         {aimOn(T::angle(2, std::nullopt), {300, 60}, noAngles), std::nullopt, noAngles, false},
         {std::nullopt, std::nullopt, chipOf("As video track 2 · lined up by sound or drop point", false, {300, 42}),
          true, true, false}},
        {"a sound at x 100.7, the time under it on the drawn scale",
         {aimOn(T::sound(100.7), {100.7, 150}, tall), std::nullopt, tall, false},
         {std::nullopt, Rect(100.7 - 0.7, 0, 1.4, 200), chipOf("As a sound · from 00:15", false, {100.7, 132}), false,
          true, false}},
        {"no frame: flags only",
         {aimOn(T::angles(2), at, wide), std::nullopt, std::nullopt, false},
         {std::nullopt, std::nullopt, std::nullopt, true, true, false}},
        {"high up the chip keeps 13 from the top",
         {aimOn(T::between(0, 2), {300, 10}, wide), std::nullopt, wide, false},
         {std::nullopt, std::nullopt, chipOf("Put in at the start", false, {300, 13}), false, true, false}},
        {"lower down it stands 18 above the point",
         {aimOn(T::between(1, 2), {300, 100}, wide), std::nullopt, wide, false},
         {std::nullopt, std::nullopt, chipOf("Put in at the end", false, {300, 82}), false, true, false}},
        {"off the tracks",
         {aimOn(T::off(), {-4, 60}, wide), std::nullopt, wide, false},
         {std::nullopt, std::nullopt, std::nullopt, false, false, false}},
        {"still to be looked at",
         {aimOn(T::toBeSeen(), at, wide), std::nullopt, wide, false},
         {std::nullopt, std::nullopt, chipOf("Looking at what it is…", false, {300, 42}), false, true, false}},
        {"a refusal aimed at",
         {aimOn(T::refused(DropRefusal::ownAngle()), at, wide), std::nullopt, wide, false},
         {std::nullopt, std::nullopt, chipOf("Not a video track of itself", true, {300, 42}), false, false, false}},
        {"a refusal shown alone",
         {std::nullopt, aimOn(T::refused(DropRefusal::anglesFull()), at, wide), wide, false},
         {std::nullopt, std::nullopt, chipOf("Six video tracks already · the most", true, {300, 42}), false, false,
          false}},
        {"the aim is told before a shown refusal",
         {aimOn(T::angles(2), at, wide), aimOn(T::refused(DropRefusal::anglesFull()), {40, 40}, wide), wide, false},
         {Rect(14, 24, 572, 88), std::nullopt, chipOf("Add 2 video tracks", false, {300, 42}), true, true, false}},
        {"files to look at, nothing aimed", {std::nullopt, std::nullopt, std::nullopt, true}, {.wantsFilesLookedAt = true}},
        {"files to look at while refused",
         {aimOn(T::refused(DropRefusal::unreadable()), at, wide), std::nullopt, wide, true},
         {std::nullopt, std::nullopt, chipOf("Vantrel cannot read this file", true, {300, 42}), false, false, true}},
    };
    const DropViewModelMapper mapper;
    for (const Case& c : cases) {
        // The cases run in one loop, so the name is what tells a failing one from the others.
        SCOPED_TRACE(c.name);
        const DropViewModel view = mapper.map(c.input);
        EXPECT_EQ(view, c.expected);
    }
}

TEST(DropViewModel, TheChipsHalfWidthCountsCharactersNotBytes)
{
    // Ten characters, eleven bytes: the middle dot is one character.
    EXPECT_EQ(DropViewModelMapper::chipHalfWidth("Wait · now", true), 56);
    // The same ten characters need 7 less when the chip does not refuse: (64 + 26) / 2 + 4 = 49
    // against (64 + 40) / 2 + 4 = 56.
    EXPECT_EQ(DropViewModelMapper::chipHalfWidth("Wait · now", false), 49);
    // The ellipsis takes three bytes but counts once, giving 22 characters. The sum is left as
    // arithmetic because EXPECT_EQ compares doubles exactly, and a typed 87.4 might differ in the
    // last bit.
    EXPECT_EQ(DropViewModelMapper::chipHalfWidth("Looking at what it is…", false), (22 * 6.4 + 26) * 0.5 + 4);
}

TEST(DropViewModel, TheChipStaysWithinTheTracks)
{
    // "Wait · another is being put in": 30 characters, refusing, so h = (192 + 40) / 2 + 4 = 120.
    const DropTarget refused = T::refused(DropRefusal::puttingIn());
    struct Case {
        double width;
        double x;
        double expected;
    };
    // The centre is held between h and width - h. At 600 that is 120 to 480, so 20 becomes 120,
    // 300 stays and 590 becomes 480. At 200 and 100 the right limit, 80 or -20, lies left of the
    // left one; the left limit then wins and each answer is 120.
    for (const Case& c : {Case{600, 20, 120}, Case{600, 300, 300}, Case{600, 590, 480}, Case{200, 20, 120},
                          Case{200, 190, 120}, Case{100, 50, 120}}) {
        SCOPED_TRACE(testing::Message() << c.width << " wide at " << c.x);
        const TrackFrame frame = frameOf(c.width, angleRows());
        const DropViewModel view = DropViewModelMapper().map({std::nullopt, aimOn(refused, {c.x, 60}, frame), frame, false});
        // Stops here when there is no chip, as the next line reads through the optional.
        ASSERT_TRUE(view.chip);
        EXPECT_EQ(view.chip->at.x, c.expected);
    }
}

TEST(DropViewModel, HowALetGoWasNoticedReadsFromItsText)
{
    EXPECT_EQ(FoundationKit::enumFromString<LettingGo>("by the mouse"), LettingGo::mouse);
    // The text is the spoken phrase and not the enumerator's name, so the name alone must read as
    // nothing.
    EXPECT_EQ(FoundationKit::enumFromString<LettingGo>("mouse"), std::nullopt);
    // Going through allCases means a new way of letting go is tested as soon as it is listed
    // there; its text must lead back to it alone.
    for (LettingGo way : allCases(FoundationKit::EnumTag<LettingGo>{}))
        EXPECT_EQ(FoundationKit::enumFromString<LettingGo>(toString(way)), way);
}

TEST(DropViewModel, AwaitedFilesAndWhatIsComingCompareAsValues)
{
    EXPECT_NE(AwaitingFiles::letGo(std::nullopt), AwaitingFiles::letGo(Point{10, 20}));
    EXPECT_EQ(AwaitingFiles::letGo(Point{10, 20}), AwaitingFiles::letGo(Point{10, 20}));
    // A let go without a point is still a let go, and must not be taken for files that are merely
    // held over the tracks.
    EXPECT_NE(AwaitingFiles::letGo(std::nullopt), AwaitingFiles::whileOver());

    // Two equal images are still two pictures.
    auto image = std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32_Premultiplied);
    // Copying a QImage shares its pixels, so the two differ in nothing but being separate objects.
    // The inequality below therefore shows that Picture goes by which object it holds and not by
    // what the image looks like.
    auto copy = std::make_shared<const QImage>(*image);
    const FoundationKit::Uuid guest{{0x11}};
    const ComingViewModel coming{guest, "01:05", Picture{image}, std::nullopt};
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(coming, (ComingViewModel{guest, "01:05", Picture{image}, std::nullopt}));
    EXPECT_NE(coming, (ComingViewModel{guest, "01:05", Picture{copy}, std::nullopt}));
    EXPECT_NE(coming, (ComingViewModel{guest, "01:05", std::nullopt, std::nullopt}));
}
