/*
 * Turns a shelf into a finished list: it filters the entries by scope, makes or reuses the content
 * of their rows, groups them, and fills in the heading, note and foot. The public forms of map all
 * lead to mapping, which does the work in one pass over the shelf's entries. A Memory links one
 * call to the next: mapping compares against what it holds, then replaces its contents and day,
 * and map afterwards stores the shelf, scope and grouping they belong to. The Memory is written
 * without a lock, so two calls running at once must not share one.
 */
#include "LibraryViewModelMapper.h"

#include <LibraryFeature/UI/LibraryStrings.h>
#include <LibraryFeature/UI/List/IdHash.h>
#include <LibraryFeature/UI/List/LibraryGroups.h>
#include <LibraryFeature/UI/List/LibraryRowTexts.h>

#include <unordered_map>

namespace LibraryFeature {

namespace {

// The result is a reference into `projects`, so it must be read before that object is moved from
// or destroyed.
const ProjectRowViewModel& scopeRow(const LibraryScope& scope, const ProjectsViewModel& projects)
{
    if (scope.isUnassigned()) return projects.unassigned;
    if (const auto id = scope.projectID()) {
        for (const auto& row : projects.projects) {
            if (row.projectID == id) return row;
        }
    }
    // All, or a project that is gone.
    return projects.all;
}

// An entry without a project passes for all and for unassigned, but not for a project scope, where
// an empty optional never equals a set one.
bool letsThrough(const LibraryScope& scope, const std::optional<FoundationKit::Uuid>& project)
{
    if (scope.isAll()) return true;
    if (scope.isUnassigned()) return !project;
    return project == scope.projectID();
}

// A search decides the text before the scope does. With all recordings in scope and files coming
// in there is no note, even while the shelf is being read.
std::optional<QString> note(bool anyListed, bool searching, const LibraryScope& scope, const Shelf& shelf)
{
    namespace Texts = LibraryStrings::List;
    if (anyListed) return std::nullopt;
    std::optional<QString> said;
    if (searching) said = Texts::noMatch(QString::fromStdString(shelf.search));
    else if (scope.isAll()) said = shelf.incoming.empty() ? std::optional(Texts::emptyLibrary) : std::nullopt;
    else said = scope.isUnassigned() ? Texts::emptyUnassigned : Texts::emptyProject;
    if (!shelf.isReading || !said) return said;
    // Nothing found so far is not nothing there.
    if (scope.isAll() && !searching) return Texts::stillReading;
    // Joins two sentences whatever the first ends with: "No match." gets a space, "No match" gets
    // a full stop and a space.
    return *said + (said->endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) + Texts::restStillReading;
}

} // namespace

FoundationKit::Date LibraryViewModelMapper::previewReferenceDate()
{
    static const FoundationKit::Date reference{1'700'000'000};
    return reference;
}

LibraryViewModel LibraryViewModelMapper::map(const Shelf& shelf) const
{
    return map(shelf, LibraryScope::all(), LibraryGrouping::byDate, previewReferenceDate(), {}, {});
}

LibraryViewModel LibraryViewModelMapper::map(const Shelf& shelf, const LibraryScope& scope, LibraryGrouping grouping,
                                             FoundationKit::Date now,
                                             const std::unordered_set<QString>& collapsedGroups,
                                             const std::unordered_set<FoundationKit::Uuid>& expandedEntries) const
{
    return mapping(shelf, scope, grouping, now, collapsedGroups, expandedEntries, nullptr);
}

LibraryViewModel LibraryViewModelMapper::map(const std::shared_ptr<const Shelf>& shelf, const LibraryScope& scope,
                                             LibraryGrouping grouping, FoundationKit::Date now,
                                             const std::unordered_set<QString>& collapsedGroups,
                                             const std::unordered_set<FoundationKit::Uuid>& expandedEntries,
                                             Memory& memory) const
{
    // The memory must still describe the previous mapping while this one runs; storing the new
    // shelf first would compare the shelf with itself and keep outdated rows. Holding the shared
    // pointer afterwards keeps the old entries alive for the next comparison.
    auto list = mapping(*shelf, scope, grouping, now, collapsedGroups, expandedEntries, &memory);
    memory.shelf = shelf;
    memory.scope = scope;
    memory.grouping = grouping;
    return list;
}

LibraryViewModel LibraryViewModelMapper::mapping(const Shelf& shelf, const LibraryScope& scope,
                                                 LibraryGrouping grouping, FoundationKit::Date now,
                                                 const std::unordered_set<QString>& collapsedGroups,
                                                 const std::unordered_set<FoundationKit::Uuid>& expandedEntries,
                                                 Memory* memory) const
{
    ProjectsViewModel projects = projectsMapper.map(shelf);

    // The first of two projects sharing an identity names them.
    std::unordered_map<FoundationKit::Uuid, QString, IdHash> projectNames;
    for (const auto& project : shelf.catalog.projects)
        projectNames.try_emplace(project.id, QString::fromStdString(project.name));

    const bool isAll = scope.isAll();
    // Grouping by project applies to all recordings only. In a project scope a request for
    // byProject gives date bands, and the list reports byDate as its grouping.
    const LibraryGrouping inEffect = isAll ? grouping : LibraryGrouping::byDate;
    const bool showsProjectNames = isAll && inEffect == LibraryGrouping::byDate;
    const bool searching = !shelf.search.empty();

    // Looked up once per entry: a cheaper hash than the standard one.
    const std::unordered_set<FoundationKit::Uuid, IdHash> expandedIDs(expandedEntries.begin(), expandedEntries.end());

    LibraryRowTexts texts(now);
    std::vector<EntryViewModel> entries;
    std::vector<FoundationKit::Date> created; // for the date bands
    entries.reserve(shelf.entries.size());
    created.reserve(shelf.entries.size());
    // The texts of a row depend on the day it is mapped on, the visible project name on the scope and grouping.
    const Shelf* remembered = memory && memory->shelf && memory->shelf->entries.size() == shelf.entries.size() &&
                                      memory->contents.size() == shelf.entries.size() &&
                                      memory->today == texts.today() && memory->scope == scope &&
                                      memory->grouping == grouping
                                  ? memory->shelf.get()
                                  : nullptr;
    // Indexed by place in the shelf, not in the list, so that the next mapping can look an entry
    // up before knowing what the scope lets through. Entries that are filtered out leave an empty
    // slot.
    std::vector<std::optional<Shared<EntryViewModel::Content>>> made;
    if (memory) made.resize(shelf.entries.size());
    for (std::size_t index = 0; index < shelf.entries.size(); ++index) {
        const auto& entry = shelf.entries[index];
        const auto& mainRecording = entry.main.recording;
        std::optional<FoundationKit::Uuid> project;
        if (auto assigned = shelf.catalog.assignments.find(mainRecording.id);
            assigned != shelf.catalog.assignments.end())
            project = assigned->second;
        if (!letsThrough(scope, project)) continue;

        std::optional<QString> projectName;
        if (project) {
            if (auto named = projectNames.find(*project); named != projectNames.end()) projectName = named->second;
        }
        // Reuse is by place: a shelf with one entry more fails the size test above, and all rows
        // are made again. A slot can also be empty here, when an entry was filtered out last time
        // and has since been assigned to this scope.
        const auto* kept = remembered && memory->contents[index] ? &*memory->contents[index] : nullptr;
        // Project and name come from the catalog, not from the entry, so an equal entry alone is
        // not enough: renaming a project has to remake its rows. The entry, the largest
        // comparison, is left for last.
        if (kept && !((*kept)->projectID == project && (*kept)->projectName == projectName &&
                      remembered->entries[index] == entry))
            kept = nullptr;
        const bool isExpanded = searching || (!expandedIDs.empty() && expandedIDs.contains(mainRecording.id));
        if (kept) {
            entries.push_back(EntryViewModel{*kept, isExpanded});
        } else {
            std::vector<RecordingRowViewModel> under;
            under.reserve(entry.under.size());
            for (const auto& recording : entry.under) under.push_back(texts.row(recording, std::nullopt, markMapper));
            // Copied before `projectName` is moved into the content below. The content keeps the
            // name in any case; only the row's visible copy depends on scope and grouping.
            auto visible = showsProjectNames ? projectName : std::nullopt;
            EntryViewModel::Content content{texts.row(entry.main, std::move(visible), markMapper), std::move(under),
                                            project, std::move(projectName),
                                            LibraryRowTexts::camerasShort(mainRecording)};
            entries.push_back(EntryViewModel{std::move(content), isExpanded});
        }
        // Taken from the entry just added, so kept and new content are remembered alike, and the
        // next mapping can hand out the same object.
        if (memory) made[index] = entries.back().content;
        // Stays parallel to `entries`, one date for each entry let through, because the date bands
        // are made from the two together.
        created.push_back(mainRecording.created);
    }

    // Declared outside the choice below because `folded` is a reference and must not outlive the
    // set it names. During a search it stands in for the user's folding, which is left untouched.
    const std::unordered_set<QString> noneFolded;
    const auto& folded = searching ? noneFolded : collapsedGroups;
    std::vector<RecordingGroupViewModel> groups;
    if (!entries.empty()) {
        groups = inEffect == LibraryGrouping::byProject ? projectGroups(entries, projects.projects, folded)
                                                        : dateGroups(entries, created, now, folded);
    }

    std::vector<IncomingRowViewModel> incoming;
    incoming.reserve(shelf.incoming.size());
    for (const auto& file : shelf.incoming) incoming.push_back(LibraryRowTexts::incoming(file));

    LibraryViewModel list;
    // The note and the count read `entries`, so both come before it is moved into the list.
    list.note = note(!entries.empty(), searching, scope, shelf);
    list.countText = LibraryStrings::count(static_cast<std::int64_t>(entries.size()), shelf.isReading);
    if (shelf.isReading) {
        // Marks a group's count as a lower bound while reading goes on: "12" becomes "12+".
        for (auto& group : groups) group.countText += QStringLiteral("+");
    }
    // Points into `projects`, so title and symbol are copied out before `projects` is moved into
    // the list.
    const ProjectRowViewModel& titleRow = scopeRow(scope, projects);
    list.scopeTitle = titleRow.title;
    list.scopeSymbol = titleRow.symbol;
    // A search in effect keeps the field visible even when the shelf counts no recordings; the
    // grouping toggle has no such exception.
    list.showsSearch = searching || shelf.counts.all > 0;
    list.showsGroupingToggle = isAll && shelf.counts.all > 0;
    list.scope = scope;
    list.grouping = inEffect;
    list.incoming = std::move(incoming);
    list.entries = std::move(entries);
    list.groups = std::move(groups);
    list.projects = std::move(projects);
    if (shelf.copies) list.foot = footMapper.map(*shelf.copies);
    if (memory) {
        // Replaced only now because `kept` pointed into the old contents throughout the loop.
        memory->contents = std::move(made);
        memory->today = texts.today();
    }
    return list;
}

} // namespace LibraryFeature
