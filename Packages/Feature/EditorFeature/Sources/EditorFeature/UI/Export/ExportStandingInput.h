#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

namespace EditorFeature {

// The export standing as one screen sees it: the run the repository reports, and the recording the screen is
// about (the export sheet's, or the header's).
struct ExportStandingInput {
    ExportStanding standing;
    FoundationKit::Uuid recording;

    bool operator==(const ExportStandingInput&) const = default;
    STOREKIT_FIELDS(standing, recording)
};

} // namespace EditorFeature
