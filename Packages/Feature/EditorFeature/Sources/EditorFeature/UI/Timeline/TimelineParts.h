#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Zooms/ZoomsPart.h"

#include <StoreKit/Fields.h>

#include <string>
#include <vector>

namespace EditorFeature {

// What the timeline takes of one edited recording, made once per recording and replaced whole. For now what
// the editor root reads; the parts of the other tracks come with them.
struct TimelineParts {
    // Seconds of the source time the tracks lay out.
    double duration = 0;
    // The file of each angle, in the recording's order.
    std::vector<std::string> angleFiles;
    ZoomsPart zooms;

    bool operator==(const TimelineParts&) const = default;
    STOREKIT_FIELDS(duration, angleFiles, zooms)
};

struct TimelinePartsMapper {
    using Input = EditedRecording;
    using Output = TimelineParts;

    ZoomsPartMapper zooms;

    TimelineParts map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
