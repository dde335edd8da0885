#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <FoundationKit/Uuid.h>
#include <RodeDid/ClosedRange.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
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

// One zoom placed by hand; its aim is read by the aim screens through their own part.
struct PlacedZoomPart {
    FoundationKit::Uuid id;
    double start = 0;
    double end = 0;
    // Its own level, or the track's when it has none.
    double level = 1;
    std::string levelText;
    // The free time around it.
    RodeDid::ClosedRange room;

    bool operator==(const PlacedZoomPart&) const = default;
    STOREKIT_FIELDS(id, start, end, level, levelText, room)
};

// The recording's zoom track as the timeline hands it on, display-ready and without geometry.
struct ZoomsPart {
    // The automatic zooms on clicks are on.
    bool isOn = false;
    double level = 1;
    // "2.0×"
    std::string levelText;
    // In the track's order, click zooms and placed zooms alike.
    std::vector<ZoomStretchPart> stretches;
    // In the track's order.
    std::vector<PlacedZoomPart> placed;
    bool hasPointer = false;
    // Click stretches, switched off or not.
    int clicks = 0;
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
    // The first placed zoom with this id.
    const PlacedZoomPart* placedZoom(const FoundationKit::Uuid& id) const;

    bool operator==(const ZoomsPart&) const = default;
    STOREKIT_FIELDS(isOn, level, levelText, stretches, placed, hasPointer, clicks, firstPlaced)
};

// A zoom level as the zoom controls write it: "2.0×".
std::string zoomLevelText(double level);

struct ZoomsPartMapper {
    using Input = EditedRecording;
    using Output = ZoomsPart;

    ZoomsPart map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
