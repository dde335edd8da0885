#pragma once

namespace ImportFeatureInterface {

// The result of adding one brought-in video as an angle of another recording.
enum class ImportAngleOutcome {
    linedUp,    // added and lined up by sound
    notLinedUp, // added, but its sound did not match, so it was not moved
    notAdded,
};

} // namespace ImportFeatureInterface
