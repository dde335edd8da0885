#pragma once

#include "EditorFeature/Domain/Model/AngleShowing.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>

namespace EditorFeature {

// One of the playhead's picture buttons: the recording's own (no file) or an angle's.
struct EyeInput {
    std::optional<std::string> file;
    // The number key that shows it.
    int number = 0;
    std::optional<AngleShowing> showing;

    bool operator==(const EyeInput&) const = default;
    STOREKIT_FIELDS(file, number, showing)
};

} // namespace EditorFeature
