#pragma once

#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// A picture button of the name column: lit while its picture shows at the playhead.
struct EyeViewModel {
    bool isLit = false;
    std::string symbol;
    std::string help;

    bool operator==(const EyeViewModel&) const = default;
    STOREKIT_FIELDS(isLit, symbol, help)
};

} // namespace EditorFeature
