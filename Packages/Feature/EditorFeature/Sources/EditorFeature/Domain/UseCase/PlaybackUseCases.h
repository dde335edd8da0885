#pragma once

#include "EditorFeature/Domain/UseCase/AwaitPlaybackStartUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayerPictureUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayerViewUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"
#include "EditorFeature/Domain/UseCase/PausePlayerUseCase.h"
#include "EditorFeature/Domain/UseCase/PlayPlayerUseCase.h"
#include "EditorFeature/Domain/UseCase/PreviewRangeUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamPlayerPicturesUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamPlayerStandingUseCase.h"
#include "EditorFeature/Domain/UseCase/TogglePlayingUseCase.h"

#include <memory>

namespace StoreKit {
class DependencyValues;
}

namespace EditorFeature {

class PlaybackLocalDataSourcing;

// The eleven ways a scene drives and watches its player. Made once per scene over that scene's slot, so each
// call reaches the player that is current when it is made, and the two streams follow the slot from player to
// player.
struct PlaybackUseCases {
    GetPlayheadUseCase getPlayhead;
    SeekUseCase seek;
    PreviewRangeUseCase previewRange;
    TogglePlayingUseCase togglePlaying;
    PlayPlayerUseCase playPlayer;
    PausePlayerUseCase pausePlayer;
    GetPlayerPictureUseCase getPlayerPicture;
    GetPlayerViewUseCase getPlayerView;
    StreamPlayerStandingUseCase streamPlayerStanding;
    StreamPlayerPicturesUseCase streamPlayerPictures;
    AwaitPlaybackStartUseCase awaitPlaybackStart;

    // Each function moves to the GUI thread first, where the slot and the player live. The two streams keep
    // only their newest value.
    static PlaybackUseCases live(std::shared_ptr<PlaybackLocalDataSourcing> playback);

    // Writes all eleven into a store's dependencies, each under its own type.
    void inject(StoreKit::DependencyValues& values) const;
};

} // namespace EditorFeature
