#pragma once

#include "EditorFeature/UI/Header/HeaderPart.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>

namespace EditorFeature {

// The header state's fields its view model is made from.
struct HeaderViewModelInput {
    HeaderPart part;
    bool isRenaming = false;
    std::string typedName;
    // Whole percent of this recording's running export.
    std::optional<int> exportPercent;
    bool showsPresets = false;

    bool operator==(const HeaderViewModelInput&) const = default;
    STOREKIT_FIELDS(part, isRenaming, typedName, exportPercent, showsPresets)
};

} // namespace EditorFeature
