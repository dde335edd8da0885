#pragma once

#include "EditorFeature/Data/LocalDataSource/PlaybackLocalDataSourcing.h"

#include <functional>
#include <memory>

namespace EditorFeature {

class PlayerSlot;

// Over the scene's slot, never over one player: the player is exchanged whenever the recording's video is.
class PlaybackLocalDataSource final : public PlaybackLocalDataSourcing {
public:
    explicit PlaybackLocalDataSource(std::shared_ptr<PlayerSlot> slot);

    double time() override;
    double now() override;
    void toggle() override;
    void play() override;
    void rest() override;
    void scrub(double to) override;
    void previewRange(double fromOutput, double toOutput) override;
    AsyncKit::Task<std::optional<Picture>> picture(double at) override;
    PlayerView view(double at) override;
    AsyncKit::Task<std::optional<double>> shownFrom(double from) override;
    AsyncKit::AsyncStream<ScenePlayer::Standing> standing() override;
    AsyncKit::AsyncStream<ScenePlayer::Pictures> pictures() override;

private:
    // One stream (newest 1) of the elements `make` gives of whichever player the slot holds: at each new
    // generation it stops relaying the old player and relays the new one. Clearing the slot ends it; ending
    // it stops the following, and no player is touched.
    template <class T>
    AsyncKit::AsyncStream<T> following(std::function<AsyncKit::AsyncStream<T>(ScenePlayer&)> make) const;

    std::shared_ptr<PlayerSlot> slot_;
};

} // namespace EditorFeature
