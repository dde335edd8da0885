#include "LibraryViewModel.h"

#include <LibraryFeature/UI/List/IdHash.h>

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

} // namespace

LibraryViewModel LibraryViewModel::applying(const std::unordered_set<QString>& collapsedGroups,
                                            const std::unordered_set<FoundationKit::Uuid>& expandedEntries,
                                            bool forceExpanded) const
{
    const IdSet expanded(expandedEntries.begin(), expandedEntries.end());
    LibraryViewModel out = *this;
    out.entries = refolded(*entries, expanded, forceExpanded);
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
