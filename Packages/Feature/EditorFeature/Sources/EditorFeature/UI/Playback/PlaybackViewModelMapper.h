#pragma once

#include "EditorFeature/UI/Playback/PlaybackInput.h"
#include "EditorFeature/UI/Playback/PlaybackViewModel.h"

namespace EditorFeature {

// The play button, the clock in kept time, the kept length and the playhead's x on the drawn scale.
struct PlaybackViewModelMapper {
    using Input = PlaybackInput;
    using Output = PlaybackViewModel;

    PlaybackViewModel map(const PlaybackInput& input) const;

    bool operator==(const PlaybackViewModelMapper&) const = default;
};

} // namespace EditorFeature
