#pragma once

#include "EditorFeature/UI/Header/HeaderViewModel.h"
#include "EditorFeature/UI/Header/HeaderViewModelInput.h"

namespace EditorFeature {

// Every text and symbol of the header bar is chosen here, from the input alone.
struct HeaderViewModelMapper {
    using Input = HeaderViewModelInput;
    using Output = HeaderViewModel;

    HeaderViewModel map(const HeaderViewModelInput& input) const;
};

} // namespace EditorFeature
