#pragma once

#include "EditorFeature/UI/TrackViews/EyeInput.h"

#include <FoundationKit/Uuid.h>
#include <RodeDid/ClosedRange.h>
#include <StoreKit/Fields.h>

#include <map>
#include <string>
#include <vector>

namespace EditorFeature {

// What the playhead takes of the recording: its picture buttons, the angle pieces it can cut, the trim.
struct PlayheadPart {
    // The recording's own first, then one per angle in order.
    std::vector<EyeInput> eyes;
    // Every angle piece by id, in source seconds.
    std::map<FoundationKit::Uuid, RodeDid::ClosedRange> anglePieces;
    bool isTrimmed = false;
    // The untrimmed length as a clock text with tenths.
    std::string recordedText;

    bool operator==(const PlayheadPart&) const = default;
    STOREKIT_FIELDS(eyes, anglePieces, isTrimmed, recordedText)
};

} // namespace EditorFeature
