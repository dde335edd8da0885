#pragma once

#include "EditorFeature/UI/Playback/PlaybackInput.h"
#include "EditorFeature/UI/Playback/PlayheadPlaceViewModel.h"
#include "EditorFeature/UI/TrackViews/EyeInput.h"

namespace EditorFeature {

// The eyes, the cuttable pieces and the aimed zoom at the playhead. One pass over the eyes and one over the
// angle pieces: it runs on every report while playing.
struct PlayheadPlaceViewModelMapper {
    using Input = PlaybackInput;
    using Output = PlayheadPlaceViewModel;

    // The recording's own eye, for a part whose eyes hold none.
    EyeInput own{std::nullopt, 1, std::nullopt};

    PlayheadPlaceViewModel map(const PlaybackInput& input) const;

    bool operator==(const PlayheadPlaceViewModelMapper&) const = default;
};

} // namespace EditorFeature
