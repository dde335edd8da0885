#pragma once

#include "EditorFeature/UI/Playback/EyeViewModel.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace EditorFeature {

// What the playhead's place means to the rows, the names and the stage.
struct PlayheadPlaceViewModel {
    // Absent while the recording has no angles.
    std::optional<EyeViewModel> recordingEye;
    // By angle file.
    std::map<std::string, EyeViewModel> angleEyes;
    // Screen pieces and angle pieces a cut at the playhead would split.
    std::set<int> cuttablePieces;
    std::set<FoundationKit::Uuid> cuttableAnglePieces;
    // The picked placed zoom under the paused playhead whose aim the stage shows.
    std::optional<FoundationKit::Uuid> aimedZoom;

    static PlayheadPlaceViewModel empty() { return {}; }

    bool operator==(const PlayheadPlaceViewModel&) const = default;
    STOREKIT_FIELDS(recordingEye, angleEyes, cuttablePieces, cuttableAnglePieces, aimedZoom)
};

} // namespace EditorFeature
