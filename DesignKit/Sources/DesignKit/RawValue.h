#pragma once

#include <FoundationKit/EnumText.h>

#include <optional>

namespace DesignKit {

// Length tokens carry a value in points. Each such enumeration E provides, in this namespace,
//   double rawValue(E);
//   constexpr std::array<E, N> allCases(FoundationKit::EnumTag<E>);   (declaration order)
// and fromRawValue<E>(length) finds the case whose value equals the length exactly.
template <class E>
std::optional<E> fromRawValue(double length)
{
    for (E value : allCases(FoundationKit::EnumTag<E>{})) {
        if (rawValue(value) == length) return value;
    }
    return std::nullopt;
}

} // namespace DesignKit
