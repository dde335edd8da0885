#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"
#include "EditorFeature/UI/Export/ExportRecordingPart.h"
#include "EditorFeature/UI/Export/ExportStandingPart.h"

#include <StoreKit/Fields.h>

#include <optional>

namespace EditorFeature {

// Everything the export sheet's view model is made from: the sheet's state without its bookkeeping.
struct ExportViewModelInput {
    // None until the sheet has heard of the recording.
    std::optional<ExportRecordingPart> recording;
    // The chosen limit of the picture's shorter side; none for full size.
    std::optional<int> height;
    int fps = 60;
    ExportCodec codec = ExportCodec::h264;
    bool sound = true;
    ExportStandingPart standing;

    bool operator==(const ExportViewModelInput&) const = default;
    STOREKIT_FIELDS(recording, height, fps, codec, sound, standing)
};

} // namespace EditorFeature
