/*
 * Names the permission whose settings OpenPermissionSettingsUseCase is asked to open.
 */
#pragma once

namespace RecordingFeature {

enum class PermissionKind { screenRecording, microphone, camera };

} // namespace RecordingFeature
