/*
 * Turns the panel's input into the frame's model, with one button for each tab in the order
 * panelTabs() gives. Title and symbol follow from the tab alone, the chosen mark from input.shown
 * and the dot from isActive().
 */
#include "EditorFeature/UI/Panel/PanelViewModelMapper.h"

#include <MappingKit/Mapping.h>

#include <cctype>

namespace EditorFeature {

static_assert(MappingKit::Mapping<PanelViewModelMapper>);

namespace {

// "Cursor" for cursor: the raw value with a capital.
std::string panelTitle(PanelTab tab)
{
    std::string title(toString(tab));
    // toupper is undefined for negative values other than EOF, so the character is cast to
    // unsigned char first; front() needs at least one character.
    if (!title.empty()) title.front() = char(std::toupper(static_cast<unsigned char>(title.front())));
    return title;
}

// Names from DesignKit's symbol table.
std::string panelSymbol(PanelTab tab)
{
    switch (tab) {
    case PanelTab::cursor: return "cursorarrow";
    case PanelTab::zoom: return "plus.magnifyingglass";
    case PanelTab::backdrop: return "rectangle.inset.filled";
    case PanelTab::audio: return "waveform";
    case PanelTab::camera: return "person.crop.circle";
    }
    return {};
}

bool isActive(PanelTab tab, const PanelViewModelInput& input)
{
    switch (tab) {
    case PanelTab::cursor: return input.hasPointer && input.cursorActive;
    case PanelTab::zoom: return input.zoomActive;
    case PanelTab::backdrop: return input.backdropActive;
    case PanelTab::audio: return false;
    case PanelTab::camera: return input.hasCamera && input.cameraActive;
    }
    return false;
}

} // namespace

PanelViewModel PanelViewModelMapper::map(const PanelViewModelInput& input) const
{
    PanelViewModel model;
    for (PanelTab tab : panelTabs(input.hasPointer, input.hasCamera)) {
        // The braces fill PanelTabViewModel by position. The last two values are both bool, so
        // swapping them would still compile but exchange the chosen mark and the dot.
        model.tabs.push_back({tab, panelTitle(tab), panelSymbol(tab), tab == input.shown, isActive(tab, input)});
    }
    model.shown = input.shown;
    model.title = panelTitle(input.shown);
    model.showsCursorPreview = input.shown == PanelTab::cursor;
    model.canReset = input.canReset;
    // resetTitle and resetHelp are not set here and keep the model's default texts.
    return model;
}

} // namespace EditorFeature
