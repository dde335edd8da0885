#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace FoundationKit {

// Enumerations stored by their case name. Each such enumeration E provides, in its own namespace:
//   std::string_view toString(E);
//   std::optional<E> fromString(EnumTag<E>, std::string_view);   (usually through findCase)
// and, where the type lists its cases, a constexpr array allCases in declaration order.
template <class E>
struct EnumTag {};

template <class E>
std::optional<E> enumFromString(std::string_view text)
{
    return fromString(EnumTag<E>{}, text);
}

template <class E, std::size_t N>
std::optional<E> findCase(const std::array<E, N>& cases, std::string_view text)
{
    for (E value : cases) {
        if (toString(value) == text) return value;
    }
    return std::nullopt;
}

} // namespace FoundationKit
