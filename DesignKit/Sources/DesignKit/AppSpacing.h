/*
 * Pairs each spacing step with its size in points, from 2 to 22.
 */
#pragma once

#include "DesignKit/RawValue.h"

#include <array>

namespace DesignKit {

// The spacing scale, in points.
enum class AppSpacing { xxxs, xxs, xs, sm, md, lg, xl, xxl, xxxl };

constexpr std::array<AppSpacing, 9> allCases(FoundationKit::EnumTag<AppSpacing>)
{
    using enum AppSpacing;
    return {xxxs, xxs, xs, sm, md, lg, xl, xxl, xxxl};
}

constexpr double rawValue(AppSpacing spacing)
{
    // Looked up by the enumerator's position, so a step inserted in the enum needs its value
    // inserted here too.
    constexpr double values[] = {2, 3, 4, 6, 8, 10, 14, 18, 22};
    return values[static_cast<int>(spacing)];
}

} // namespace DesignKit
