#include "EditorFeature/Slots/PlayerSlot.h"

#include <AsyncKit/Executor.h>

#include <QPointer>

#include <utility>

namespace EditorFeature {

PlayerSlot::PlayerSlot(std::shared_ptr<ScenePlayer> player, std::optional<RodeDid::Take> take, QObject* parent)
    : QObject(parent), current_(std::move(player)), take_(std::move(take))
{
}

// A reader still following a slot that goes away hears the end rather than waiting for ever.
PlayerSlot::~PlayerSlot()
{
    for (const auto& [id, follower] : std::exchange(followers_, {})) follower.finish();
}

void PlayerSlot::setCurrent(std::shared_ptr<ScenePlayer> player)
{
    current_ = std::move(player);
    emit currentChanged();
}

void PlayerSlot::setTake(std::optional<RodeDid::Take> take)
{
    if (take_ == take) {
        take_ = std::move(take);
        return;
    }
    take_ = std::move(take);
    emit takeChanged();
}

void PlayerSlot::put(std::shared_ptr<ScenePlayer> player, RodeDid::Take take)
{
    AsyncKit::expectMainThread("PlayerSlot::put");
    setCurrent(std::move(player));
    setTake(std::move(take));
    ++generation_;
    // A copy: a follower's end only posts its removal, but the table must not change under the loop.
    const auto followers = followers_;
    for (const auto& [id, follower] : followers) follower.yield(generation_);
}

void PlayerSlot::clear()
{
    AsyncKit::expectMainThread("PlayerSlot::clear");
    isCleared_ = true;
    setCurrent(nullptr);
    setTake(std::nullopt);
    for (const auto& [id, follower] : std::exchange(followers_, {})) follower.finish();
}

AsyncKit::AsyncStream<int> PlayerSlot::generations()
{
    AsyncKit::expectMainThread("PlayerSlot::generations");
    auto [stream, follower] = AsyncKit::AsyncStream<int>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    if (isCleared_) {
        follower.finish();
        return std::move(stream);
    }
    follower.yield(generation_);
    const auto id = FoundationKit::Uuid::random();
    followers_.emplace(id, follower);
    // The end may come on any thread and inside the slot's own calls: the entry goes later, on the GUI thread,
    // and only while the slot is still there.
    follower.onTermination([slot = QPointer<PlayerSlot>(this), id] {
        AsyncKit::mainExecutor().post([slot, id] {
            if (slot) slot->followers_.erase(id);
        });
    });
    return std::move(stream);
}

} // namespace EditorFeature
