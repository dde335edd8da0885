#pragma once

#include <LibraryFeature/Domain/ShelfEntry.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>

#include <FoundationKit/Date.h>

#include <QString>

#include <unordered_set>
#include <vector>

namespace LibraryFeature {

// An entry the scope let through: the shelf's entry (for its date) and its model (for its project).
struct KeptEntry {
    const ShelfEntry* entry;
    EntryViewModel view;
};

// Today, Yesterday, This Week (the six days before yesterday) and Earlier, each starting at a local midnight,
// so a day of 23 or 25 hours is still one day. A date after `now` is today's. Empty bands are left out.
std::vector<RecordingGroupViewModel> dateGroups(const std::vector<KeptEntry>& kept, FoundationKit::Date now,
                                                const std::unordered_set<QString>& collapsedGroups);

// One group per project row, in the rows' order, then Unassigned. A group's key depends only on its project's
// identity, so its folding survives a rename. Entries of a project without a row are in no group.
std::vector<RecordingGroupViewModel> projectGroups(const std::vector<KeptEntry>& kept,
                                                   const std::vector<ProjectRowViewModel>& projects,
                                                   const std::unordered_set<QString>& collapsedGroups);

} // namespace LibraryFeature
