#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <vector>

namespace EditorFeature {

// One zoom stretch as the zoom track shows it.
struct ZoomStretchPart {
    ZoomStretchID id;
    double start = 0;
    // By when the picture is back out.
    double back = 0;
    // An automatic zoom switched off; it stays on the track.
    bool isOff = false;
    // Absent for a zoom on clicks.
    std::optional<FoundationKit::Uuid> placed;

    bool operator==(const ZoomStretchPart&) const = default;
    STOREKIT_FIELDS(id, start, back, isOff, placed)
};

// The recording's zoom track as the timeline hands it on. For now the stretches, which the inspector's zoom
// tab reads, and the first placed zoom, which an opening script may pick; the track's level and placed zooms
// come with the zoom track itself.
struct ZoomsPart {
    // In the track's order.
    std::vector<ZoomStretchPart> stretches;
    // The recording's first placed zoom, in the take's order.
    std::optional<FoundationKit::Uuid> firstPlaced;

    // Before any recording.
    static const ZoomsPart& empty()
    {
        static const ZoomsPart part;
        return part;
    }
    // Some stretch plays.
    bool anyOn() const;

    bool operator==(const ZoomsPart&) const = default;
    STOREKIT_FIELDS(stretches, firstPlaced)
};

struct ZoomsPartMapper {
    using Input = EditedRecording;
    using Output = ZoomsPart;

    ZoomsPart map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
