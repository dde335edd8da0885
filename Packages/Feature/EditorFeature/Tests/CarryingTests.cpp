/*
 * Calls the drop rules directly, with no store or window, and compares whole result values. The
 * angle, target and offers rules take a Carried and a Receiving, built by the helpers below; the
 * target rule adds a point and the shared lanes. Their cases sit in tables whose name column is
 * printed on failure. The rules do not refuse in the same order, so a case copied from one table
 * to another can need a different answer. The last test covers the mapper that makes the recording
 * facts from two takes.
 */
#include <EditorFeature/Data/Mapper/CarriedMapper.h>
#include <EditorFeature/Domain/Model/TrackDrop.h>

#include <TestLocales.h>

#include <gtest/gtest.h>

#include <clocale>

using namespace EditorFeature;

namespace {

using K = Carried::FileKind;
using Lane = TrackLanes::Lane;
using R = DropRefusal;
using T = DropTarget;
using Offers = TrackDrop::Offers;

// The defaults describe a recording nothing stands against: a video with sound, not open, not yet
// an angle. The three flags are plain bools in a row, so two swapped by mistake still compile.
Carried recording(bool isPicture = false, bool hasSound = true, bool isOpen = false,
                  std::optional<int> angleKey = std::nullopt)
{
    return Carried::recording({isPicture, hasSound, isOpen, angleKey});
}

Carried carriedFiles(std::vector<K> kinds)
{
    return Carried::ofFiles(std::move(kinds));
}

// Ruler 0-24, angle band 24-56, angle 56-100, screen 100-148, sound 148-180; places at 100, 300 and 500.
const TrackLanes lanes({{Lane::ruler, 24}, {Lane::angleBand, 32}, {Lane::angle, 44}, {Lane::screen, 48},
                        {Lane::sound, 32}},
                       {100, 300, 500}, 800);
// Tied to the heights above: 70 lies in the angle lane's 56-100, 120 in the screen's 100-148. The
// band has no constant; its case writes y 30.
constexpr double yOverRuler = 10, yOverAngle = 70, yOverScreen = 120, yOverSound = 160;

// Angles it has, the most it can have, then whether a put-in and whether a line-up is running.
// Angle numbers start at 2, so with 1 there already the next is 3, as the cases expect.
const Receiving idle{1, 5, false, false};
const Receiving full{5, 5, false, false};
const Receiving fullWhilePuttingIn{5, 5, true, false};
const Receiving puttingIn{1, 5, true, false};
const Receiving angling{1, 5, false, true};
const Receiving bothBusy{1, 5, true, true};

} // namespace

TEST(Carrying, FileKindsByNameOrOnePerDraggedItem)
{
    EXPECT_EQ(Carried::files({}, 3), (std::vector<K>{K::unknown, K::unknown, K::unknown}));
    EXPECT_EQ(Carried::files({}, 0), std::vector<K>{});
    // Given names decide, even beside a count of 0. Case does not matter, so .MOV is a video. A
    // missing ending, a bare trailing dot or an ending of no media kind gives unreadable, not
    // unknown.
    EXPECT_EQ(Carried::files({"/a/take.MOV", "/a/still.png", "/a/song.mp3", "/a/notes", "/a/archive.zip",
                              "/a/trailing.", "/a/list.txt"},
                             0),
              (std::vector<K>{K::video, K::picture, K::sound, K::unreadable, K::unreadable, K::unreadable,
                              K::unreadable}));
}

// Where several refusals apply, the cases fix which one wins: a picture before the open one, the
// limit before a put-in, a line-up before a put-in.
TEST(Carrying, AngleRule)
{
    struct Case {
        const char* name;
        Carried carried;
        Receiving receiving;
        T expected;
    };
    // Several videos are cut to the room left: 3 of 5 leaves 2, so three videos give angles(2).
    // One unknown among several puts the answer off, even beside a picture.
    const Case cases[] = {
        {"a recording", recording(), idle, T::angle(3, true)},
        {"a recording without sound", recording(false, false), idle, T::angle(3, false)},
        {"the second angle of a recording with one", carriedFiles({K::video}), idle, T::angle(3, std::nullopt)},
        {"a picture that is also the open one", recording(true, true, true), idle, T::refused(R::pictureAsAngle())},
        {"the open one", recording(false, true, true), idle, T::refused(R::ownAngle())},
        {"already an angle", recording(false, true, false, 2), idle, T::refused(R::alreadyAngle(2))},
        {"the limit before the put-in", carriedFiles({K::video}), fullWhilePuttingIn, T::refused(R::anglesFull())},
        {"a recording, full", recording(), full, T::refused(R::anglesFull())},
        {"both busy flags", recording(), bothBusy, T::refused(R::angling())},
        {"putting in", recording(), puttingIn, T::refused(R::puttingIn())},
        {"no files", carriedFiles({}), idle, T::refused(R::unreadable())},
        {"a picture file", carriedFiles({K::picture}), idle, T::refused(R::pictureAsAngle())},
        {"a sound file", carriedFiles({K::sound}), idle, T::refused(R::unreadable())},
        {"an unreadable file", carriedFiles({K::unreadable}), idle, T::refused(R::unreadable())},
        {"an unknown file", carriedFiles({K::unknown}), idle, T::toBeSeen()},
        {"three videos, 3 of 5", carriedFiles({K::video, K::video, K::video}), {3, 5, false, false}, T::angles(2)},
        {"two videos, room for more", carriedFiles({K::video, K::video}), idle, T::angles(2)},
        {"several with an unknown", carriedFiles({K::video, K::unknown, K::picture}), idle, T::toBeSeen()},
        {"several with a picture", carriedFiles({K::video, K::picture}), idle, T::refused(R::several(2))},
        {"several, full", carriedFiles({K::video, K::video}), full, T::refused(R::anglesFull())},
        {"several, busy", carriedFiles({K::video, K::video}), angling, T::refused(R::angling())},
    };
    for (const Case& c : cases) EXPECT_EQ(TrackDrop::angle(c.carried, c.receiving), c.expected) << c.name;
}

// Over the angles the put-in is tested ahead of the limit and the line-up, unlike in the angle
// rule alone: the same video and Receiving that gave anglesFull there give puttingIn here.
TEST(Carrying, TargetRule)
{
    struct Case {
        const char* name;
        Carried carried;
        FoundationKit::Point point;
        Receiving receiving;
        T expected;
    };
    // Places count from 0. x 200 is 100 from both 100 and 300 and takes the earlier, place 0; x
    // 420 is 120 from 300 but 80 from 500, so place 2. The edges 0 and 800 still belong to the
    // tracks. A sound keeps its exact x and needs neither a place nor its own lane.
    const Case cases[] = {
        {"left edge", recording(), {0, yOverScreen}, idle, T::between(0, 3)},
        {"right edge", recording(), {800, yOverScreen}, idle, T::between(2, 3)},
        {"left of the tracks", recording(), {-0.5, yOverScreen}, idle, T::off()},
        {"right of the tracks", recording(), {800.5, yOverScreen}, idle, T::off()},
        {"9 points above the first lane", recording(), {200, -9}, idle, T::off()},
        {"equally near two places", recording(), {200, yOverScreen}, idle, T::between(0, 3)},
        {"nearer the last place", recording(), {420, yOverSound}, idle, T::between(2, 3)},
        {"over the angles", recording(), {200, yOverAngle}, idle, T::angle(3, true)},
        {"over the angle band", recording(), {200, 30}, idle, T::angle(3, true)},
        {"the put-in tested first", carriedFiles({K::video}), {200, yOverAngle}, fullWhilePuttingIn,
         T::refused(R::puttingIn())},
        {"both busy flags", recording(), {200, yOverScreen}, bothBusy, T::refused(R::puttingIn())},
        {"angling, over the screen", recording(), {200, yOverScreen}, angling, T::refused(R::angling())},
        {"a sound over the angles", carriedFiles({K::sound}), {12.5, yOverAngle}, idle, T::sound(12.5)},
        {"a sound over the ruler", carriedFiles({K::sound}), {640, yOverRuler}, idle, T::sound(640)},
        {"a picture file between pieces", carriedFiles({K::picture}), {480, yOverScreen}, idle, T::between(2, 3)},
        {"a picture file over the angles", carriedFiles({K::picture}), {480, yOverAngle}, idle,
         T::refused(R::pictureAsAngle())},
        {"an unknown file", carriedFiles({K::unknown}), {200, yOverScreen}, idle, T::toBeSeen()},
        {"an unreadable file", carriedFiles({K::unreadable}), {200, yOverScreen}, idle, T::refused(R::unreadable())},
        {"two videos over the screen", carriedFiles({K::video, K::video}), {200, yOverScreen}, idle,
         T::refused(R::several(2))},
        {"two videos over the angles", carriedFiles({K::video, K::video}), {200, yOverAngle}, idle, T::angles(2)},
        {"no files", carriedFiles({}), {200, yOverScreen}, idle, T::refused(R::unreadable())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrackDrop::target(c.carried, c.point, lanes, c.receiving), c.expected) << c.name;
    }

    // The screen starts at y 0 here, so y 10 is over it. Distance does not rule a place out: x 700
    // is 400 points from the one place and still takes it. Without places the answer is off, not a
    // refusal.
    const TrackLanes onePlace({{Lane::screen, 48}}, {300}, 800);
    const TrackLanes noPlace({{Lane::screen, 48}}, {}, 800);
    EXPECT_EQ(TrackDrop::target(recording(), {700, 10}, onePlace, idle), T::between(0, 1));
    EXPECT_EQ(TrackDrop::target(recording(), {700, 10}, noPlace, idle), T::off());
}

// Offers take no point, so they tell what the carried data could do somewhere on the tracks: a
// recording that cannot become an angle still keeps between.
TEST(Carrying, OffersRule)
{
    struct Case {
        const char* name;
        Carried carried;
        Receiving receiving;
        Offers expected;
    };
    // Busy flags do not stop a sound. Several videos can only become angles, so when full nothing
    // is left, and the reason is several(2) where the angle rule says anglesFull.
    const Case cases[] = {
        {"a recording", recording(), idle, Offers::betweenOrAngle()},
        {"the open one", recording(false, true, true), idle, Offers::between()},
        {"a recording, full", recording(), full, Offers::between()},
        {"both busy flags", recording(), bothBusy, Offers::none(R::puttingIn())},
        {"angling", carriedFiles({K::video}), angling, Offers::none(R::angling())},
        {"an unknown file", carriedFiles({K::unknown}), idle, Offers::between()},
        {"a picture file", carriedFiles({K::picture}), idle, Offers::between()},
        {"a sound file", carriedFiles({K::sound}), bothBusy, Offers::sound()},
        {"an unreadable file", carriedFiles({K::unreadable}), idle, Offers::none(R::unreadable())},
        {"no files", carriedFiles({}), idle, Offers::none(R::unreadable())},
        {"several videos", carriedFiles({K::video, K::video}), idle, Offers::anglesOnly()},
        {"several, full", carriedFiles({K::video, K::video}), full, Offers::none(R::several(2))},
    };
    for (const Case& c : cases) EXPECT_EQ(TrackDrop::offers(c.carried, c.receiving), c.expected) << c.name;
}

TEST(Carrying, LogTexts)
{
    // German numbers use a decimal comma and a dot between thousands; neither may reach the log,
    // so 1234.4 must still read 1234.
    const TestSupport::ScopedLocale german("de_DE.UTF-8", LC_NUMERIC);
    struct Case {
        std::string logged;
        std::string expected;
    };
    // Halves round up: 12.5 tells this from rounding to even, which would give 12, while 13.5
    // gives 14 either way. File counts follow the kinds' names, not the order carried, and kinds
    // with none are left out.
    const Case cases[] = {
        {T::sound(12.5).logged(), "as a sound, from x 13"},
        {T::sound(13.5).logged(), "as a sound, from x 14"},
        {T::sound(1234.4).logged(), "as a sound, from x 1234"},
        {T::angle(3, std::nullopt).logged(), "as angle 3, sound not known yet"},
        {T::angle(2, true).logged(), "as angle 2, lined up by its sound"},
        {T::angle(4, false).logged(), "as angle 4, no sound to line up by"},
        {T::between(0, 3).logged(), "between, place 0 of 3"},
        {T::angles(2).logged(), "as 2 video tracks"},
        {T::toBeSeen().logged(), "to be looked at once let go"},
        {T::off().logged(), "off the tracks"},
        {T::refused(R::several(12)).logged(), "refused: 12 files"},
        {T::refused(R::alreadyAngle(2)).logged(), "refused: already angle 2"},
        {R::unreadable().logged(), "unreadable"},
        {R::pictureAsAngle().logged(), "picture as angle"},
        {R::ownAngle().logged(), "its own angle"},
        {R::anglesFull().logged(), "all the angles it can have"},
        {R::puttingIn().logged(), "another is being put in"},
        {R::angling().logged(), "an angle is being lined up"},
        {recording(false, true, false, 2).logged(), "a recording (video, sound, not open, angle 2)"},
        {recording(true, false, true).logged(), "a recording (picture, no sound, open, not an angle)"},
        {carriedFiles({K::video, K::picture, K::video}).logged(), "files: 1 picture, 2 video"},
        {carriedFiles({K::unknown, K::sound, K::unreadable}).logged(), "files: 1 sound, 1 unknown, 1 unreadable"},
        {carriedFiles({}).logged(), "files: none"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.logged, c.expected);
}

TEST(CarriedMapper, FactsOfATakeOverTheOpenOne)
{
    RodeDid::Take open;
    open.id = FoundationKit::Uuid::random();
    RodeDid::Take other;
    other.id = FoundationKit::Uuid::random();
    other.sound = RodeDid::Sound{false, true};
    RodeDid::Take third;
    third.id = FoundationKit::Uuid::random();
    third.source.origin = RodeDid::Take::Source::Origin::picture;

    // The carried take comes first, the open one second. Mapped over itself a take is marked open,
    // and it has no sound here because none was set.
    EXPECT_EQ(CarriedMapper::map(other, open), (Carried::Recording{false, true, false, std::nullopt}));
    EXPECT_EQ(CarriedMapper::map(open, open), (Carried::Recording{false, false, true, std::nullopt}));

    auto angle = [](std::optional<FoundationKit::Uuid> recording, const char* file) {
        return RodeDid::Angle(file, "Angle", 10, 640, 480, 0, false, false, recording);
    };
    // Keys start at 2, so the list's first entry is 2 and its second 3. The other take stands
    // second and third, and the earlier entry's key must win.
    open.angles = {angle(third.id, "angle-a.mov"), angle(other.id, "angle-b.mov"), angle(other.id, "angle-c.mov")};
    EXPECT_EQ(CarriedMapper::map(third, open), (Carried::Recording{true, false, false, 2}));
    EXPECT_EQ(CarriedMapper::map(other, open).angleKey, 3) << "the first angle made of it";
    // An angle made of no known recording must not match a take, so the key stays empty though the
    // list is not.
    open.angles = {angle(std::nullopt, "angle-a.mov")};
    EXPECT_EQ(CarriedMapper::map(other, open).angleKey, std::nullopt);
}
