#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <StoreKit/Fields.h>

#include <string>
#include <vector>

namespace EditorFeature {

// What the angle tracks take of the recording. For now the files; their lanes come with the angles.
struct AnglesPart {
    std::vector<std::string> files;
    int fps = 0;
    bool anyPieces = false;

    bool operator==(const AnglesPart&) const = default;
    STOREKIT_FIELDS(files, fps, anyPieces)
};

// Answers an empty part until the angles' own mapping comes.
struct AnglesPartMapper {
    using Input = EditedRecording;
    using Output = AnglesPart;

    AnglesPart map(const EditedRecording&) const { return {}; }
};

} // namespace EditorFeature
