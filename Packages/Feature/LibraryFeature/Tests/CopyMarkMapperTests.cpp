/*
 * Checks how copy marks and the state of the cloud copies become symbols, tones and texts. The
 * first two tests run a table through a mapper and print a row's text when it fails. The third
 * maps a whole shelf, to see that a mark stays with its own recording.
 */
#include "ListFixtures.h"

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

TEST(CopyMarks, EachMarkHasItsSymbolToneAndHelp)
{
    struct Case {
        CopyMark mark;
        const char* symbol;
        CopyMarkTone tone;
        const char* help;
    };
    // Stuck, failed and no room share a symbol and a tone, so only the help tells them apart. A
    // reason is put after the colon as it stands, and an empty one leaves the text ending in a
    // colon and a space.
    const std::vector<Case> cases{
        {CopyMark::stuck("busy"), "exclamationmark.icloud", CopyMarkTone::warning,
         "Its copy is in the cloud folder but has not gone up: busy"},
        {CopyMark::failed(""), "exclamationmark.icloud", CopyMarkTone::warning, "No copy in the cloud folder: "},
        {CopyMark::onItsWay(), "icloud.and.arrow.up", CopyMarkTone::secondary,
         "The copy of its file is on its way up to the cloud folder."},
        {CopyMark::kept(), "checkmark.icloud", CopyMarkTone::faint,
         "A copy of its file is in the cloud folder."},
        {CopyMark::noRoom(), "exclamationmark.icloud", CopyMarkTone::warning,
         "No copy in the cloud folder: there is not enough room left there for it. It is copied by itself once "
         "there is."},
        {CopyMark::gone(), "icloud.slash", CopyMarkTone::secondary,
         "Its copy is no longer in the cloud folder. Switching cloud copies off and on makes another."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CopyMarkViewModelMapper{}.map(c.mark), (CopyMarkViewModel{c.symbol, c.tone, c.help})) << c.help;
    }
}

TEST(CopyMarks, TheFootSpeaksOfTheFirstRuleThatApplies)
{
    using Trouble = CopiesTrouble;
    struct Case {
        // The three counts at the end are, as the rows show, copies going up, copies without room
        // and copies not made.
        CopiesFoot foot;
        const char* line;
        const char* symbol;
        CopiesFootTone tone;
    };
    // The early rows set several things at once to show which one wins: "refused" hides all three
    // counts, and "No room for 2" wins over 5 going up and 1 not copied. Bytes read as "left"
    // beside a count, and as "in the cloud folder" when nothing is pending. A size of 0 is still a
    // size, while no size at all gives "On". Negative counts are treated like zero.
    const std::vector<Case> cases{
        {{5'000'000, Trouble::refused, 3, 2, 1}, "the system keeps it out", "exclamationmark.icloud",
         CopiesFootTone::warning},
        {{std::nullopt, Trouble::noCloudDrive, 0, 0, 0}, "No cloud folder", "icloud.slash", CopiesFootTone::warning},
        {{std::nullopt, std::nullopt, 5, 2, 1}, "No room for 2", "exclamationmark.icloud", CopiesFootTone::warning},
        {{1'200'000'000, std::nullopt, 0, 0, 1}, "1 not copied \u00B7 1.2 GB left", "exclamationmark.icloud",
         CopiesFootTone::warning},
        {{std::nullopt, std::nullopt, 3, 0, 0}, "3 going up", "icloud.and.arrow.up", CopiesFootTone::normal},
        {{2'500'000'000, std::nullopt, 1200, 0, 0}, "1200 going up \u00B7 2.5 GB left", "icloud.and.arrow.up",
         CopiesFootTone::normal},
        {{std::nullopt, std::nullopt, 0, 0, 0}, "On", "checkmark.icloud", CopiesFootTone::normal},
        {{0, std::nullopt, 0, 0, 0}, "0 bytes in the cloud folder", "checkmark.icloud", CopiesFootTone::normal},
        {{2'500'000'000, std::nullopt, -1, -2, -3}, "2.5 GB in the cloud folder", "checkmark.icloud", CopiesFootTone::normal},
    };
    for (const auto& c : cases) {
        const auto foot = CloudCopiesFootViewModelMapper{}.map(c.foot);
        // The table holds only what follows the prefix common to all lines.
        EXPECT_EQ(foot.compactLine, QString("Cloud \u00B7 ") + c.line);
        EXPECT_EQ(foot.symbol, c.symbol) << c.line;
        EXPECT_EQ(foot.tone, c.tone) << c.line;
        // The help is the same in every state, so it is no column of the table.
        EXPECT_EQ(foot.help, "A copy of every video and picture you bring in is being kept in the cloud folder, "
                             "while there is room for it. Click for more: it can be switched off in Settings.");
    }
}

TEST(CopyMarks, RowsCarryTheirMarkOnlyWhenTheShelfHasOne)
{
    auto shelf = shelfOf({entry(madeAt(1, LibraryViewModelMapper::previewReferenceDate()),
                                {madeAt(2, LibraryViewModelMapper::previewReferenceDate())})});
    // Only the recording underneath gets a mark. The main one stays bare, so a mapper that spread
    // a mark over the whole entry would fail below.
    shelf.entries[0].under[0].mark = CopyMark::kept();
    const auto list = mapList(shelf);
    EXPECT_EQ((*list.entries)[0].main().mark, std::nullopt);
    EXPECT_EQ((*list.entries)[0].under()[0].mark, CopyMarkViewModelMapper{}.map(CopyMark::kept()));
}
