/*
 * Declares the stateless mapping that the export reducer applies to the recordings it streams.
 */
#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Export/ExportRecordingPart.h"

namespace EditorFeature {

struct ExportRecordingPartMapper {
    using Input = EditedRecording;
    using Output = ExportRecordingPart;

    ExportRecordingPart map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
