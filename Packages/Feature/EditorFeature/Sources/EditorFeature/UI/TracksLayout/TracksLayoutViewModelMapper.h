#pragma once

#include "EditorFeature/UI/TracksLayout/TracksLayoutViewModel.h"

#include <string>

namespace EditorFeature {

// Pure; comparisons are strict: a shown height equal to what is needed is not tall, and a magnification of
// exactly 1.001 can neither be narrowed nor fitted.
class TracksLayoutViewModelMapper {
public:
    using Input = TracksLayoutInput;
    using Output = TracksLayoutViewModel;

    explicit TracksLayoutViewModelMapper(std::string stopRecordingKey = {});

    TracksLayoutViewModel map(const TracksLayoutInput& input) const;
    // The same from the layout's own fields, without copying the frame into an input first.
    TracksLayoutViewModel map(const EditorLayout& layout, double available, double width, double magnified,
                              bool showsKeys, const std::optional<TrackFrame>& frame) const;

    // The widest magnification offered: the zoom's own bound less 0.001, or 0.999 for a take of 2 s or less.
    static double widenLimit(const std::optional<TrackFrame>& frame);

    const std::string& stopRecordingKey() const { return stopRecordingKey_; }

    bool operator==(const TracksLayoutViewModelMapper&) const = default;

private:
    std::string stopRecordingKey_;
    // Made once: the lines depend on the key alone.
    std::vector<KeyLineViewModel> keys_;
};

} // namespace EditorFeature
