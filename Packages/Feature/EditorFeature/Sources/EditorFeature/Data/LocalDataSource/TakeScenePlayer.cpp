/*
 * Adapts a MediaKit take player to the scene's player interface by forwarding each call to the one
 * player it shares ownership of. It adds no state, thread switch or check, so timing and results
 * are the wrapped player's. Code that needs the MediaKit player itself gets it back through the
 * static unwrapping function.
 */
#include "EditorFeature/Data/LocalDataSource/TakeScenePlayer.h"

#include <utility>

namespace EditorFeature {

// The player must not be null: every forwarding method dereferences it unchecked.
TakeScenePlayer::TakeScenePlayer(std::shared_ptr<MediaKit::TakePlayer> player) : player_(std::move(player)) {}

// Gives shared ownership of the wrapped player. A null pointer or another kind of ScenePlayer
// gives null, as dynamic_cast yields null for both, so callers must test the result.
std::shared_ptr<MediaKit::TakePlayer> TakeScenePlayer::takePlayer(const std::shared_ptr<ScenePlayer>& player)
{
    const auto* real = dynamic_cast<const TakeScenePlayer*>(player.get());
    return real ? real->player_ : nullptr;
}

void TakeScenePlayer::apply(const RodeDid::Take& take) { player_->apply(take); }
void TakeScenePlayer::close() { player_->close(); }
// The player's task is returned as it is, without a coroutine of its own in between.
AsyncKit::Task<ScenePlayer::Image> TakeScenePlayer::still() { return player_->still(); }
ScenePlayer::Legacy TakeScenePlayer::legacy(double putting, double in, Image picture, Image standing) const
{
    return player_->legacy(putting, in, std::move(picture), std::move(standing));
}
AsyncKit::Task<void> TakeScenePlayer::ready() { return player_->ready(); }
double TakeScenePlayer::time() const { return player_->time(); }
double TakeScenePlayer::now() const { return player_->now(); }
void TakeScenePlayer::scrub(double to) { player_->scrub(to); }
void TakeScenePlayer::previewRange(double fromOutput, double toOutput) { player_->previewRange(fromOutput, toOutput); }
void TakeScenePlayer::toggle() { player_->toggle(); }
void TakeScenePlayer::play() { player_->play(); }
void TakeScenePlayer::rest() { player_->rest(); }
AsyncKit::Task<ScenePlayer::Image> TakeScenePlayer::picture(double at) { return player_->picture(at); }
const RodeDid::Camera& TakeScenePlayer::camera() const { return player_->camera(); }
AsyncKit::AsyncStream<ScenePlayer::Standing> TakeScenePlayer::standing() const { return player_->standing(); }
AsyncKit::AsyncStream<ScenePlayer::Pictures> TakeScenePlayer::pictures() const { return player_->pictures(); }

} // namespace EditorFeature
