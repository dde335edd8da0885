#pragma once

#include "EditorFeature/UI/Export/ExportStandingPart.h"

#include <optional>

namespace EditorFeature {

// The whole percent of a running export of the header's own recording, truncated (0.999 is 99, 0.29 is 29);
// none for another recording's run and for every other standing.
struct HeaderExportPercentMapper {
    using Input = ExportStandingInput;
    using Output = std::optional<int>;

    std::optional<int> map(const ExportStandingInput& input) const;
};

} // namespace EditorFeature
