#pragma once

#include <LibraryFeature/Domain/ShelfEntry.h>

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace LibraryFeature {

// The numbers of the scopes. Only entries count; recordings listed under another count nowhere.
struct ShelfCounts {
    std::int64_t all = 0;
    std::unordered_map<FoundationKit::Uuid, std::int64_t> byProject; // no key for a project with none
    std::int64_t unassigned = 0;

    ShelfCounts() = default;
    ShelfCounts(const std::vector<ShelfEntry>& entries,
                const std::unordered_map<FoundationKit::Uuid, FoundationKit::Uuid>& assignments);

    bool operator==(const ShelfCounts&) const = default;
};

} // namespace LibraryFeature
