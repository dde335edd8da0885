/*
 * Builds the empty pictures value on first use and shares it by reference.
 */
#include "EditorFeature/UI/Pictures/PicturesViewModel.h"

namespace EditorFeature {

const PicturesViewModel& PicturesViewModel::none()
{
    static const PicturesViewModel empty;
    return empty;
}

} // namespace EditorFeature
