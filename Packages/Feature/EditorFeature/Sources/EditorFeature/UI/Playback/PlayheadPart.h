#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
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
    std::vector<EyeInput> eyes;
    std::map<FoundationKit::Uuid, RodeDid::ClosedRange> anglePieces;
    bool isTrimmed = false;
    std::string recordedText;

    bool operator==(const PlayheadPart&) const = default;
    STOREKIT_FIELDS(eyes, anglePieces, isTrimmed, recordedText)
};

// Answers an empty part until the playhead's own mapping comes with playback.
struct PlayheadPartMapper {
    using Input = EditedRecording;
    using Output = PlayheadPart;

    PlayheadPart map(const EditedRecording&) const { return {}; }
};

} // namespace EditorFeature
