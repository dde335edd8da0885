/*
 * Describes camera and microphone permission as plain values that can be compared.
 */
#pragma once

namespace EditorFeatureInterface {

enum class EditorPermissionKind { camera, microphone };

// Unasked is kept apart from denied, so a permission not yet requested can be told from a refused
// one.
enum class EditorPermissionStatus { allowed, unasked, denied };

// The two capture permissions as the editor sees them.
struct EditorCapturePermissions {
    // A default-constructed value equals the allowed constant.
    EditorPermissionStatus camera = EditorPermissionStatus::allowed;
    EditorPermissionStatus microphone = EditorPermissionStatus::allowed;

    // Both allowed.
    static const EditorCapturePermissions allowed;

    bool operator==(const EditorCapturePermissions&) const = default;
};

// Defined outside the struct because the type is incomplete inside its own body; inline lets
// several source files include this header without duplicate definitions.
inline constexpr EditorCapturePermissions EditorCapturePermissions::allowed{EditorPermissionStatus::allowed,
                                                                             EditorPermissionStatus::allowed};

} // namespace EditorFeatureInterface
