#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace FoundationKit {

// A 128-bit identifier. Text form: 36 characters, 8-4-4-4-12 hexadecimal groups, written upper case.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // A fresh random (version 4) identifier.
    static Uuid random();
    // Accepts exactly the 36-character hyphenated form, in either case; nothing else.
    static std::optional<Uuid> parse(std::string_view text);

    std::string toString() const;
    bool isNull() const;

    // Two words at a time: identities are compared in long runs (cut lists, placed zooms, whole takes), and the
    // byte-wise comparison calls memcmp for every pair.
    constexpr bool operator==(const Uuid& other) const
    {
        const auto mine = std::bit_cast<std::array<std::uint64_t, 2>>(bytes);
        const auto theirs = std::bit_cast<std::array<std::uint64_t, 2>>(other.bytes);
        return ((mine[0] ^ theirs[0]) | (mine[1] ^ theirs[1])) == 0;
    }
    auto operator<=>(const Uuid&) const = default;
};

} // namespace FoundationKit

template <>
struct std::hash<FoundationKit::Uuid> {
    std::size_t operator()(const FoundationKit::Uuid& id) const noexcept
    {
        std::size_t h = 1469598103934665603ull;
        for (auto b : id.bytes) {
            h = (h ^ b) * 1099511628211ull;
        }
        return h;
    }
};
