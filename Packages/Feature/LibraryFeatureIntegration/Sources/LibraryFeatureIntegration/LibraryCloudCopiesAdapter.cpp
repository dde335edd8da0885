/*
 * Translates the settings feature's copies status into the library's own type, so that neither
 * interface needs to know the other. map() copies the plain fields and three of the counts, and
 * passes the trouble and each recording's copy through the two helpers above it.
 */
#include "LibraryFeatureIntegration/LibraryCloudCopiesAdapter.h"

namespace LibraryFeatureIntegration {

using LibraryFeatureInterface::LibraryCloudCopies;
using SettingsFeatureInterface::SettingsCloudCopiesStatus;

namespace {

LibraryCloudCopies::Trouble troubleOf(SettingsCloudCopiesStatus::Trouble trouble)
{
    switch (trouble) {
    case SettingsCloudCopiesStatus::Trouble::noCloudDrive: return LibraryCloudCopies::Trouble::noCloudDrive;
    case SettingsCloudCopiesStatus::Trouble::refused: return LibraryCloudCopies::Trouble::refused;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new one is left out.
    return LibraryCloudCopies::Trouble::refused;
}

LibraryCloudCopies::Copy copyOf(const SettingsCloudCopiesStatus::Copy& copy)
{
    using From = SettingsCloudCopiesStatus::Copy;
    using To = LibraryCloudCopies::Copy;
    // Each alternative becomes its namesake, and only Stuck and Failed carry a reason across.
    return std::visit(
        [](const auto& value) -> To {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, From::Stuck>) return To::stuck(value.reason);
            else if constexpr (std::is_same_v<Case, From::Failed>) return To::failed(value.reason);
            else if constexpr (std::is_same_v<Case, From::OnItsWay>) return To::onItsWay();
            else if constexpr (std::is_same_v<Case, From::Kept>) return To::kept();
            else if constexpr (std::is_same_v<Case, From::NoRoom>) return To::noRoom();
            else {
                // Stops the build if the settings side gains an alternative that has no branch
                // here, instead of passing it on as gone.
                static_assert(std::is_same_v<Case, From::Gone>);
                return To::gone();
            }
        },
        copy.value);
}

} // namespace

LibraryCloudCopies LibraryCloudCopiesAdapter::map(const SettingsCloudCopiesStatus& status)
{
    LibraryCloudCopies copies;
    copies.isOn = status.isOn;
    copies.roomLeft = status.roomLeft;
    // Without a trouble the library's field stays empty, which differs from refused.
    if (status.trouble) copies.trouble = troubleOf(*status.trouble);
    for (const auto& [id, copy] : status.copies) copies.copies.emplace(id, copyOf(copy));
    copies.onItsWay = status.counts.onItsWay;
    copies.noRoom = status.counts.noRoom;
    copies.failed = status.counts.failed;
    return copies;
}

} // namespace LibraryFeatureIntegration
