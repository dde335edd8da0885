/*
 * Checks the words, tones and places that CloudCopiesViewModelMapper makes from a CloudCopies
 * value, and the counted strings on their own. The mapper is called directly, with no store or
 * stream. The helpers fill in the parts a case does not care about, so each row shows only what
 * decides its outcome. Texts are compared whole, so any change of wording has to be made here too.
 */
#include "SettingsTestSupport.h"

#include <SettingsFeature/SettingsStrings.h>
#include <SettingsFeature/UI/CloudCopies/CloudCopiesViewModelMapper.h>

#include <gtest/gtest.h>

using namespace SettingsFeature;

namespace {

// Room defaults to 5'000'000'000 bytes, so a case is short of room only when its counts say so.
// Passing nullopt for the room means the figure is unknown, which is not the same as 0.
CloudCopies copiesWith(bool on, CopyCounts counts, std::optional<std::int64_t> weight = std::nullopt,
                       std::optional<std::int64_t> room = 5'000'000'000, std::optional<CopiesTrouble> trouble = std::nullopt)
{
    CloudCopies copies;
    copies.isOn = on;
    copies.counts = counts;
    copies.weight = weight;
    copies.roomLeft = room;
    copies.trouble = trouble;
    return copies;
}

// The order of the numbers is the order of CopyCounts' fields; a row such as 5, 2, 0, 0, 3 reads
// as 5 wanted, 2 kept and 3 failed.
CopyCounts countsOf(std::int64_t wanted, std::int64_t kept, std::int64_t onItsWay = 0, std::int64_t noRoom = 0,
                    std::int64_t failed = 0, std::int64_t gone = 0)
{
    return {wanted, kept, onItsWay, noRoom, failed, gone};
}

const std::string sharedNote =
    "Shared with everything else you keep in the cloud folder. A file is only copied when it fits in what is left.";
// Used when no room figure is known and there is no trouble to explain it.
const std::string notToldNote = "The system did not say how much is left. Switched on, copies are made all the same, "
                                "and one that does not go up is marked in the list.";

} // namespace

// Covers the three forms of the line: copying off, all kept, and some still missing. With nothing
// wanted there is no line at all, on or off.
TEST(Locale_CloudCopiesMapping, TheStandingLineTellsHowFarTheCopyingHasCome)
{
    struct Case {
        CloudCopies copies;
        std::optional<std::string> line;
    };
    // In the first row 3 are wanted: 1 kept, 1 on the way and 1 without room. Parts that are 0 are
    // left out, and the verb follows the number kept, so 1 of 3 "has" while 0 of 3 "have". Weights
    // are told in decimal units: 12'345'678 bytes read as 12 MB and 2'400'000'000 as 2.4 GB.
    // Without a weight the brackets are left out as well.
    const std::vector<Case> cases = {
        {copiesWith(true, countsOf(3, 1, 1, 1)), "Now on: 1 of 3 has its copy in the cloud folder, 1 on the way up, 1 with no room."},
        {copiesWith(false, countsOf(1, 0), 12'345'678),
         "Switched on, the one you have brought in so far (12 MB) is copied too, as far as there is room."},
        {copiesWith(true, countsOf(2, 2), 2'400'000'000),
         "Now on: the 2 you have brought in so far (2.4 GB) all have their copy in the cloud folder."},
        {copiesWith(true, countsOf(1, 1)), "Now on: the one you have brought in so far has its copy in the cloud folder."},
        {copiesWith(true, countsOf(5, 2, 0, 0, 3)), "Now on: 2 of 5 have their copy in the cloud folder, 3 that could not be copied."},
        {copiesWith(true, countsOf(3, 0, 0, 0, 0, 3)),
         "Now on: 0 of 3 have their copy in the cloud folder, 3 whose copy was taken out of the folder."},
        {copiesWith(true, countsOf(0, 0)), std::nullopt},
        {copiesWith(false, countsOf(0, 0)), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudCopiesViewModelMapper{}.map(c.copies).standingLine, c.line) << c.line.value_or("none");
}

// The note has an order of precedence: files without room while the copies are on, then a trouble,
// which leaves the note empty, then an unknown figure, then the shared note.
TEST(Locale_CloudCopiesMapping, TheRoomNoteFirstMatchWinsAndShortageOutranksTrouble)
{
    struct Case {
        const char* name;
        CloudCopies copies;
        std::optional<std::string> note;
        NoteTone noteTone;
        std::string roomText;
        NoteTone roomTone;
    };
    // The room's tone follows the files without room, not the figure: 1.2 GB is a warning when 2
    // files do not fit, while -5 is shown as "0 bytes" in the primary tone. With the copies off, 2
    // files without room bring neither the note nor the warning.
    const std::vector<Case> cases = {
        {"one without room, room 0", copiesWith(true, countsOf(2, 1, 0, 1), std::nullopt, 0),
         "There is no room for 1 of them, so it has no copy. Free some room in the cloud folder, or get more, and it "
         "is copied by itself.",
         NoteTone::warning, "0 bytes", NoteTone::warning},
        {"two without room and a trouble", copiesWith(true, countsOf(2, 0, 0, 2), std::nullopt, 1'200'000'000, CopiesTrouble::refused),
         "There is no room for 2 of them, so they have no copy. Free some room in the cloud folder, or get more, and "
         "they are copied by themselves.",
         NoteTone::warning, "1.2 GB", NoteTone::warning},
        {"off with some without room", copiesWith(false, countsOf(2, 0, 0, 2)), sharedNote, NoteTone::note, "5.0 GB", NoteTone::primary},
        {"a trouble, no shortage", copiesWith(true, countsOf(1, 0), std::nullopt, std::nullopt, CopiesTrouble::noCloudDrive),
         std::nullopt, NoteTone::note, "Not known", NoteTone::primary},
        {"no room figure", copiesWith(true, countsOf(0, 0), std::nullopt, std::nullopt), notToldNote, NoteTone::note, "Not known",
         NoteTone::primary},
        {"below 0", copiesWith(false, countsOf(0, 0), std::nullopt, -5), sharedNote, NoteTone::note, "0 bytes", NoteTone::primary},
    };
    for (const auto& c : cases) {
        const auto model = CloudCopiesViewModelMapper{}.map(c.copies);
        EXPECT_EQ(model.roomNote, c.note) << c.name;
        EXPECT_EQ(model.roomNoteTone, c.noteTone) << c.name;
        EXPECT_EQ(model.roomLeftText, c.roomText) << c.name;
        EXPECT_EQ(model.roomTone, c.roomTone) << c.name;
    }
}

// A missing cloud folder is a plain note while the copies are off and a warning once they are on.
// A refusal is a warning either way. The first leads to the cloud page, the second to privacy.
TEST(Locale_CloudCopiesMapping, TroublesSpeakOfTheCloudFolderAndOpenSettings)
{
    struct Case {
        CopiesTrouble trouble;
        bool on;
        CloudTroubleViewModel expected;
    };
    const std::string none = "There is no cloud folder on this computer, so no copy can be made.";
    const std::string refused = "The system is not letting Vantrel into the cloud folder: its permissions keep Vantrel out.";
    const std::vector<Case> cases = {
        {CopiesTrouble::noCloudDrive, false, {none, NoteTone::note, "Open Settings", CloudTroubleDestination::iCloud}},
        {CopiesTrouble::noCloudDrive, true, {none, NoteTone::warning, "Open Settings", CloudTroubleDestination::iCloud}},
        {CopiesTrouble::refused, false, {refused, NoteTone::warning, "Open Settings", CloudTroubleDestination::privacy}},
        {CopiesTrouble::refused, true, {refused, NoteTone::warning, "Open Settings", CloudTroubleDestination::privacy}},
    };
    for (const auto& c : cases) {
        const auto model = CloudCopiesViewModelMapper{}.map(copiesWith(c.on, countsOf(0, 0), std::nullopt, 1, c.trouble));
        EXPECT_EQ(model.trouble, std::optional(c.expected)) << c.expected.text;
    }
    // Without a trouble the model has none, even with the copies on.
    EXPECT_EQ(CloudCopiesViewModelMapper{}.map(copiesWith(true, countsOf(0, 0))).trouble, std::nullopt);
}

// Compares the whole model, so any field filled in by mistake fails here. The room figure is
// unknown, yet there is no room note, because the trouble already explains it.
TEST(Locale_CloudCopiesMapping, AnOrdinaryLaunchSaysNoFolderAndCopiesOff)
{
    // Everything but the trouble keeps its default, which stands for copies off, nothing counted
    // and no known room.
    CloudCopies ordinary;
    ordinary.trouble = CopiesTrouble::noCloudDrive;
    const auto model = CloudCopiesViewModelMapper{}.map(ordinary);
    CloudCopiesViewModel expected;
    expected.isOn = false;
    expected.switchTitle = "Keep a copy in the cloud folder of what I bring in";
    expected.switchDetail = "Off, nothing is copied. On, every video or picture you bring in is also copied to the cloud "
                            "folder, whenever the cloud folder has room for it. When it has not, no copy is made, and "
                            "Vantrel tells you. What you record of the screen is not copied.";
    expected.trouble = CloudTroubleViewModel{"There is no cloud folder on this computer, so no copy can be made.",
                                             NoteTone::note, "Open Settings", CloudTroubleDestination::iCloud};
    expected.roomLeftText = "Not known";
    expected.roomTone = NoteTone::primary;
    expected.roomNoteTone = NoteTone::note;
    EXPECT_EQ(model, expected);
}

// The flag on the folder does not change the place: true and false both give an opening of the
// same path, never a selection in its parent. Only a folder that is absent leaves the button
// without a place.
TEST(Locale_CloudCopiesMapping, TheFolderItselfIsOpenedWhetherOrNotItWasSeen)
{
    struct Case {
        std::optional<CopiesFolder> folder;
        std::optional<FinderPlace> place;
    };
    const std::vector<Case> cases = {
        {CopiesFolder{"/home/u/Cloud/Vantrel", true}, FinderPlace::opening("/home/u/Cloud/Vantrel")},
        {CopiesFolder{"/home/u/Cloud/Vantrel", false}, FinderPlace::opening("/home/u/Cloud/Vantrel")},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        CloudCopies copies;
        // The copies stay off here, so the place does not depend on the switch.
        copies.folder = c.folder;
        const auto model = CloudCopiesViewModelMapper{}.map(copies);
        EXPECT_EQ(model.finderPlace, c.place);
        EXPECT_EQ(model.canShowCopies, c.folder.has_value());
    }
}

// Calls the text functions directly, also with counts and phrases that do not match, to show which
// argument chooses the words.
TEST(Locale_CloudStrings, CountedTextsChooseTheirWordsByTheirCount)
{
    namespace C = SettingsStrings::Cloud;
    // Only 1 is spelled out; 0 takes the plural form, and 1200 is written without a thousands
    // separator.
    EXPECT_EQ(C::broughtInSoFar(1), "the one you have brought in so far");
    EXPECT_EQ(C::broughtInSoFar(2), "the 2 you have brought in so far");
    EXPECT_EQ(C::broughtInSoFar(0), "the 0 you have brought in so far");
    EXPECT_EQ(C::broughtInSoFar(1200), "the 1200 you have brought in so far");
    // This text is plural for every count, even 1. The singular wording in the room note cases is
    // a separate text.
    EXPECT_EQ(C::noRoomForMany(1), "There is no room for 1 of them, so they have no copy. Free some room in the cloud "
                                   "folder, or get more, and they are copied by themselves.");
    // The verb follows the first number alone: 1 of 5 "has", 0 of 5 "have".
    EXPECT_EQ(C::keptOf(1, 1), "1 of 1 has its copy in the cloud folder");
    EXPECT_EQ(C::keptOf(0, 5), "0 of 5 have their copy in the cloud folder");
    EXPECT_EQ(C::keptOf(1, 5), "1 of 5 has its copy in the cloud folder");
    // The last argument decides between "all have their copy" and "has its copy", whatever the
    // phrase before it says. The weight goes in as given, so it brings its own leading space and
    // brackets.
    EXPECT_EQ(C::allKept("the one you have brought in so far", "", 2),
              "Now on: the one you have brought in so far all have their copy in the cloud folder.");
    EXPECT_EQ(C::allKept("the 2 you have brought in so far", " (3 MB)", 1),
              "Now on: the 2 you have brought in so far (3 MB) has its copy in the cloud folder.");
    // Here too the count chooses the verb, "are" for 3 and "is" for 1, and the phrase is inserted
    // unchanged.
    EXPECT_EQ(C::willBeCopied("the one you have brought in so far", "", 3),
              "Switched on, the one you have brought in so far are copied too, as far as there is room.");
    EXPECT_EQ(C::willBeCopied("x", "", 1), "Switched on, x is copied too, as far as there is room.");
    EXPECT_EQ(C::storageHelp, "Opens Settings");
    EXPECT_EQ(C::showCopiesHelp, "Opens the cloud folder in Files");
}
