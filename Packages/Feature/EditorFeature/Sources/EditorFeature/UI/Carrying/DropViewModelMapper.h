#pragma once

#include "EditorFeature/UI/Carrying/DropViewModel.h"

#include <string_view>

namespace EditorFeature {

// The drop marks from the aim, a refusal still shown and the frame; pure.
class DropViewModelMapper {
public:
    using Input = DropViewModelInput;
    using Output = DropViewModel;

    DropViewModel map(const DropViewModelInput& input) const;

    // Half the chip's width as the marks reckon it, from the characters of its words (not their bytes).
    static double chipHalfWidth(std::string_view words, bool refuses);

    bool operator==(const DropViewModelMapper&) const = default;
};

} // namespace EditorFeature
