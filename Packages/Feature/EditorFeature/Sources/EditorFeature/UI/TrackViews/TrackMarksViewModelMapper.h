#pragma once

#include "EditorFeature/UI/TrackViews/RulerMapper.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/TrackViews/TrackMarksViewModel.h"

#include <optional>

namespace EditorFeature {

// The ruler on the drawn scale, and a rectangle under the ruler for every stretch left out that has width:
// the trimmed start and end and the gap of a cut held open (folded gaps have none).
class TrackMarksViewModelMapper {
public:
    using Input = std::optional<TrackFrame>;
    using Output = TrackMarksViewModel;

    TrackMarksViewModel map(const std::optional<TrackFrame>& frame) const;

    static std::vector<FoundationKit::Rect> gaps(const TrackFrame& frame);

    RulerMapper ruler;

    bool operator==(const TrackMarksViewModelMapper&) const = default;
};

} // namespace EditorFeature
