#pragma once

#include "RecordingFeature/Data/CaptureMachinery.h"
#include "RecordingFeature/Data/LocalDataSource/PermissionsLocalDataSourcing.h"

#include <memory>

namespace RecordingFeature {

// The permissions data source over the machinery's Permissions (the process's own when it has none).
class PermissionsLocalDataSource : public PermissionsLocalDataSourcing {
public:
    explicit PermissionsLocalDataSource(std::shared_ptr<CaptureMachinery> machinery) : machinery(std::move(machinery)) {}

    CapturePermissionsDataModel current() override;
    AsyncKit::AsyncStream<CapturePermissionsDataModel> standings() override;
    void request(PermissionKind kind) override;
    void openSettings(PermissionKind kind) override;

    // The settings page of each kind.
    static const char* anchor(PermissionKind kind);

    const std::shared_ptr<CaptureMachinery> machinery;

private:
    CaptureKit::Permissions& permissions() const;
};

} // namespace RecordingFeature
