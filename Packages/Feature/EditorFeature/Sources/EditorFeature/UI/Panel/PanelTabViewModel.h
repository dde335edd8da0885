#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

#include <StoreKit/Fields.h>

#include <string>
#include <string_view>

namespace EditorFeature {

// One button of the inspector's rail.
struct PanelTabViewModel {
    PanelTab tab = PanelTab::cursor;
    // Tooltip and accessible name.
    std::string title;
    // A DesignKit symbol name.
    std::string symbol;
    // The tab shown now.
    bool isChosen = false;
    // What the tab sets is switched on in the recording: a small dot on the button.
    bool isActive = false;

    // For telling buttons apart when the rail changes: the tab's raw value.
    std::string_view id() const { return toString(tab); }

    bool operator==(const PanelTabViewModel&) const = default;
    STOREKIT_FIELDS(tab, title, symbol, isChosen, isActive)
};

} // namespace EditorFeature
