/*
 * Builds the blank panel model on first use and shares it by reference.
 */
#include "EditorFeature/UI/Panel/PanelViewModel.h"

namespace EditorFeature {

const PanelViewModel& PanelViewModel::empty()
{
    static const PanelViewModel none;
    return none;
}

} // namespace EditorFeature
