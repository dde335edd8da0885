#pragma once

#include "EditorFeature/UI/Stage/StageViewModel.h"

#include <FoundationKit/Geometry.h>

namespace EditorFeature {

// From the recording's canvas; a canvas without height (none known yet), or without width, is taken as 16/9.
struct StageViewModelMapper {
    using Input = FoundationKit::Size;
    using Output = StageViewModel;

    StageViewModel map(const FoundationKit::Size& canvas) const;
};

} // namespace EditorFeature
