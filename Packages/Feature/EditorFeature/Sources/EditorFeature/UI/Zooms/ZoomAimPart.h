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

    bool operator==(const AimPart&) const = default;
    STOREKIT_FIELDS(start, end)
};

// What the zoom aim takes of the recording. For now the placed zooms' stretches; their focus and level come
// with the zoom aim.
struct ZoomAimPart {
    std::map<FoundationKit::Uuid, AimPart> placed;
    bool hasPointer = false;
    FoundationKit::Size shape;

    static const ZoomAimPart& empty()
    {
        static const ZoomAimPart part;
        return part;
    }

    // The placed zoom the selection picks, when the recording has it.
    std::optional<AimableZoom> aimable(const std::optional<EditorSelection>& selection) const;

    bool operator==(const ZoomAimPart&) const = default;
    STOREKIT_FIELDS(placed, hasPointer, shape)
};

// Answers an empty part until the zoom aim's own mapping comes.
struct ZoomAimPartMapper {
    using Input = EditedRecording;
    using Output = ZoomAimPart;

    ZoomAimPart map(const EditedRecording&) const { return {}; }
};

} // namespace EditorFeature
