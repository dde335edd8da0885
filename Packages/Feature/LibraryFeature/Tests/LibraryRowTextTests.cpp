/*
 * Checks the texts a list row shows by mapping small made-up shelves through the real mapper and
 * reading the finished row. Tests that depend on the system locale are grouped under a Locale_
 * name, and they hold a BerlinTime so that the limits of a day lie at known moments. The other
 * tests use the mapper's reference moment and tables of input and expected text. Long lists are
 * compared with the same rows mapped alone, which guards the reuse of date work between
 * neighbouring rows.
 */
#include "ListFixtures.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

// Maps a shelf of a single entry in the plainest view, all recordings by date. The row is returned
// by value, because the mapped list is a temporary that ends with the statement.
RecordingRowViewModel mainRow(const Recording& recording, FoundationKit::Date now)
{
    return (*mapList(shelfOf({entry(recording)}), LibraryScope::all(), LibraryGrouping::byDate, now).entries)[0].main();
}

// Gives the whole entry instead of its main row, for texts that belong to the entry, such as the
// number of cameras.
EntryViewModel firstEntry(const Recording& recording)
{
    return (*mapList(shelfOf({entry(recording)})).entries)[0];
}

struct LocaleTexts {
    QString morning;   // 09:30 on the day itself
    QString yesterday; // 11 June
    QString lastYear;  // 3 December 2023
};

// What the user reads under each locale the tests run in.
std::optional<LocaleTexts> expectedTexts()
{
    // The name must match exactly. For another locale, say fr_FR, there is no expected text, and
    // the caller skips its comparison instead of guessing one.
    const QString name = QLocale::system().name();
    if (name == "en_US") return LocaleTexts{"9:30 AM", "Jun 11", "Dec 3"};
    if (name == "de_DE") return LocaleTexts{"09:30", "11 Juni", "3 Dez."};
    if (name == "C") return LocaleTexts{"09:30:00", "11 Jun", "3 Dec"};
    return std::nullopt;
}

} // namespace

TEST(Locale_LibraryRowTexts, WhenTextIsTheTimeTodayElseMonthAndDayWithoutYear)
{
    // Made before the first local date and kept to the end of the test, since both the moments and
    // the texts depend on the zone.
    BerlinTime berlin;
    const auto now = localDate(2024, 6, 12, 15);
    const auto today = mainRow(madeAt(1, localDate(2024, 6, 12, 9, 30)), now).subtitle;
    // 23:59 on the day before is only 15 hours and 1 minute before 15:00, so the time of day may
    // not be shown merely because less than 24 hours have passed; the calendar day decides.
    const auto yesterday = mainRow(madeAt(1, localDate(2024, 6, 11, 23, 59)), now).subtitle;
    const auto lastYear = mainRow(madeAt(1, localDate(2023, 12, 3, 10)), now).subtitle;

    // Holds for any locale, so it stands before the branch that may skip.
    EXPECT_TRUE(today.startsWith("Screen \u00B7 "));
    if (const auto texts = expectedTexts()) {
        EXPECT_EQ(today, "Screen \u00B7 " + texts->morning);
        EXPECT_EQ(yesterday, "Screen \u00B7 " + texts->yesterday);
        EXPECT_EQ(lastYear, "Screen \u00B7 " + texts->lastYear);
    } else {
        GTEST_SKIP() << "no texts known for " << QLocale::system().name().toStdString();
    }
}

// Rows of a long list reuse the day of the row before; each must still read as it does alone, across both
// changes of summer time, in either order and out of order.
TEST(Locale_LibraryRowTexts, EachRowOfALongListReadsAsItDoesAlone)
{
    BerlinTime berlin;
    const QLocale locale = QLocale::system();
    // The 23-hour day, the 25-hour day and a plain one as today.
    for (const auto now : {localDate(2024, 3, 31, 22), localDate(2024, 10, 27, 22), localDate(2024, 6, 12, 22)}) {
        std::vector<FoundationKit::Date> moments;
        // Runs from four days before to one day after, in steps of 24 minutes 59.5 seconds. The
        // steps drift against the hours and half of the moments fall on half seconds. It makes 289
        // moments, as 288 steps are 431856 of the 432000 seconds. Some lie after `now`, and those
        // before midnight still count as today.
        for (double at = now.secondsSince1970 - 4 * 86400; at < now.secondsSince1970 + 86400; at += 1499.5)
            moments.push_back({at});
        // The last order starts empty and is filled by the next line.
        std::vector<std::vector<FoundationKit::Date>> orders{moments, {moments.rbegin(), moments.rend()}, {}};
        // Jumps about without losing a moment: 289 is 17 times 17 and shares no factor with 37, so
        // each index comes up once, as in 0, 37, 74 and so on to 259, then 7. Neighbouring rows
        // are then mostly of different days.
        for (std::size_t i = 0; i < moments.size(); ++i) orders[2].push_back(moments[(i * 37) % moments.size()]);

        for (const auto& order : orders) {
            std::vector<ShelfEntry> entries;
            for (std::size_t i = 0; i < order.size(); ++i) {
                auto made = madeAt(1, order[i]);
                // Each recording is made with number 1, so the identities must be set apart here.
                // One byte is too little for 289 rows: 256 becomes 1 and 0, 288 becomes 1 and 32.
                made.id.bytes[14] = static_cast<std::uint8_t>(i >> 8);
                made.id.bytes[15] = static_cast<std::uint8_t>(i);
                entries.push_back(entry(made));
            }
            const auto list = mapList(shelfOf(std::move(entries)), LibraryScope::all(), LibraryGrouping::byDate, now);
            ASSERT_EQ(list.entries->size(), order.size());
            const QDate today = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(now.secondsSince1970)).date();
            for (std::size_t i = 0; i < order.size(); ++i) {
                // Whole milliseconds keep the half seconds of the moments; floor rounds down.
                const QDateTime local =
                    QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(order[i].secondsSince1970 * 1000)));
                // For today the text is worked out with Qt alone, without the mapper. For other
                // days the same recording mapped by itself is the measure, as it has no row before
                // it whose day could be reused.
                const QString expected = local.date() == today
                                             ? "Screen \u00B7 " + locale.toString(local.time(), QLocale::ShortFormat)
                                             : mainRow(madeAt(1, order[i]), now).subtitle;
                ASSERT_EQ((*list.entries)[i].main().subtitle, expected) << local.toString(Qt::ISODate).toStdString();
            }
        }
    }
}

TEST(LibraryRowTexts, DurationKindHelpAndFields)
{
    const auto now = LibraryViewModelMapper::previewReferenceDate();
    struct Duration {
        double seconds;
        const char* text;
    };
    // Seconds are cut, not rounded, so 59.96 stays at 00:59. Minutes run past the hour: 3725 is 62
    // times 60 plus 5. Values that are no duration, NaN and below zero, read as 00:00.
    for (const auto& d : std::vector<Duration>{{59.96, "00:59"},
                                               {3725, "62:05"},
                                               {std::numeric_limits<double>::quiet_NaN(), "00:00"},
                                               {-4, "00:00"}}) {
        auto made = madeAt(1, now);
        made.seconds = d.seconds;
        EXPECT_EQ(mainRow(made, now).durationText, d.text) << d.seconds;
    }

    const std::vector<std::pair<RecordingKind, QString>> kinds{
        {RecordingKind::screen, "Screen"}, {RecordingKind::window, "Window"}, {RecordingKind::area, "Area"},
        {RecordingKind::camera, "Camera"}, {RecordingKind::video, "Video"},   {RecordingKind::picture, "Picture"}};
    for (const auto& [kind, label] : kinds) {
        auto made = madeAt(1, now);
        made.kind = kind;
        // The separator is part of the comparison, so a longer label that merely begins with the
        // expected one would fail.
        EXPECT_TRUE(mainRow(made, now).subtitle.startsWith(label + " \u00B7 ")) << label.toStdString();
    }

    auto made = madeAt(1, now, "Demo");
    made.sourceTitle = "Editor";
    const auto row = mainRow(made, now);
    EXPECT_EQ(row.help(), "Demo. Editor. Drag it onto the tracks of the recording that is open to put it in there: "
                        "any recording, the open one too.");
    EXPECT_EQ(row.id, id(1));
    EXPECT_EQ(row.name, "Demo");
    EXPECT_EQ(row.folderPath, "/library/1");
    EXPECT_EQ(row.picture, std::nullopt);
    EXPECT_EQ(row.mark, std::nullopt);
    made.sourceTitle.clear();
    EXPECT_EQ(mainRow(made, now).help(), "Demo. . Drag it onto the tracks of the recording that is open to put it in "
                                       "there: any recording, the open one too.");
}

TEST(LibraryRowTexts, CamerasShortCountsOnlyTheMainRecording)
{
    const auto now = LibraryViewModelMapper::previewReferenceDate();
    // The number is shown from two cameras on; none and one give no text at all, which is not the
    // same as an empty one.
    for (const auto& [cameras, expected] : std::vector<std::pair<int, std::optional<QString>>>{
             {0, std::nullopt}, {1, std::nullopt}, {2, "2 cams"}, {12, "12 cams"}}) {
        auto made = madeAt(1, now);
        made.cameras = cameras;
        EXPECT_EQ(firstEntry(made).camerasShort(), expected) << cameras;
    }
    // The three cameras belong to the row underneath, so the entry must not show them.
    auto under = madeAt(2, now);
    under.cameras = 3;
    const auto list = mapList(shelfOf({entry(madeAt(1, now), {under})}));
    EXPECT_EQ((*list.entries)[0].camerasShort(), std::nullopt);
}

TEST(LibraryRowTexts, IncomingRowsFollowTheStage)
{
    using Stage = IncomingFile::Stage;
    struct Case {
        Stage stage;
        std::int64_t cameras;
        std::size_t made;
        const char* line;
        std::optional<double> progress;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With several cameras the line names the one in work, which is those made plus one, held at
    // the total: 1 made of 3 gives "2 of 3", 5 made still gives "3 of 3". Percentages are cut, so
    // 0.999 reads 99%, yet 0.29 must read 29% although 0.29 times 100 falls just under 29 in a
    // double. Progress stops at 1.0, and zero, negative and NaN become 0.0.
    const std::vector<Case> cases{
        {Stage::waiting(), 1, 0, "Waiting", 0.0},
        {Stage::waiting(), 3, 0, "Waiting", 0.0},
        {Stage::liningUp(), 3, 3, "Lining up", std::nullopt},
        {Stage::bringingIn(0.5), 1, 0, "Importing 50%", 0.5},
        {Stage::bringingIn(0.999), 1, 0, "Importing 99%", 0.999},
        {Stage::bringingIn(0.29), 1, 0, "Importing 29%", 0.29},
        {Stage::bringingIn(1.2), 1, 0, "Importing 100%", 1.0},
        {Stage::bringingIn(0.004), 1, 0, "Importing 0%", 0.004},
        {Stage::bringingIn(0), 1, 0, "Waiting", 0.0},
        {Stage::bringingIn(-1), 1, 0, "Waiting", 0.0},
        {Stage::bringingIn(nan), 1, 0, "Waiting", 0.0},
        {Stage::bringingIn(0), 3, 0, "Importing 1 of 3", 0.0},
        {Stage::bringingIn(0.42), 3, 1, "Importing 2 of 3 \u00B7 42%", 0.42},
        {Stage::bringingIn(0.5), 3, 3, "Importing 3 of 3 \u00B7 50%", 0.5},
        {Stage::bringingIn(0.5), 3, 5, "Importing 3 of 3 \u00B7 50%", 0.5},
    };
    for (const auto& c : cases) {
        // Only the number of finished recordings matters here, so the same identity is repeated
        // c.made times.
        IncomingFile file{id(200), "a & b.mov", c.cameras, c.stage, std::vector<FoundationKit::Uuid>(c.made, id(1)),
                          false};
        auto shelf = shelfOf({});
        shelf.incoming = {file};
        const auto row = (*mapList(shelf).incoming)[0];
        EXPECT_EQ(row.line, c.line);
        // No progress and a progress of 0.0 are different results: lining up has none, waiting has
        // zero.
        EXPECT_EQ(row.progress, c.progress) << c.line;
        EXPECT_EQ(row.id, id(200));
        EXPECT_EQ(row.name, "a & b.mov");
        EXPECT_FALSE(row.canGiveUp);
    }
}
