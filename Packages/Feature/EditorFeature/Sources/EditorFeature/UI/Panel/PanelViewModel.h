#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/Panel/PanelTabViewModel.h"

#include <StoreKit/Fields.h>

#include <string>
#include <string_view>
#include <vector>

namespace EditorFeature {

// The reset button reads the same on every tab.
inline constexpr std::string_view panelResetTitle = "Reset";
inline constexpr std::string_view panelResetHelp = "Restore default settings for this section";

// What the inspector's frame shows: the rail, the header with its title and reset button, and whether the
// cursor preview stands between header and sections.
struct PanelViewModel {
    // In rail order.
    std::vector<PanelTabViewModel> tabs;
    // The tab whose section is shown.
    PanelTab shown = PanelTab::cursor;
    std::string title;
    bool showsCursorPreview = false;
    bool canReset = false;
    std::string resetTitle{panelResetTitle};
    std::string resetHelp{panelResetHelp};

    // Before the first recording update: no buttons, a blank title, no reset and no preview.
    static const PanelViewModel& empty();

    bool operator==(const PanelViewModel&) const = default;
    STOREKIT_FIELDS(tabs, shown, title, showsCursorPreview, canReset, resetTitle, resetHelp)
};

} // namespace EditorFeature
