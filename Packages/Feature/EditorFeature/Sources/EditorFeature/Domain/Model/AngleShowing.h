#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <RodeDid/CaseList.h>
#include <RodeDid/ClosedRange.h>
#include <RodeDid/Range.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace EditorFeature {

// What decides whether one angle is on screen.
struct AngleShowing {
    // Where the angle is placed to show.
    std::vector<RodeDid::Range> pieces;
    // Where it has footage lined up against the recording.
    std::vector<RodeDid::ClosedRange> spans;
    bool isHidden = false;

    // The angle on screen at a time, or none when the recording itself shows. Later angles are drawn above
    // earlier ones, so they win.
    static std::optional<std::size_t> shown(double at, const std::vector<AngleShowing>& among);

    bool operator==(const AngleShowing&) const = default;
};

AngleShowing showing(const AngleLane& lane);

// The fixed steps by which an angle slides against the recording.
enum class AngleSlide { secondBack, tenthBack, frameBack, frameOn, tenthOn, secondOn };

// Signed seconds at the recording's frame rate, taken as at least 1.
double seconds(AngleSlide slide, double fps);

} // namespace EditorFeature

namespace RodeDid {

template <>
struct CaseList<EditorFeature::AngleSlide> {
    static constexpr std::array values{EditorFeature::AngleSlide::secondBack, EditorFeature::AngleSlide::tenthBack,
                                       EditorFeature::AngleSlide::frameBack,  EditorFeature::AngleSlide::frameOn,
                                       EditorFeature::AngleSlide::tenthOn,    EditorFeature::AngleSlide::secondOn};
};

} // namespace RodeDid
