/*
 * Builds shelves of recordings for list tests and turns them into view models with the real
 * mapper. Recordings from madeAt are wrapped by entry, gathered by shelfOf and mapped by mapList;
 * groupLayout then reduces the result to keys and numbers that a test can compare. Moments are
 * worked out from local calendar values in the time zone in force at the call, so a test that
 * relies on a known zone creates its BerlinTime before it makes any of them.
 */
#pragma once

#include "ShelfFixtures.h"

#include <LibraryFeature/UI/List/LibraryViewModelMapper.h>

#include <MappingKit/Mapping.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>

// Readable texts in failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace LibraryFeatureTests {

using namespace LibraryFeature;

// The moment of a local wall-clock time.
inline FoundationKit::Date localDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    const QDateTime time(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
    return {static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0};
}

inline FoundationKit::Date startOfDay(int year, int month, int day)
{
    // Qt gives the first moment that exists on the day, which is later than midnight where a clock
    // change skips midnight.
    return {static_cast<double>(QDate(year, month, day).startOfDay().toMSecsSinceEpoch()) / 1000.0};
}

// Adds elapsed seconds, not wall-clock time: 86400 seconds after midnight on the day Berlin's
// clocks go forward is 01:00 on the next day.
inline FoundationKit::Date plus(FoundationKit::Date date, double seconds)
{
    return {date.secondsSince1970 + seconds};
}

// Local times in a zone with daylight saving time for the scope of a test, whatever the machine's zone.
class BerlinTime {
public:
    BerlinTime()
    {
        // Copied into a string because the setenv below may invalidate the pointer from getenv.
        if (const char* zone = std::getenv("TZ")) previous_ = zone;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    ~BerlinTime()
    {
        // An unset TZ is kept apart from one set to some text, so each is put back as it was.
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

inline ShelfEntry entry(const Recording& main, std::vector<Recording> under = {})
{
    ShelfEntry made{{main, std::nullopt, std::nullopt}, {}};
    for (auto& recording : under) made.under.push_back({std::move(recording), std::nullopt, std::nullopt});
    return made;
}

inline Recording madeAt(std::uint8_t n, FoundationKit::Date created, std::string name = {})
{
    return recording(n, name.empty() ? "Recording " + std::to_string(n) : std::move(name), created.secondsSince1970);
}

// A shelf of the given entries, with the counts the library would give it before any search.
inline Shelf shelfOf(std::vector<ShelfEntry> entries, ProjectCatalog catalog = {}, std::string search = {})
{
    Shelf shelf;
    // Counted before the moves below, which leave `entries` and `catalog` without dependable
    // contents.
    shelf.counts = ShelfCounts(entries, catalog.assignments);
    shelf.entries = std::move(entries);
    shelf.catalog = std::move(catalog);
    shelf.search = std::move(search);
    return shelf;
}

// Each group as its key and the numbers of its entries' main recordings.
inline std::vector<std::pair<QString, std::vector<int>>> groupLayout(const LibraryViewModel& list)
{
    std::vector<std::pair<QString, std::vector<int>>> out;
    // The list must have groups, as they are dereferenced without a check.
    for (const auto& group : *list.groups) {
        std::vector<int> numbers;
        // Byte 15 alone stands for the recording, so ids that differ only in other bytes look the
        // same here.
        for (const auto& entry : group.entries) numbers.push_back(entry.id().bytes[15]);
        out.emplace_back(group.id, numbers);
    }
    return out;
}

inline LibraryViewModel mapList(const Shelf& shelf, LibraryScope scope = LibraryScope::all(),
                                LibraryGrouping grouping = LibraryGrouping::byDate,
                                FoundationKit::Date now = LibraryViewModelMapper::previewReferenceDate(),
                                std::unordered_set<QString> collapsed = {},
                                std::unordered_set<FoundationKit::Uuid> expanded = {})
{
    return LibraryViewModelMapper{}.map(shelf, scope, grouping, now, collapsed, expanded);
}

} // namespace LibraryFeatureTests
