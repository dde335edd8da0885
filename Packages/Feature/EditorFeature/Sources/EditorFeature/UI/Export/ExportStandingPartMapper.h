#pragma once

#include "EditorFeature/UI/Export/ExportStandingPart.h"

namespace EditorFeature {

// Only a running export of another recording is told (by its name); another recording's end reads as idle.
struct ExportStandingPartMapper {
    using Input = ExportStandingInput;
    using Output = ExportStandingPart;

    ExportStandingPart map(const ExportStandingInput& input) const;
};

} // namespace EditorFeature
