#pragma once

namespace RecordingFeature {

// What the new-recording screen hands its coordinator: leave the screen, or show the permission settings.
enum class RecordingSceneOutput { back, permissions };

} // namespace RecordingFeature
