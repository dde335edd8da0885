/*
 * Names the inspector's tabs and settles which one is shown. panelTabs lists them all regardless
 * of the recording, while showingTab redirects a tab whose content is missing.
 */
#include "EditorFeature/Domain/Model/PanelValues.h"

namespace EditorFeature {

std::string_view toString(PanelTab value)
{
    switch (value) {
    case PanelTab::cursor: return "cursor";
    case PanelTab::zoom: return "zoom";
    case PanelTab::backdrop: return "backdrop";
    case PanelTab::audio: return "audio";
    case PanelTab::camera: return "camera";
    }
    return "cursor";
}

std::optional<PanelTab> fromString(FoundationKit::EnumTag<PanelTab>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<PanelTab>, text);
}

std::vector<PanelTab> panelTabs(bool, bool)
{
    return {RodeDid::allCases<PanelTab>.begin(), RodeDid::allCases<PanelTab>.end()};
}

PanelTab showingTab(PanelTab wanted, bool hasPointer, bool hasCamera)
{
    switch (wanted) {
    case PanelTab::zoom:
    case PanelTab::backdrop:
    case PanelTab::audio: return wanted;
    case PanelTab::cursor:
        if (hasPointer) return wanted;
        break;
    case PanelTab::camera:
        if (hasCamera) return wanted;
        break;
    }
    // Reached when the wanted tab lacks its content: camera without a camera gives cursor if there
    // is a pointer, otherwise zoom, which needs neither.
    return hasPointer ? PanelTab::cursor : PanelTab::zoom;
}

} // namespace EditorFeature
