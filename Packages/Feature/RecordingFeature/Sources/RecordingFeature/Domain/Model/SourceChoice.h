#pragma once

#include "RecordingFeature/Domain/Model/SourceID.h"
#include "RecordingFeature/Domain/Model/SourceKind.h"

#include <optional>

namespace RecordingFeature {

// The source step's choice, kept in memory between visits of the screen.
struct SourceChoice {
    SourceKind kind = SourceKind::display;
    // None while nothing of that kind is chosen.
    std::optional<SourceID> source;

    bool operator==(const SourceChoice&) const = default;
};

} // namespace RecordingFeature
