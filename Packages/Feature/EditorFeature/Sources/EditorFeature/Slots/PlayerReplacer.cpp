/*
 * Builds a second player beside the one on show and exchanges them in the slot once the new one is
 * ready. Each call takes a number on the main thread, gathers the stills, makes the player and
 * waits for it, checking its number after the waits. Whichever player does not end up in the slot
 * is closed here, so a failed call leaves the old one in place.
 */
#include "EditorFeature/Slots/PlayerReplacer.h"

#include "EditorFeature/Slots/PlayerSlot.h"

#include <AsyncKit/Executor.h>

#include <utility>

namespace EditorFeature {

std::shared_ptr<PlayerReplacer> PlayerReplacer::make(FoundationKit::Uuid id, std::shared_ptr<PlayerSlot> slot,
                                                     GetRecordingUseCase getRecording,
                                                     GetRecordingPictureUseCase getRecordingPicture,
                                                     MakePlayer makePlayer)
{
    // The constructor is public because make_shared must reach it, but only this class can name
    // Key, so outside code comes through make().
    return std::make_shared<PlayerReplacer>(Key{}, id, std::move(slot), std::move(getRecording),
                                            std::move(getRecordingPicture), std::move(makePlayer));
}

PlayerReplacer::PlayerReplacer(Key, FoundationKit::Uuid id, std::shared_ptr<PlayerSlot> slot,
                               GetRecordingUseCase getRecording, GetRecordingPictureUseCase getRecordingPicture,
                               MakePlayer makePlayer)
    : id_(id), slot_(std::move(slot)), getRecording_(std::move(getRecording)),
      getRecordingPicture_(std::move(getRecordingPicture)), makePlayer_(std::move(makePlayer))
{
}

AsyncKit::Task<bool> PlayerReplacer::replace(std::optional<VideoReplacement> replacement)
{
    // The shared pointer travels as a coroutine parameter, so the members stay valid across each
    // wait even if the caller drops the replacer.
    return replacing(shared_from_this(), std::move(replacement));
}

void PlayerReplacer::finish()
{
    isFinished_ = true;
    ++latest_;
}

AsyncKit::Task<ScenePlayer::Image> PlayerReplacer::guestPicture(std::optional<VideoReplacement> replacement) const
{
    if (!replacement || !replacement->guest) co_return nullptr;
    const std::optional<Picture> picture = co_await getRecordingPicture_.execute(*replacement->guest);
    co_return picture ? picture->image : nullptr;
}

AsyncKit::Task<bool> PlayerReplacer::replacing(std::shared_ptr<PlayerReplacer> self,
                                               std::optional<VideoReplacement> replacement)
{
    co_await AsyncKit::onMain();
    const int call = ++self->latest_;
    if (self->isFinished_) co_return false;
    const std::shared_ptr<ScenePlayer> old = self->slot_->current();
    if (!old) co_return false;
    const std::optional<RodeDid::Take> take = self->getRecording_.execute(self->id_);
    if (!take) co_return false;

    // The old player keeps showing while these are made.
    ScenePlayer::Image still;
    if (replacement) still = co_await old->still();
    const ScenePlayer::Image guest = co_await self->guestPicture(replacement);
    // If call 1 waits here while call 2 starts, latest_ is 2, so call 1 returns false before
    // making a player.
    if (!self->isLatest(call)) co_return false;

    std::optional<ScenePlayer::Legacy> legacy;
    if (replacement) legacy = old->legacy(replacement->length, replacement->moment, still, guest);
    const std::shared_ptr<ScenePlayer> fresh = self->makePlayer_(*take, std::move(legacy));
    co_await fresh->ready();

    if (self->isLatest(call) && !AsyncKit::isCancelled()) {
        // Read again: edits made while the new player got ready must reach it.
        if (const std::optional<RodeDid::Take> now = self->getRecording_.execute(self->id_)) {
            // Applied before put(), whose followers may read the new player as soon as they are
            // told.
            fresh->apply(*now);
            self->slot_->put(fresh, *now);
            old->close();
            co_return true;
        }
    }
    // Reached when the call was overtaken or cancelled, or the recording is gone.
    fresh->close();
    co_return false;
}

} // namespace EditorFeature
