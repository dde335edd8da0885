/*
 * Turns the keeper's standing into the public status value: map() carries the plain fields over
 * and sends each recording's state through copyOf(). It keeps nothing between calls.
 */
#include "SettingsFeature/Data/Mapper/CloudCopiesStatusMapper.h"

namespace SettingsFeature {

using SettingsFeatureInterface::SettingsCloudCopiesStatus;

namespace {

SettingsCloudCopiesStatus::Copy copyOf(const CopyState& state)
{
    using Copy = SettingsCloudCopiesStatus::Copy;
    // Resolved at compile time for each alternative. The last branch takes whatever is not named
    // above it, so a new kind of state would compile and be shown as gone.
    return std::visit(
        [](const auto& value) -> Copy {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, CopyState::Stuck>) return Copy::stuck(value.message);
            else if constexpr (std::is_same_v<T, CopyState::Failed>) return Copy::failed(value.message);
            else if constexpr (std::is_same_v<T, CopyState::Copying> || std::is_same_v<T, CopyState::Rising>)
                return Copy::onItsWay();
            else if constexpr (std::is_same_v<T, CopyState::Kept>) return Copy::kept();
            else if constexpr (std::is_same_v<T, CopyState::NoRoom>) return Copy::noRoom();
            else return Copy::gone();
        },
        state.value);
}

} // namespace

SettingsCloudCopiesStatus CloudCopiesStatusMapper::map(const CloudCopies& copies)
{
    SettingsCloudCopiesStatus status;
    status.isOn = copies.isOn;
    status.roomLeft = copies.roomLeft;
    // No trouble leaves the field unset; any trouble but noCloudDrive comes out as refused.
    if (copies.trouble)
        status.trouble = *copies.trouble == CopiesTrouble::noCloudDrive ? SettingsCloudCopiesStatus::Trouble::noCloudDrive
                                                                        : SettingsCloudCopiesStatus::Trouble::refused;
    for (const auto& [id, state] : copies.states) status.copies.emplace(id, copyOf(state));
    // Filled by position: the six values must stay in the order of the target's members, or counts
    // would silently trade places.
    status.counts = {copies.counts.wanted, copies.counts.kept,   copies.counts.onItsWay,
                     copies.counts.noRoom, copies.counts.failed, copies.counts.gone};
    return status;
}

} // namespace SettingsFeature
