/*
 * Tallies shelf entries per project through each entry's main recording.
 */
#include "ShelfCounts.h"

namespace LibraryFeature {

ShelfCounts::ShelfCounts(const std::vector<ShelfEntry>& entries,
                         const std::unordered_map<FoundationKit::Uuid, FoundationKit::Uuid>& assignments)
    : all(static_cast<std::int64_t>(entries.size()))
{
    std::int64_t assigned = 0;
    // Walking entries, not assignments, ignores assignments without an entry: five entries, three
    // assigned, leave two unassigned.
    for (const auto& entry : entries) {
        const auto found = assignments.find(entry.main.recording.id);
        if (found == assignments.end()) continue;
        ++byProject[found->second];
        ++assigned;
    }
    unassigned = all - assigned;
}

} // namespace LibraryFeature
