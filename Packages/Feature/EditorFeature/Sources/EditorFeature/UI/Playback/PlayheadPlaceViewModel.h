#pragma once

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace EditorFeature {

// A picture button of the name column: lit while its picture shows at the playhead.
struct EyeViewModel {
    bool isLit = false;
    std::string symbol;
    std::string help;

    bool operator==(const EyeViewModel&) const = default;
    STOREKIT_FIELDS(isLit, symbol, help)
};

// What the playhead's place means to the rows, the names and the stage.
struct PlayheadPlaceViewModel {
    // Screen pieces and angle pieces a cut at the playhead would split.
    std::set<int> cuttablePieces;
    std::set<FoundationKit::Uuid> cuttableAnglePieces;
    std::optional<EyeViewModel> recordingEye;
    // By angle file.
    std::map<std::string, EyeViewModel> angleEyes;
    // The picked placed zoom under the playhead whose aim the stage shows.
    std::optional<FoundationKit::Uuid> aimedZoom;

    static PlayheadPlaceViewModel empty() { return {}; }

    bool operator==(const PlayheadPlaceViewModel&) const = default;
    STOREKIT_FIELDS(cuttablePieces, cuttableAnglePieces, recordingEye, angleEyes, aimedZoom)
};

} // namespace EditorFeature
