#pragma once

#include "EditorFeature/UI/Carrying/PictureToldViewModel.h"

namespace EditorFeature {

// A refusal keeps its warning dot even while the tracks are folded away and the words only say so.
class PictureToldViewModelMapper {
public:
    using Input = PictureToldInput;
    using Output = PictureToldViewModel;

    PictureToldViewModel map(const PictureToldInput& input) const;

    bool operator==(const PictureToldViewModelMapper&) const = default;
};

} // namespace EditorFeature
