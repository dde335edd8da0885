/*
 * Visits the standing's variant and narrows it to the one recording the screen is about. A run
 * that belongs to another recording becomes idle, and keeps its name only while it is running.
 */
#include "EditorFeature/UI/Export/ExportStandingPartMapper.h"

#include <FoundationKit/NumberText.h>

#include <filesystem>
#include <type_traits>

namespace EditorFeature {

ExportStandingPart ExportStandingPartMapper::map(const ExportStandingInput& input) const
{
    using Part = ExportStandingPart;
    return std::visit(
        [&](const auto& standing) -> Part {
            using Standing = std::decay_t<decltype(standing)>;
            // Idle is split off first because the branches below read standing.recording.
            if constexpr (std::is_same_v<Standing, ExportStanding::Idle>) {
                return Part::idle();
            } else {
                const bool ours = standing.recording == input.recording;
                if constexpr (std::is_same_v<Standing, ExportStanding::Running>) {
                    if (!ours) return {Part::Idle{standing.name}};
                    // The truncated percent serves the text and the raw fraction is kept beside
                    // it, so 0.29 gives 29 and 0.29.
                    return {Part::Running{FoundationKit::wholePercent(standing.fraction), standing.fraction}};
                } else if constexpr (std::is_same_v<Standing, ExportStanding::Done>) {
                    if (!ours) return Part::idle();
                    return {Part::Done{standing.path, std::filesystem::path(standing.path).filename().string()}};
                } else {
                    // Whatever alternative is left lands here, and it must have a reason to
                    // compile.
                    if (!ours) return Part::idle();
                    return {Part::Failed{standing.reason}};
                }
            }
        },
        input.standing.value);
}

} // namespace EditorFeature
