#pragma once

#include "EditorFeature/UI/TrackViews/TrackMarksViewModel.h"

#include <vector>

class QPainter;

namespace EditorFeature {

// Paints the ruler's ticks in one path and their labels, all in the faint colour; it takes no clicks, so a
// press on the ruler row reaches the ground under it.
struct RulerView {
    std::vector<RulerMarkViewModel> marks;

    static constexpr double labelSize = 8.5;

    void paint(QPainter& painter) const;
};

} // namespace EditorFeature
