#pragma once

namespace EditorFeature {

// What the editor needs to know of a sound file before it adds it.
struct SoundFileDataModel {
    // Seconds.
    double duration = 0;
    // At least one sound track.
    bool hasSound = false;

    bool operator==(const SoundFileDataModel&) const = default;
};

} // namespace EditorFeature
