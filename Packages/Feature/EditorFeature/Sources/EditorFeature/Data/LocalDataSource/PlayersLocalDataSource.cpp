#include "EditorFeature/Data/LocalDataSource/PlayersLocalDataSource.h"

#include "EditorFeature/Data/LocalDataSource/TakeScenePlayer.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/TakePlayer.h>

namespace EditorFeature {

namespace {

MediaKit::TakePlayer::Engine engine()
{
    // Never destroyed: a closing player's engine threads may still read the clock as the process ends.
    static auto* clock = new AsyncKit::ContinuousClock();
    return {clock, [] { return std::make_shared<MediaKit::DecodingPlayer>(*clock); }, {}, {}};
}

} // namespace

std::shared_ptr<ScenePlayer> PlayersLocalDataSource::player(const RodeDid::Take& take,
                                                            std::optional<ScenePlayer::Legacy> after)
{
    AsyncKit::expectMainThread("PlayersLocalDataSource::player");
    return std::make_shared<TakeScenePlayer>(MediaKit::TakePlayer::make(take, std::move(after), engine()));
}

} // namespace EditorFeature
