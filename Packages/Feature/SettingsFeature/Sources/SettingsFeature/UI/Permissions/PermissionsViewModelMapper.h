#pragma once

#include "SettingsFeature/Domain/PermissionsStanding.h"
#include "SettingsFeature/UI/Permissions/PermissionsViewModel.h"

#include <MappingKit/Mapping.h>

namespace SettingsFeature {

// Everything the permissions section says, from one standing. Pure: runs in the stream's task off the GUI
// thread, so it makes no font, icon or picture.
struct PermissionsViewModelMapper {
    using Input = PermissionsStanding;
    using Output = PermissionsViewModel;

    PermissionsViewModel map(const PermissionsStanding& standing) const;

private:
    static PermissionRowViewModel screenRow(const PermissionsStanding& standing);
    static PermissionRowViewModel microphoneRow(const PermissionsStanding& standing);
    static PermissionRowViewModel cameraRow(const PermissionsStanding& standing);
    static std::vector<PermissionStepViewModel> steps(const PermissionsStanding& standing);
};

static_assert(MappingKit::Mapping<PermissionsViewModelMapper>);

} // namespace SettingsFeature
