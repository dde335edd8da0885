#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/Pictures/PicturesViewModel.h"

namespace EditorFeature {

// Every still kept as the player gave it, in its order and with its very image: nothing dropped, merged or
// sorted. Waveforms and clicks are copied.
struct PicturesViewModelMapper {
    using Input = PlayerPictures;
    using Output = PicturesViewModel;

    PicturesViewModel map(const PlayerPictures& pictures) const;
};

} // namespace EditorFeature
