#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Header/HeaderPart.h"

namespace EditorFeature {

// "Notes · Window · 1440 × 900 · 01:05 · with sound": the source's title always takes the first place, also
// when empty; the length is where the last kept piece ends in the output.
struct HeaderPartMapper {
    using Input = EditedRecording;
    using Output = HeaderPart;

    HeaderPart map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
