/*
 * Reads the percent straight from the reported standing, without going through ExportStandingPart.
 */
#include "EditorFeature/UI/Header/HeaderExportPercentMapper.h"

#include <FoundationKit/NumberText.h>
#include <MappingKit/Mapping.h>

#include <variant>

namespace EditorFeature {

static_assert(MappingKit::Mapping<HeaderExportPercentMapper>);

std::optional<int> HeaderExportPercentMapper::map(const ExportStandingInput& input) const
{
    const auto* running = std::get_if<ExportStanding::Running>(&input.standing.value);
    // The null check has to come first, since any standing but a running one leaves the pointer
    // null.
    if (!running || running->recording != input.recording) return std::nullopt;
    return FoundationKit::wholePercent(running->fraction);
}

} // namespace EditorFeature
