#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>

namespace EditorFeature {

// What would arrive in a room opened between two pieces: a recording from the list fills the first three,
// files from outside only the name of the first file. The picture compares by identity.
struct ComingViewModel {
    std::optional<FoundationKit::Uuid> guest;
    std::optional<std::string> lengthText;
    std::optional<Picture> picture;
    // The first file's name without its ending.
    std::optional<std::string> fileName;

    bool operator==(const ComingViewModel&) const = default;
    STOREKIT_FIELDS(guest, lengthText, picture, fileName)
};

} // namespace EditorFeature
