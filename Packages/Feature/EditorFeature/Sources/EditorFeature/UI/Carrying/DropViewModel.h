#pragma once

#include "EditorFeature/UI/Carrying/DropAim.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Geometry.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>

namespace EditorFeature {

// The words at the drop point, centred at `at` in the lanes' points.
struct DropChipViewModel {
    std::string words;
    // Tells a refusal: drawn with a warning dot.
    bool refuses = false;
    FoundationKit::Point at;

    bool operator==(const DropChipViewModel&) const = default;
    STOREKIT_FIELDS(words, refuses, at)
};

// The marks over the lanes while something is carried, and what the tracks' drop handling reads.
struct DropViewModel {
    // Round the video-track lanes when the aim is a video track.
    std::optional<FoundationKit::Rect> outline;
    // Where an aimed sound would start.
    std::optional<FoundationKit::Rect> soundLine;
    std::optional<DropChipViewModel> chip;
    // One new video track or several.
    bool aimsAtAngle = false;
    // The tracks would take it here.
    bool proposesCopy = false;
    // The dragged files' addresses are awaited and nobody reads them yet.
    bool wantsFilesLookedAt = false;

    bool operator==(const DropViewModel&) const = default;
    STOREKIT_FIELDS(outline, soundLine, chip, aimsAtAngle, proposesCopy, wantsFilesLookedAt)
};

struct DropViewModelInput {
    std::optional<DropAim> aim;
    // A let-go refused here whose refusal is still shown.
    std::optional<DropAim> refused;
    std::optional<TrackFrame> frame;
    bool wantsFilesLookedAt = false;

    bool operator==(const DropViewModelInput&) const = default;
    STOREKIT_FIELDS(aim, refused, frame, wantsFilesLookedAt)
};

} // namespace EditorFeature
