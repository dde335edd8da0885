#pragma once

#include <FoundationKit/EnumText.h>

#include <array>

namespace SettingsFeatureInterface {

// A section of the settings window.
enum class SettingsSection { cloudCopies, permissions };

constexpr std::array<SettingsSection, 2> allCases(FoundationKit::EnumTag<SettingsSection>)
{
    return {SettingsSection::cloudCopies, SettingsSection::permissions};
}

} // namespace SettingsFeatureInterface
