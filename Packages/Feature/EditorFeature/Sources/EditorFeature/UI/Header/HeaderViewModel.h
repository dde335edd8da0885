#pragma once

#include "EditorFeature/UI/Header/LookPresetChoiceViewModel.h"

#include <StoreKit/Fields.h>

#include <string>
#include <vector>

namespace EditorFeature {

// What the header bar draws: every text, symbol and flag, decided by HeaderViewModelMapper.
struct HeaderViewModel {
    std::string name;
    std::string subtitle;
    // The rename field shows in place of the name.
    bool isRenaming = false;
    std::string typedName;
    std::string fieldPlaceholder;
    std::string nameHelp;
    std::string renameSymbol;
    std::string renameHelp;
    std::string revealTitle;
    std::string trashTitle;
    std::string moreHelp;
    bool canUndo = false;
    bool canRedo = false;
    std::string undoHelp;
    std::string redoHelp;
    // The Presets button's title and the popover's.
    std::string presetsTitle;
    std::string presetsHelp;
    bool showsPresets = false;
    std::vector<LookPresetChoiceViewModel> presets;
    std::string exportTitle;
    std::string exportHelp;

    // What the mapper makes of an empty part, not renaming, no percent, the popover closed: the header's
    // first view model.
    static const HeaderViewModel& empty();

    bool operator==(const HeaderViewModel&) const = default;
    STOREKIT_FIELDS(name, subtitle, isRenaming, typedName, fieldPlaceholder, nameHelp, renameSymbol, renameHelp,
                    revealTitle, trashTitle, moreHelp, canUndo, canRedo, undoHelp, redoHelp, presetsTitle,
                    presetsHelp, showsPresets, presets, exportTitle, exportHelp)
};

} // namespace EditorFeature
