#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/Model/ScenePlayer.h"

namespace EditorFeature {

struct PlayerPicturesMapper {
    PlayerPicturesMapper() = delete;

    // Stills keep their stretches and their very images; waveforms are keyed by own-sound kind; clicks become
    // their press times, in order.
    static PlayerPictures map(const ScenePlayer::Pictures& pictures);
};

} // namespace EditorFeature
