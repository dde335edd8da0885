#pragma once

namespace EditorFeature {

// Where one recording's sound was found in another's.
struct SoundMatchDataModel {
    // Seconds of the second file at which the first file's time 0 falls.
    double offset = 0;
    // How sure the match is; a weak last-resort match rates below 10.
    double sureness = 0;

    bool operator==(const SoundMatchDataModel&) const = default;
};

} // namespace EditorFeature
