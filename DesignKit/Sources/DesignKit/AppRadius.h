/*
 * Pairs each corner radius with its size in points.
 */
#pragma once

#include "DesignKit/RawValue.h"

#include <array>

namespace DesignKit {

// The corner radii, in points.
enum class AppRadius { thumbnail, marker, track, field, box, card };

constexpr std::array<AppRadius, 6> allCases(FoundationKit::EnumTag<AppRadius>)
{
    using enum AppRadius;
    return {thumbnail, marker, track, field, box, card};
}

constexpr double rawValue(AppRadius radius)
{
    // Looked up by the enumerator's position, so this order must match the enum: track is third
    // and gives 6.
    constexpr double values[] = {4, 5, 6, 7, 8, 9};
    return values[static_cast<int>(radius)];
}

} // namespace DesignKit
