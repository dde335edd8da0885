/*
 * Translates what the drive reports into the keeper's own copy states. The overload for an outcome
 * hands a kept copy's standing to the overload for a look, so both routes give the same state for
 * the same standing.
 */
#include "SettingsFeature/Data/Mapper/CloudCopyMapper.h"

namespace SettingsFeature {

using CloudDriveKit::CopyOutcome;
using CloudDriveKit::Standing;

// Never gives copying or failed: those come from the keeper's own work and from an outcome.
CopyState CloudCopyMapper::map(const Standing& standing)
{
    return std::visit(
        [](const auto& value) -> CopyState {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Standing::Stuck>) return CopyState::stuck(value.description);
            else if constexpr (std::is_same_v<T, Standing::Rising>) return CopyState::rising();
            else if constexpr (std::is_same_v<T, Standing::Kept>) return CopyState::kept();
            else if constexpr (std::is_same_v<T, Standing::NoRoom>) return CopyState::noRoom();
            else return CopyState::gone();
        },
        standing.value);
}

std::optional<CopyState> CloudCopyMapper::map(const CopyOutcome& outcome)
{
    return std::visit(
        [](const auto& value) -> std::optional<CopyState> {
            using T = std::decay_t<decltype(value)>;
            // Kept is the outcome here, not yet the state: with a Rising standing the result is
            // rising.
            if constexpr (std::is_same_v<T, CopyOutcome::Kept>) return map(value.seen.standing);
            else if constexpr (std::is_same_v<T, CopyOutcome::NoRoom>) return CopyState::noRoom();
            else if constexpr (std::is_same_v<T, CopyOutcome::Failed>) return CopyState::failed(value.message);
            else return std::nullopt;
        },
        outcome.value);
}

} // namespace SettingsFeature
