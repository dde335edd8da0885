#pragma once

#include <LibraryFeature/UI/List/LibraryViewModel.h>

#include <FoundationKit/Date.h>

#include <QString>

#include <unordered_set>
#include <vector>

namespace LibraryFeature {

// Today, Yesterday, This Week (the six days before yesterday) and Earlier, each starting at a local midnight,
// so a day of 23 or 25 hours is still one day. A date after `now` is today's. Empty bands are left out.
// `created` holds when each entry's main recording was made, in the entries' order.
std::vector<RecordingGroupViewModel> dateGroups(const std::vector<EntryViewModel>& entries,
                                                const std::vector<FoundationKit::Date>& created, FoundationKit::Date now,
                                                const std::unordered_set<QString>& collapsedGroups);

// One group per project row, in the rows' order, then Unassigned. A group's key depends only on its project's
// identity, so its folding survives a rename. Entries of a project without a row are in no group.
std::vector<RecordingGroupViewModel> projectGroups(const std::vector<EntryViewModel>& entries,
                                                   const std::vector<ProjectRowViewModel>& projects,
                                                   const std::unordered_set<QString>& collapsedGroups);

} // namespace LibraryFeature
