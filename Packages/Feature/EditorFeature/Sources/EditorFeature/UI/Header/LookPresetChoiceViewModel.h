#pragma once

#include "EditorFeature/Domain/Model/Looks.h"

#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// One row of the presets popover; its preset is its identity.
struct LookPresetChoiceViewModel {
    LookPreset preset = LookPreset::cleanDemo;
    std::string title;
    // One line of what the preset sets.
    std::string detail;
    std::string symbol;

    const LookPreset& id() const { return preset; }

    bool operator==(const LookPresetChoiceViewModel&) const = default;
    STOREKIT_FIELDS(preset, title, detail, symbol)
};

} // namespace EditorFeature
