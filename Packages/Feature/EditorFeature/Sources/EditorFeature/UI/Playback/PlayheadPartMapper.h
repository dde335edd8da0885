#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Playback/PlayheadPart.h"

namespace EditorFeature {

// Made once per edited recording, for every playhead report to read.
struct PlayheadPartMapper {
    using Input = EditedRecording;
    using Output = PlayheadPart;

    PlayheadPart map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
