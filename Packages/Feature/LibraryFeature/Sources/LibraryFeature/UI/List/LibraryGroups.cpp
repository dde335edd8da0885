/*
 * Splits the library's entries into the list's groups, by date or by project. Each way first works
 * out a place for every entry while counting, then reserves and fills, so entries keep their
 * incoming order within a group. Groups left empty are dropped, and the rest take their count text
 * and folded flag from one shared helper.
 */
#include "LibraryGroups.h"

#include <LibraryFeature/UI/LibraryStrings.h>
#include <LibraryFeature/UI/List/IdHash.h>

#include <QDate>
#include <QDateTime>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace LibraryFeature {

namespace {

RecordingGroupViewModel group(const QString& id, const QString& title, std::optional<FoundationKit::Uuid> projectID,
                              std::vector<EntryViewModel> entries, const std::unordered_set<QString>& collapsedGroups)
{
    // Braces evaluate from left to right, so the size is read before the entries are moved away.
    return {id, title, LibraryStrings::count(static_cast<std::int64_t>(entries.size())), projectID,
            collapsedGroups.contains(id), std::move(entries)};
}

double secondsOf(const QDateTime& time)
{
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

std::vector<RecordingGroupViewModel> dateGroups(const std::vector<EntryViewModel>& entries,
                                                const std::vector<FoundationKit::Date>& created, FoundationKit::Date now,
                                                const std::unordered_set<QString>& collapsedGroups)
{
    const double nowMs = now.secondsSince1970 * 1000.0;
    // Converting an infinite or NaN value to an integer is undefined, so such a time counts as the
    // epoch. Rounding down keeps times before 1970 on the right side: -0.5 ms becomes -1, still
    // the day before.
    const QDate today =
        QDateTime::fromMSecsSinceEpoch(std::isfinite(nowMs) ? static_cast<qint64>(std::floor(nowMs)) : 0, Qt::LocalTime)
            .date();
    // Days are stepped on the calendar and only then turned into instants; subtracting 86400
    // seconds would miss midnight whenever the clocks change.
    const QDateTime todayStart = today.startOfDay();
    const QDateTime yesterdayStart = today.addDays(-1).startOfDay();
    const QDateTime weekStart = today.addDays(-7).startOfDay();
    // Newest first, which the search below relies on. A start that can't be worked out falls back
    // to today's, which leaves its band empty, since today's band has already taken whatever would
    // pass.
    const double starts[3] = {secondsOf(todayStart),
                              yesterdayStart.isValid() ? secondsOf(yesterdayStart) : secondsOf(todayStart),
                              weekStart.isValid() ? secondsOf(weekStart) : secondsOf(todayStart)};

    // Counted first, so each band is allocated once.
    std::vector<std::uint8_t> bandOf(entries.size(), 3);
    std::array<std::size_t, 4> sizes{};
    // The first start an entry reaches decides its band: one made yesterday at noon fails
    // starts[0], passes starts[1] and gets band 1. One that passes none, a NaN time included,
    // keeps the initial 3, Earlier. `created` is indexed unchecked, so it must be at least as long
    // as `entries`.
    for (std::size_t n = 0; n < entries.size(); ++n) {
        for (std::uint8_t i = 0; i < 3; ++i) {
            if (created[n].secondsSince1970 >= starts[i]) {
                bandOf[n] = i;
                break;
            }
        }
        ++sizes[bandOf[n]];
    }
    std::array<std::vector<EntryViewModel>, 4> bands;
    for (std::size_t i = 0; i < bands.size(); ++i) bands[i].reserve(sizes[i]);
    for (std::size_t n = 0; n < entries.size(); ++n) bands[bandOf[n]].push_back(entries[n]);

    namespace Titles = LibraryStrings::Groups;
    // Folding is looked up by these keys, not by the titles, so they must stay the same for a
    // folded band to stay folded.
    static const std::array<QString, 4> keys{QStringLiteral("date.today"), QStringLiteral("date.yesterday"),
                                             QStringLiteral("date.week"), QStringLiteral("date.earlier")};
    const std::array<const QString*, 4> titles{&Titles::today, &Titles::yesterday, &Titles::thisWeek, &Titles::earlier};
    std::vector<RecordingGroupViewModel> groups;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (!bands[i].empty()) groups.push_back(group(keys[i], *titles[i], std::nullopt, std::move(bands[i]), collapsedGroups));
    }
    return groups;
}

std::vector<RecordingGroupViewModel> projectGroups(const std::vector<EntryViewModel>& entries,
                                                   const std::vector<ProjectRowViewModel>& projects,
                                                   const std::unordered_set<QString>& collapsedGroups)
{
    // A project's group is that of its first row; a second row with the same identity finds nothing left.
    std::unordered_map<FoundationKit::Uuid, std::size_t, IdHash> groupOf;
    for (std::size_t i = 0; i < projects.size(); ++i) {
        // try_emplace leaves an existing key alone, which is what lets the first row win; plain
        // assignment would favour the last.
        if (projects[i].projectID) groupOf.try_emplace(*projects[i].projectID, i);
    }
    // One place past the last row: with three projects, rows use 0 to 2 and Unassigned is 3, hence
    // the `+ 1` on both tables.
    const std::size_t unassigned = projects.size();
    // Counted first, so each group is allocated once; entries of a project without a row go nowhere.
    constexpr std::size_t nowhere = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> placeOf(entries.size(), unassigned);
    std::vector<std::size_t> sizes(projects.size() + 1, 0);
    for (std::size_t n = 0; n < entries.size(); ++n) {
        if (const auto& project = entries[n].projectID()) {
            const auto found = groupOf.find(*project);
            // `nowhere` is no valid index, so every use of a place tests for it before touching
            // `sizes` or `members`.
            placeOf[n] = found == groupOf.end() ? nowhere : found->second;
        }
        if (placeOf[n] != nowhere) ++sizes[placeOf[n]];
    }
    std::vector<std::vector<EntryViewModel>> members(projects.size() + 1);
    for (std::size_t i = 0; i < members.size(); ++i) members[i].reserve(sizes[i]);
    for (std::size_t n = 0; n < entries.size(); ++n) {
        if (placeOf[n] != nowhere) members[placeOf[n]].push_back(entries[n]);
    }

    std::vector<RecordingGroupViewModel> groups;
    for (std::size_t i = 0; i < projects.size(); ++i) {
        const auto& row = projects[i];
        // Skips rows that stand for no project, repeated rows and projects without entries.
        if (!row.projectID || members[i].empty()) continue;
        groups.push_back(group(QStringLiteral("project.") + QString::fromStdString(row.projectID->toString()), row.title,
                               row.projectID, std::move(members[i]), collapsedGroups));
    }
    // Comes after the loop so that it is the last group.
    if (!members[unassigned].empty()) {
        groups.push_back(group(QStringLiteral("project.unassigned"), LibraryStrings::Groups::unassigned, std::nullopt,
                               std::move(members[unassigned]), collapsedGroups));
    }
    return groups;
}

} // namespace LibraryFeature
