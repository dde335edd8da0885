#include "LibraryViewModel.h"

#include <cstdint>
#include <cstring>

namespace LibraryFeature {

namespace {

// Identities are random: two words folded together hash as well as every byte, at a fraction of the cost.
// Each entry is looked up twice (flat and in its group), so the given set is copied into one of these once.
struct IdHash {
    std::size_t operator()(const FoundationKit::Uuid& id) const noexcept
    {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::memcpy(&high, id.bytes.data(), 8);
        std::memcpy(&low, id.bytes.data() + 8, 8);
        return static_cast<std::size_t>((high ^ (low * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull >> 7);
    }
};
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
