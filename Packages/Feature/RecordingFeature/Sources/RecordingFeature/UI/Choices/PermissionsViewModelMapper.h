#pragma once

#include "RecordingFeature/Domain/Model/PermissionsStanding.h"
#include "RecordingFeature/UI/Choices/PermissionsViewModel.h"

namespace RecordingFeature {

class PermissionsViewModelMapper {
public:
    using Input = PermissionsStanding;
    using Output = PermissionsViewModel;

    // `isBundled`: whether permissions are filed under the program's own name (CaptureKit's
    // Permissions::isBundled(), always so on Linux).
    explicit PermissionsViewModelMapper(bool isBundled) : isBundled_(isBundled) {}

    PermissionsViewModel map(const PermissionsStanding& standing) const;

private:
    ScreenAccessViewModel access(bool askedBefore) const;

    bool isBundled_;
};

} // namespace RecordingFeature
