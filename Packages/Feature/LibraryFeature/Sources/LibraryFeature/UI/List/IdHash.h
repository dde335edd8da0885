#pragma once

#include <FoundationKit/Uuid.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace LibraryFeature {

// Identities are random: two words folded together hash as well as every byte, at a fraction of the cost of
// the byte-wise standard hash. For the list's tables that are looked up once per row.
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

} // namespace LibraryFeature
