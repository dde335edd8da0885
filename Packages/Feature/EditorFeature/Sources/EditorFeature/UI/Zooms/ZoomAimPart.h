#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/EditorSelection.h"
#include "EditorFeature/UI/TrackViews/AimableZoom.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <map>
#include <optional>

namespace EditorFeature {

// One placed zoom as its aim sees it; seconds.
struct AimPart {
    double start = 0;
    double end = 0;
    // Its own level, or the recording's.
    double level = 1;
    // Unit coordinates of the picture, (0, 0) its top-left corner; absent: it follows the cursor.
    std::optional<FoundationKit::Point> focus;

    bool operator==(const AimPart&) const = default;
    STOREKIT_FIELDS(start, end, level, focus)
};

// What the zoom aim takes of the recording: the placed zooms by id, the pointer, the picture's pixel size.
struct ZoomAimPart {
    std::map<FoundationKit::Uuid, AimPart> placed;
    bool hasPointer = false;
    FoundationKit::Size shape{16, 9};

    static const ZoomAimPart& empty()
    {
        static const ZoomAimPart part;
        return part;
    }

    // The placed zoom the selection picks, when the recording has it and it stays on a spot.
    std::optional<AimableZoom> aimable(const std::optional<EditorSelection>& selection) const;

    bool operator==(const ZoomAimPart&) const = default;
    STOREKIT_FIELDS(placed, hasPointer, shape)
};

struct ZoomAimPartMapper {
    using Input = EditedRecording;
    using Output = ZoomAimPart;

    // A placed id that repeats keeps its first zoom, as the zoom track finds it.
    ZoomAimPart map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
