/*
 * Turns the permissions as the data source gives them into the standing the settings window shows,
 * folding whether the microphone can be recorded at all into its device standing.
 */
#include "SettingsFeature/Domain/PermissionsStanding.h"

namespace SettingsFeature {

namespace {

DeviceStanding deviceStanding(SettingsFeatureInterface::SettingsPermissions::Device device)
{
    using Device = SettingsFeatureInterface::SettingsPermissions::Device;
    switch (device) {
    case Device::allowed: return DeviceStanding::allowed;
    case Device::refused: return DeviceStanding::refused;
    case Device::unasked: return DeviceStanding::unasked;
    }
    return DeviceStanding::unasked;
}

} // namespace

PermissionsStanding PermissionsStanding::from(const SettingsFeatureInterface::SettingsPermissions& permissions)
{
    // The order must follow the fields' declaration: swapping two of the bools would still
    // compile. canRecordMicrophone outranks the stored answer, so false together with allowed
    // gives unsupported.
    return {permissions.isScreenRecordingAllowed,
            permissions.screenAskedBefore,
            permissions.canRecordMicrophone ? deviceStanding(permissions.microphone) : DeviceStanding::unsupported,
            deviceStanding(permissions.camera),
            permissions.isBundled,
            permissions.soundServer};
}

} // namespace SettingsFeature
