#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>

namespace EditorFeature {

// What is carried over the tracks, as the room shows it in its chip.
struct ComingViewModel {
    // A carried recording.
    std::optional<FoundationKit::Uuid> guest;
    // The carried recording's length; none for files.
    std::optional<std::string> lengthText;
    std::optional<Picture> picture;
    // The first carried file's name without its extension; none for recordings.
    std::optional<std::string> fileName;

    bool operator==(const ComingViewModel&) const = default;
    STOREKIT_FIELDS(guest, lengthText, picture, fileName)
};

} // namespace EditorFeature
