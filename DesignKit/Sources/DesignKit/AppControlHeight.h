#pragma once

#include "DesignKit/RawValue.h"

#include <array>

namespace DesignKit {

// The heights of buttons, chips and pills, in points.
enum class AppControlHeight { small, compact, regular, large };

constexpr std::array<AppControlHeight, 4> allCases(FoundationKit::EnumTag<AppControlHeight>)
{
    using enum AppControlHeight;
    return {small, compact, regular, large};
}

constexpr double rawValue(AppControlHeight height)
{
    constexpr double values[] = {22, 24, 26, 30};
    return values[static_cast<int>(height)];
}

} // namespace DesignKit
