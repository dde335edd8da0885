#pragma once

#include "EditorFeature/UI/Panel/PanelViewModel.h"
#include "EditorFeature/UI/Panel/PanelViewModelInput.h"

namespace EditorFeature {

// The rail always has all five buttons; a button's dot needs what its tab sets to be on, and for the cursor
// and camera also the recorded pointer or camera picture it works on. The audio button never has one.
// `canReset` is passed through as the root decided it.
struct PanelViewModelMapper {
    using Input = PanelViewModelInput;
    using Output = PanelViewModel;

    PanelViewModel map(const PanelViewModelInput& input) const;
};

} // namespace EditorFeature
