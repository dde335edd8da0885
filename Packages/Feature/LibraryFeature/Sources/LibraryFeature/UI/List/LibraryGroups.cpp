#include "LibraryGroups.h"

#include <LibraryFeature/UI/LibraryStrings.h>

#include <QDate>
#include <QDateTime>

#include <array>
#include <cmath>
#include <unordered_map>

namespace LibraryFeature {

namespace {

RecordingGroupViewModel group(const QString& id, const QString& title, std::optional<FoundationKit::Uuid> projectID,
                              std::vector<EntryViewModel> entries, const std::unordered_set<QString>& collapsedGroups)
{
    return {id, title, LibraryStrings::count(static_cast<std::int64_t>(entries.size())), projectID,
            collapsedGroups.contains(id), std::move(entries)};
}

double secondsOf(const QDateTime& time)
{
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

std::vector<RecordingGroupViewModel> dateGroups(const std::vector<KeptEntry>& kept, FoundationKit::Date now,
                                                const std::unordered_set<QString>& collapsedGroups)
{
    const double nowMs = now.secondsSince1970 * 1000.0;
    const QDate today =
        QDateTime::fromMSecsSinceEpoch(std::isfinite(nowMs) ? static_cast<qint64>(std::floor(nowMs)) : 0, Qt::LocalTime)
            .date();
    const QDateTime todayStart = today.startOfDay();
    const QDateTime yesterdayStart = today.addDays(-1).startOfDay();
    const QDateTime weekStart = today.addDays(-7).startOfDay();
    const double starts[3] = {secondsOf(todayStart),
                              yesterdayStart.isValid() ? secondsOf(yesterdayStart) : secondsOf(todayStart),
                              weekStart.isValid() ? secondsOf(weekStart) : secondsOf(todayStart)};

    std::array<std::vector<EntryViewModel>, 4> bands;
    for (const auto& pair : kept) {
        const double created = pair.entry->main.recording.created.secondsSince1970;
        std::size_t band = 3;
        for (std::size_t i = 0; i < 3; ++i) {
            if (created >= starts[i]) {
                band = i;
                break;
            }
        }
        bands[band].push_back(pair.view);
    }

    namespace Titles = LibraryStrings::Groups;
    static const std::array<QString, 4> keys{QStringLiteral("date.today"), QStringLiteral("date.yesterday"),
                                             QStringLiteral("date.week"), QStringLiteral("date.earlier")};
    const std::array<const QString*, 4> titles{&Titles::today, &Titles::yesterday, &Titles::thisWeek, &Titles::earlier};
    std::vector<RecordingGroupViewModel> groups;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (!bands[i].empty()) groups.push_back(group(keys[i], *titles[i], std::nullopt, std::move(bands[i]), collapsedGroups));
    }
    return groups;
}

std::vector<RecordingGroupViewModel> projectGroups(const std::vector<KeptEntry>& kept,
                                                   const std::vector<ProjectRowViewModel>& projects,
                                                   const std::unordered_set<QString>& collapsedGroups)
{
    std::unordered_map<FoundationKit::Uuid, std::vector<EntryViewModel>> byProject;
    std::vector<EntryViewModel> unassigned;
    for (const auto& pair : kept) {
        if (const auto& project = pair.view.projectID()) {
            byProject[*project].push_back(pair.view);
        } else {
            unassigned.push_back(pair.view);
        }
    }

    std::vector<RecordingGroupViewModel> groups;
    for (const auto& row : projects) {
        if (!row.projectID) continue;
        auto found = byProject.find(*row.projectID);
        if (found == byProject.end() || found->second.empty()) continue;
        groups.push_back(group(QStringLiteral("project.") + QString::fromStdString(row.projectID->toString()), row.title,
                               row.projectID, std::move(found->second), collapsedGroups));
    }
    if (!unassigned.empty()) {
        groups.push_back(group(QStringLiteral("project.unassigned"), LibraryStrings::Groups::unassigned, std::nullopt,
                               std::move(unassigned), collapsedGroups));
    }
    return groups;
}

} // namespace LibraryFeature
