#pragma once

// Qt first: moc cannot read the standard library's <compare> unless Qt's headers came before it.
#include <QObject>

#include "EditorFeature/Domain/Model/ScenePlayer.h"

#include <AsyncKit/AsyncStream.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/Take.h>

#include <map>
#include <memory>
#include <optional>

namespace EditorFeature {

// The one holder of an open editor's player and the take it shows. The stage, the panel's samples, the
// playback source and the coordinator all read it. `current` and `take` are observed through the two signals
// (tasks read them through IntegrationKit's observations); the generation, the followers and the cleared flag
// are bookkeeping nobody draws. GUI thread only.
class PlayerSlot : public QObject {
    Q_OBJECT

public:
    using Follower = AsyncKit::AsyncStream<int>::Continuation;

    explicit PlayerSlot(std::shared_ptr<ScenePlayer> player = {}, std::optional<RodeDid::Take> take = {},
                        QObject* parent = nullptr);
    ~PlayerSlot() override;

    const std::shared_ptr<ScenePlayer>& current() const { return current_; }
    const std::optional<RodeDid::Take>& take() const { return take_; }
    // How many players were put in so far.
    int generation() const { return generation_; }
    bool isCleared() const { return isCleared_; }
    // The writing end of each open generations() stream.
    const std::map<FoundationKit::Uuid, Follower>& followers() const { return followers_; }

    // Exchanges the player and its take, then tells every follower. The player is stored first, so a follower
    // that hears of the new generation reads the new player.
    void put(std::shared_ptr<ScenePlayer> player, RodeDid::Take take);
    // The recording changed without a new player. Tells the take's readers only when the take differs.
    void setTake(std::optional<RodeDid::Take> take);
    // Empties the slot for good and ends every follower's stream. Closing the player is its owner's part.
    void clear();

    // The generation now, then the new one after every put(); a slow reader gets only the newest. Ends at
    // clear(), and at once on a cleared slot, without a value.
    AsyncKit::AsyncStream<int> generations();

signals:
    // Every write of the player; players are not compared.
    void currentChanged();
    void takeChanged();

private:
    void setCurrent(std::shared_ptr<ScenePlayer> player);

    std::shared_ptr<ScenePlayer> current_;
    std::optional<RodeDid::Take> take_;
    int generation_ = 0;
    bool isCleared_ = false;
    std::map<FoundationKit::Uuid, Follower> followers_;
};

} // namespace EditorFeature
