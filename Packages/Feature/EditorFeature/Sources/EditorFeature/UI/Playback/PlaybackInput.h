#pragma once

#include "EditorFeature/UI/Playback/PlayheadInputs.h"

#include <StoreKit/Fields.h>

namespace EditorFeature {

// What both playhead mappers read: the laid inputs and the player's last report.
struct PlaybackInput {
    PlayheadInputs inputs;
    // Source seconds.
    double time = 0;
    bool playing = false;

    bool operator==(const PlaybackInput&) const = default;
    STOREKIT_FIELDS(inputs, time, playing)
};

} // namespace EditorFeature
