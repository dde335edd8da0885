#include "LibraryViewModel.h"

#include <LibraryFeature/UI/LibraryStrings.h>
#include <LibraryFeature/UI/List/IdHash.h>

#include <cstddef>
#include <optional>

namespace LibraryFeature {

namespace {

using IdSet = std::unordered_set<FoundationKit::Uuid, IdHash>;

// The entries folded anew, or nothing when every one already shows as wanted: a list that arrives folded as the
// panel wants keeps its rows instead of being copied on the GUI thread. One pass either way: the entries
// before the first that changes are copied as they are.
std::optional<std::vector<EntryViewModel>> refolded(const std::vector<EntryViewModel>& entries,
                                                    const IdSet& expandedEntries, bool forceExpanded)
{
    const auto wanted = [&](const EntryViewModel& entry) {
        return forceExpanded || (!expandedEntries.empty() && expandedEntries.contains(entry.id()));
    };
    std::size_t n = 0;
    while (n < entries.size() && entries[n].isExpanded == wanted(entries[n])) ++n;
    if (n == entries.size()) return std::nullopt;
    std::vector<EntryViewModel> out;
    out.reserve(entries.size());
    out.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(n));
    for (; n < entries.size(); ++n) out.push_back({entries[n].content, wanted(entries[n])});
    return out;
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
    if (auto flat = refolded(*entries, expanded, forceExpanded)) out.entries = std::move(*flat);
    // Groups are copied only from the first one that changes.
    std::optional<std::vector<RecordingGroupViewModel>> folded;
    for (std::size_t i = 0; i < groups->size(); ++i) {
        const auto& group = (*groups)[i];
        const bool collapsed = !forceExpanded && collapsedGroups.contains(group.id);
        auto groupEntries = refolded(group.entries, expanded, forceExpanded);
        if (!folded && collapsed == group.isCollapsed && !groupEntries) continue;
        if (!folded) {
            folded.emplace();
            folded->reserve(groups->size());
            folded->insert(folded->end(), groups->begin(), groups->begin() + static_cast<std::ptrdiff_t>(i));
        }
        folded->push_back({group.id, group.title, group.countText, group.projectID, collapsed,
                           groupEntries ? std::move(*groupEntries) : group.entries});
    }
    if (folded) out.groups = std::move(*folded);
    return out;
}

} // namespace LibraryFeature
