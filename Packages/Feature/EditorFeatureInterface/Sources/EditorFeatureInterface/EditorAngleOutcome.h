#pragma once

namespace EditorFeatureInterface {

// The answer of adding one recording to another as an angle.
enum class EditorAngleOutcome {
    linedUp,    // added and lined up by sound
    notLinedUp, // added, but not lined up by sound
    notAdded,   // nothing was added
};

} // namespace EditorFeatureInterface
