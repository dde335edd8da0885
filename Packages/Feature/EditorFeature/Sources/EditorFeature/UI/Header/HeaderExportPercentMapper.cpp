#include "EditorFeature/UI/Header/HeaderExportPercentMapper.h"

#include <FoundationKit/NumberText.h>
#include <MappingKit/Mapping.h>

#include <algorithm>

namespace EditorFeature {

static_assert(MappingKit::Mapping<HeaderExportPercentMapper>);

std::optional<int> HeaderExportPercentMapper::map(const ExportStandingInput& input) const
{
    const auto* running = std::get_if<ExportStanding::Running>(&input.standing.value);
    if (!running || running->recording != input.recording) return std::nullopt;
    // A fraction outside 0 ... 1 cannot be a run's; it is held there so the button never reads past 100%.
    return int(FoundationKit::wholePercent(std::clamp(running->fraction, 0.0, 1.0)));
}

} // namespace EditorFeature
