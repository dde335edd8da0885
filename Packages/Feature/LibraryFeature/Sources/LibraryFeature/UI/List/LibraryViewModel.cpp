#include "LibraryViewModel.h"

#include <LibraryFeature/UI/LibraryStrings.h>
#include <LibraryFeature/UI/List/IdHash.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace LibraryFeature {

namespace {

using IdSet = std::unordered_set<FoundationKit::Uuid, IdHash>;

std::vector<EntryViewModel> refolded(const std::vector<EntryViewModel>& entries, const IdSet& expandedEntries,
                                     bool forceExpanded)
{
    std::vector<EntryViewModel> out;
    out.reserve(entries.size());
    for (const auto& entry : entries) {
        const bool expanded = forceExpanded || (!expandedEntries.empty() && expandedEntries.contains(entry.id()));
        out.push_back({entry.content, expanded});
    }
    return out;
}

// True when every entry already shows as it would refolded: a list that arrives folded as the panel wants
// keeps its rows instead of being copied on the GUI thread.
bool alreadyFolded(const std::vector<EntryViewModel>& entries, const IdSet& expandedEntries, bool forceExpanded)
{
    for (const auto& entry : entries) {
        const bool expanded = forceExpanded || (!expandedEntries.empty() && expandedEntries.contains(entry.id()));
        if (entry.isExpanded != expanded) return false;
    }
    return true;
}

} // namespace

QString RecordingRowViewModel::help() const
{
    return LibraryStrings::Row::help(name, sourceTitle);
}

LibraryViewModel LibraryViewModel::applying(const std::unordered_set<QString>& collapsedGroups,
                                            const std::unordered_set<FoundationKit::Uuid>& expandedEntries,
                                            bool forceExpanded) const
{
    const IdSet expanded(expandedEntries.begin(), expandedEntries.end());
    LibraryViewModel out = *this;
    if (!alreadyFolded(*entries, expanded, forceExpanded)) out.entries = refolded(*entries, expanded, forceExpanded);
    const bool groupsFolded = std::all_of(groups->begin(), groups->end(), [&](const RecordingGroupViewModel& group) {
        return group.isCollapsed == (!forceExpanded && collapsedGroups.contains(group.id))
            && alreadyFolded(group.entries, expanded, forceExpanded);
    });
    if (groupsFolded) return out;
    std::vector<RecordingGroupViewModel> folded;
    folded.reserve(groups->size());
    for (const auto& group : *groups) {
        folded.push_back({group.id, group.title, group.countText, group.projectID,
                          !forceExpanded && collapsedGroups.contains(group.id),
                          refolded(group.entries, expanded, forceExpanded)});
    }
    out.groups = std::move(folded);
    return out;
}

} // namespace LibraryFeature
