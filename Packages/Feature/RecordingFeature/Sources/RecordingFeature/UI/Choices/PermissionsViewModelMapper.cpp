/*
 * Turns the permission standings into the flags the screen reads, and builds the welcome page
 * while the screen may not be recorded. The wording of that page depends on whether access was
 * asked for before and on isBundled_, which is fixed when the mapper is made.
 */
#include "RecordingFeature/UI/Choices/PermissionsViewModelMapper.h"

#include "RecordingFeature/RecordingStrings.h"

#include <MappingKit/Mapping.h>

namespace RecordingFeature {

static_assert(MappingKit::Mapping<PermissionsViewModelMapper>);

PermissionsViewModel PermissionsViewModelMapper::map(const PermissionsStanding& standing) const
{
    PermissionsViewModel model;
    model.microphoneIsUnasked = standing.microphone == DeviceStanding::unasked;
    model.microphoneIsRefused = standing.microphone == DeviceStanding::refused;
    model.cameraIsUnasked = standing.camera == DeviceStanding::unasked;
    model.cameraIsRefused = standing.camera == DeviceStanding::refused;
    // NewRecordingReducer::State::showsScreenAccess tests whether this page is present, so filling
    // it in for another reason would show the page when it is not wanted.
    if (!standing.screenAllowed) model.access = access(standing.screenAskedBefore);
    return model;
}

// Step 1 and the allow button follow what the button does: the first request shows the system's own message,
// a later one opens the settings.
ScreenAccessViewModel PermissionsViewModelMapper::access(bool askedBefore) const
{
    namespace S = RecordingStrings;
    ScreenAccessViewModel page;
    page.title = S::welcomeTitle;
    page.message = S::welcomeMessage;
    page.steps = {
        {1, std::string(askedBefore ? S::stepOpenSettings : S::stepAllow)},
        {2, S::stepSwitchOn(isBundled_)},
        {3, std::string(S::stepRelaunch)},
    };
    page.allowTitle = askedBefore ? S::openSettings : S::allowScreenRecording;
    page.permissionsTitle = S::permissions;
    if (!isBundled_) page.bareBinaryNote = std::string(S::bareBinaryNote);
    return page;
}

} // namespace RecordingFeature
