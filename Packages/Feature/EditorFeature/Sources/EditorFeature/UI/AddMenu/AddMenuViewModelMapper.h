#pragma once

#include "EditorFeature/UI/AddMenu/AddMenuViewModel.h"

namespace EditorFeature {

// Every text of the add menu and every rule of what it dims and what it lets be chosen. Pure.
struct AddMenuViewModelMapper {
    using Input = AddMenuViewInput;
    using Output = AddMenuViewModel;

    // Rows are 40 points high with 2 between them; five show without scrolling.
    static constexpr double rowPitch = 42;
    static constexpr double mostListHeight = 208;

    AddMenuViewModel map(const AddMenuViewInput& input) const;
    // What map() gives when only the still of `id` changed since `view` was made: the other rows are kept as
    // they are, so a still arriving among thousands of rows costs a look-up, not a new list.
    void repictured(AddMenuViewModel& view, const FoundationKit::Uuid& id, const std::optional<Picture>& picture) const;
};

} // namespace EditorFeature
