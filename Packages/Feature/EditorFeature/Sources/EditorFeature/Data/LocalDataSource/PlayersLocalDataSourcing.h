#pragma once

#include "EditorFeature/Domain/Model/ScenePlayer.h"

#include <RodeDid/Take.h>

#include <memory>
#include <optional>

namespace EditorFeature {

// Makes the players scenes show. GUI thread.
class PlayersLocalDataSourcing {
public:
    virtual ~PlayersLocalDataSourcing() = default;

    // A new player of the take; `after` is the hand-over of the player it replaces, none for a fresh one.
    virtual std::shared_ptr<ScenePlayer> player(const RodeDid::Take& take,
                                                std::optional<ScenePlayer::Legacy> after = std::nullopt) = 0;
};

} // namespace EditorFeature
