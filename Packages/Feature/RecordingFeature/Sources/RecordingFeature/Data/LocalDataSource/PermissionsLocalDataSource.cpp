#include "RecordingFeature/Data/LocalDataSource/PermissionsLocalDataSource.h"

#include <AsyncKit/Executor.h>
#include <IntegrationKit/Observations.h>

namespace RecordingFeature {

using CaptureKit::Permissions;

namespace {

CapturePermissionsDataModel reading(const Permissions& permissions)
{
    // The microphone is recorded beside the screen on every system this runs on.
    return {permissions.screen(), permissions.asked(), permissions.microphone(), permissions.camera(), true};
}

} // namespace

Permissions& PermissionsLocalDataSource::permissions() const
{
    return machinery->permissions ? *machinery->permissions : Permissions::shared();
}

CapturePermissionsDataModel PermissionsLocalDataSource::current() { return reading(permissions()); }

AsyncKit::AsyncStream<CapturePermissionsDataModel> PermissionsLocalDataSource::standings()
{
    Permissions* object = &permissions();
    const auto machineryKept = machinery;
    // Read again at once and every second while something is missing, so a change made in the settings
    // reaches the screen; posted ahead of the first reading, on the GUI thread where the object lives.
    AsyncKit::mainExecutor().post([object, machineryKept] {
        object->refresh();
        object->watch();
    });
    return IntegrationKit::observations<CapturePermissionsDataModel>(
        [object, machineryKept] { return reading(*object); },
        {IntegrationKit::changesOf(object, &Permissions::screenChanged),
         IntegrationKit::changesOf(object, &Permissions::askedChanged),
         IntegrationKit::changesOf(object, &Permissions::microphoneChanged),
         IntegrationKit::changesOf(object, &Permissions::cameraChanged)});
}

void PermissionsLocalDataSource::request(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::screenRecording: permissions().requestScreen(); return;
    case PermissionKind::microphone: permissions().requestMicrophone([](bool) {}); return;
    case PermissionKind::camera: permissions().requestCamera([](bool) {}); return;
    }
}

void PermissionsLocalDataSource::openSettings(PermissionKind kind) { permissions().openSettings(anchor(kind)); }

const char* PermissionsLocalDataSource::anchor(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::screenRecording: return "Privacy_ScreenCapture";
    case PermissionKind::microphone: return "Privacy_Microphone";
    case PermissionKind::camera: return "Privacy_Camera";
    }
    return "Privacy_ScreenCapture";
}

} // namespace RecordingFeature
