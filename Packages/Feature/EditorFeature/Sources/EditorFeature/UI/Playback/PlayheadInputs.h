#pragma once

#include "EditorFeature/UI/Playback/PlayheadPart.h"
#include "EditorFeature/UI/TrackViews/AimableZoom.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <StoreKit/Fields.h>

#include <optional>

namespace EditorFeature {

// What the playback child is laid with.
struct PlayheadInputs {
    TrackFrame frame;
    PlayheadPart part;
    // The placed zoom picked out, when the selection is one.
    std::optional<AimableZoom> aimable;

    bool operator==(const PlayheadInputs&) const = default;
    STOREKIT_FIELDS(frame, part, aimable)
};

} // namespace EditorFeature
