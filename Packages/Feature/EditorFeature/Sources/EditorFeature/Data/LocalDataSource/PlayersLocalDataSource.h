#pragma once

#include "EditorFeature/Data/LocalDataSource/PlayersLocalDataSourcing.h"

namespace EditorFeature {

// Take players on the real engine: decoding players on one clock of the process, which outlives them all.
class PlayersLocalDataSource final : public PlayersLocalDataSourcing {
public:
    std::shared_ptr<ScenePlayer> player(const RodeDid::Take& take,
                                        std::optional<ScenePlayer::Legacy> after = std::nullopt) override;
};

} // namespace EditorFeature
