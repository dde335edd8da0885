#pragma once

#include <StoreKit/Fields.h>

#include <optional>
#include <string>

namespace EditorFeature {

// One choice in a row of chips or tiles: the looks sections, the export sheet and the camera card all draw
// their choices from these. The value is also the chip's identity.
template <class Value>
struct PanelChipViewModel {
    Value value{};
    std::string title;
    // A symbol drawn with the title; none for a chip of text alone.
    std::optional<std::string> symbol;
    bool isChosen = false;

    const Value& id() const { return value; }

    bool operator==(const PanelChipViewModel&) const = default;
    STOREKIT_FIELDS(value, title, symbol, isChosen)
};

} // namespace EditorFeature
