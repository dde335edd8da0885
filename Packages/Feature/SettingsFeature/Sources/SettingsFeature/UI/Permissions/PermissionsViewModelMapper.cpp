/*
 * Turns one permissions standing into the whole section's view model: three rows, an optional
 * settings button, an optional warning and the fixed list of permissions never asked for. The
 * screen row follows its own rules, while the microphone and camera rows share a table that the
 * microphone row may then override. Nothing is stored between calls, so equal standings give equal
 * models.
 */
#include "SettingsFeature/UI/Permissions/PermissionsViewModelMapper.h"

#include "SettingsFeature/SettingsStrings.h"

namespace SettingsFeature {

namespace S = SettingsStrings;

namespace {

// The microphone and camera rows share one table, by the device's standing.
void fillDevice(PermissionRowViewModel& row, DeviceStanding standing)
{
    // Sets only the standing's word, tone, ring and buttons; the caller fills in the rest. It
    // expects a fresh row, because cases without a ring or buttons leave those fields as they are.
    switch (standing) {
    case DeviceStanding::allowed:
        row.standingText = S::allowed;
        row.tone = PermissionTone::allowed;
        return;
    case DeviceStanding::refused:
        row.standingText = S::refused;
        row.tone = PermissionTone::warning;
        row.buttons = {{PermissionButton::openSystemSettings, std::string(S::openSettings), false, std::nullopt}};
        return;
    case DeviceStanding::unasked:
        row.standingText = S::notAskedYet;
        row.tone = PermissionTone::secondary;
        row.isRing = true;
        row.buttons = {{PermissionButton::allow, std::string(S::allow), false, std::nullopt}};
        return;
    // Reads the same as unasked but offers no Allow button.
    case DeviceStanding::unsupported:
        row.standingText = S::notAskedYet;
        row.tone = PermissionTone::secondary;
        row.isRing = true;
        return;
    }
}

} // namespace

PermissionsViewModel PermissionsViewModelMapper::map(const PermissionsStanding& standing) const
{
    PermissionsViewModel model;
    model.intro = S::permissionsIntro;
    // The view shows the rows in this order.
    model.rows = {screenRow(standing), microphoneRow(standing), cameraRow(standing)};
    // An allowed screen row has no buttons, so this one keeps the settings within reach. The
    // section view sends its tap as SystemSettingsTapped, which opens the screen recording page.
    if (standing.screenAllowed)
        model.settingsButton = PermissionButtonViewModel{PermissionButton::openSystemSettings, std::string(S::openSettings),
                                                         false, std::string(S::openSettingsHelp)};
    if (!standing.isBundled) model.bareBinaryWarning = std::string(S::bareBinaryWarning);
    model.notAskedFor = {{std::string(S::accessibilityTitle), std::string(S::accessibilityDetail)},
                         {std::string(S::inputMonitoringTitle), std::string(S::inputMonitoringDetail)}};
    return model;
}

PermissionRowViewModel PermissionsViewModelMapper::screenRow(const PermissionsStanding& standing)
{
    PermissionRowViewModel row;
    row.id = PermissionKind::screenRecording;
    row.symbol = "rectangle.dashed.badge.record";
    row.title = S::screenTitle;
    row.detail = S::screenDetail;
    // An allowed screen returns early, without buttons or steps.
    if (standing.screenAllowed) {
        row.standingText = S::allowed;
        row.tone = PermissionTone::allowed;
        return row;
    }
    row.standingText = S::notAllowed;
    row.tone = PermissionTone::alert;
    // The prominent button comes first and is either Open Settings or Allow, never both. A screen
    // not asked for before gets Allow and Relaunch; one asked for before gets Open Settings and
    // Relaunch.
    if (standing.screenAskedBefore)
        row.buttons.push_back({PermissionButton::openSystemSettings, std::string(S::openSettings), true, std::nullopt});
    else
        row.buttons.push_back({PermissionButton::allow, std::string(S::allow), true, std::nullopt});
    row.buttons.push_back({PermissionButton::relaunch, std::string(S::relaunch), false, std::string(S::relaunchHelp)});
    row.steps = steps(standing);
    return row;
}

PermissionRowViewModel PermissionsViewModelMapper::microphoneRow(const PermissionsStanding& standing)
{
    PermissionRowViewModel row;
    row.id = PermissionKind::microphone;
    row.symbol = "mic";
    row.title = S::microphoneTitle;
    row.detail = standing.microphone == DeviceStanding::unsupported ? S::microphoneUnsupportedDetail : S::microphoneDetail;
    // Must run before the check below, which overwrites parts of its result.
    fillDevice(row, standing.microphone);
    // Without a sound server nobody refused anything, and the settings cannot change it.
    if (!standing.soundServer && standing.microphone != DeviceStanding::allowed &&
        standing.microphone != DeviceStanding::unsupported) {
        // For example, a refused microphone without a sound server arrives here with the warning
        // tone and an Open Settings button, and leaves with the secondary tone, a ring and no
        // button. Allowed and unsupported keep what the table gave them.
        row.detail = S::microphoneNoServerDetail;
        row.standingText = S::noSoundServer;
        row.tone = PermissionTone::secondary;
        row.isRing = true;
        row.buttons.clear();
    }
    return row;
}

PermissionRowViewModel PermissionsViewModelMapper::cameraRow(const PermissionsStanding& standing)
{
    PermissionRowViewModel row;
    row.id = PermissionKind::camera;
    row.symbol = "video";
    row.title = S::cameraTitle;
    row.detail = S::cameraDetail;
    // The camera takes the table's result unchanged; the sound server plays no part in it.
    fillDevice(row, standing.camera);
    return row;
}

std::vector<PermissionStepViewModel> PermissionsViewModelMapper::steps(const PermissionsStanding& standing)
{
    // The first step tests the same flag as the first button in screenRow, so the instruction
    // names the button that is shown. The number is the id written as text, and both must be kept
    // in step by hand.
    return {{1, "1", std::string(standing.screenAskedBefore ? S::stepOpenSettings : S::stepAllow)},
            {2, "2", S::stepSwitchOn(standing.isBundled)},
            {3, "3", std::string(S::stepRelaunch)}};
}

} // namespace SettingsFeature
