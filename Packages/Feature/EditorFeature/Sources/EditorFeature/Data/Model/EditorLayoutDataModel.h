#pragma once

#include <optional>

namespace EditorFeature {

// The editor layout as the user defaults hold it.
struct EditorLayoutDataModel {
    // Points; absent when none is stored (the editor's default height).
    std::optional<double> tracks;
    bool folded = false;

    bool operator==(const EditorLayoutDataModel&) const = default;
};

} // namespace EditorFeature
