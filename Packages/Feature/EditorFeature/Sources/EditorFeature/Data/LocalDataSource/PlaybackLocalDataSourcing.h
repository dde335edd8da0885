#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/Model/ScenePlayer.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <optional>

namespace EditorFeature {

// The player of one editor scene, whichever the scene's slot holds at the moment of the call. Without a
// player the readings are neutral (0, no picture, the whole picture) and the commands do nothing. GUI thread,
// but for the two streams, which may be asked for and read anywhere.
class PlaybackLocalDataSourcing {
public:
    virtual ~PlaybackLocalDataSourcing() = default;

    virtual double time() = 0;
    virtual double now() = 0;
    virtual void toggle() = 0;
    virtual void play() = 0;
    virtual void rest() = 0;
    virtual void scrub(double to) = 0;
    virtual void previewRange(double fromOutput, double toOutput) = 0;
    // A still of the take at a time.
    virtual AsyncKit::Task<std::optional<Picture>> picture(double at) = 0;
    // What the zoom camera shows at a time.
    virtual PlayerView view(double at) = 0;
    // The host-clock time at which the player, told to play from `from`, showed it; none when it stops, is
    // gone or plays from elsewhere first.
    virtual AsyncKit::Task<std::optional<double>> shownFrom(double from) = 0;

    // One stream each that follows the slot from player to player; it ends when the slot is cleared.
    virtual AsyncKit::AsyncStream<ScenePlayer::Standing> standing() = 0;
    virtual AsyncKit::AsyncStream<ScenePlayer::Pictures> pictures() = 0;
};

} // namespace EditorFeature
