#include "EditorFeature/Data/LocalDataSource/PlaybackLocalDataSource.h"

#include "EditorFeature/Slots/PlayerSlot.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <algorithm>

#include <utility>

namespace EditorFeature {

namespace {

// Passes every element of one player's stream on; ends with that stream (the player closed) or when the next
// generation cancels it, and never finishes the reader's stream.
template <class T>
AsyncKit::Task<void> relaying(AsyncKit::AsyncStream<T> stream, typename AsyncKit::AsyncStream<T>::Continuation out)
{
    while (auto element = co_await stream.next()) out.yield(std::move(*element));
}

template <class T>
AsyncKit::Task<void> followingSlot(std::shared_ptr<PlayerSlot> slot,
                                   std::function<AsyncKit::AsyncStream<T>(ScenePlayer&)> make,
                                   typename AsyncKit::AsyncStream<T>::Continuation out)
{
    AsyncKit::TaskHandle<void> relay;
    auto generations = slot->generations();
    // Ends when the slot is cleared, or at once when this follower is cancelled (its reader went away).
    while (co_await generations.next()) {
        if (relay.isValid()) relay.cancel();
        relay = {};
        // The old relay is stopped before the new player is read, so what follows comes from the new player.
        if (const auto player = slot->current()) {
            relay = AsyncKit::spawn(AsyncKit::mainExecutor(), relaying<T>(make(*player), out));
        }
    }
    if (relay.isValid()) relay.cancel();
    out.finish();
}

} // namespace

PlaybackLocalDataSource::PlaybackLocalDataSource(std::shared_ptr<PlayerSlot> slot) : slot_(std::move(slot)) {}

double PlaybackLocalDataSource::time()
{
    const auto player = slot_->current();
    return player ? player->time() : 0;
}

double PlaybackLocalDataSource::now()
{
    const auto player = slot_->current();
    return player ? player->now() : 0;
}

void PlaybackLocalDataSource::toggle()
{
    if (const auto player = slot_->current()) player->toggle();
}

void PlaybackLocalDataSource::play()
{
    if (const auto player = slot_->current()) player->play();
}

void PlaybackLocalDataSource::rest()
{
    if (const auto player = slot_->current()) player->rest();
}

void PlaybackLocalDataSource::scrub(double to)
{
    if (const auto player = slot_->current()) player->scrub(to);
}

void PlaybackLocalDataSource::previewRange(double fromOutput, double toOutput)
{
    if (const auto player = slot_->current()) player->previewRange(fromOutput, toOutput);
}

AsyncKit::Task<std::optional<Picture>> PlaybackLocalDataSource::picture(double at)
{
    // The player is read now, on the GUI thread; the still is made by that player even if it is replaced.
    auto still = [](std::shared_ptr<ScenePlayer> player, double at) -> AsyncKit::Task<std::optional<Picture>> {
        if (!player) co_return std::nullopt;
        ScenePlayer::Image image = co_await player->picture(at);
        if (!image) co_return std::nullopt;
        co_return Picture{std::move(image)};
    };
    return still(slot_->current(), at);
}

PlayerView PlaybackLocalDataSource::view(double at)
{
    const auto player = slot_->current();
    if (!player) return PlayerView{};
    const RodeDid::Camera::View view = player->camera().view(at);
    return PlayerView{view.centre, view.scale};
}

AsyncKit::Task<std::optional<double>> PlaybackLocalDataSource::shownFrom(double from)
{
    // Further than this past `from` at its first step, the player did not start there (or jumped).
    constexpr double farthest = 0.5;
    auto waiting = [](std::shared_ptr<ScenePlayer> player, double from) -> AsyncKit::Task<std::optional<double>> {
        if (!player) co_return std::nullopt;
        auto standings = player->standing();
        // Every step of a playing player is told; the first that has moved on dates the start.
        while (auto standing = co_await standings.next()) {
            if (!standing->playing) co_return std::nullopt;
            const double host = AsyncKit::ContinuousClock::monotonicNow();
            const double gone = player->now() - from;
            if (gone <= 0) continue;
            if (gone > farthest) co_return std::nullopt;
            co_return host - gone;
        }
        co_return std::nullopt;
    };
    return waiting(slot_->current(), from);
}

AsyncKit::AsyncStream<ScenePlayer::Standing> PlaybackLocalDataSource::standing()
{
    return following<ScenePlayer::Standing>([](ScenePlayer& player) { return player.standing(); });
}

AsyncKit::AsyncStream<ScenePlayer::Pictures> PlaybackLocalDataSource::pictures()
{
    return following<ScenePlayer::Pictures>([](ScenePlayer& player) { return player.pictures(); });
}

template <class T>
AsyncKit::AsyncStream<T>
PlaybackLocalDataSource::following(std::function<AsyncKit::AsyncStream<T>(ScenePlayer&)> make) const
{
    auto [stream, out] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    auto follower = AsyncKit::spawn(AsyncKit::mainExecutor(), followingSlot<T>(slot_, std::move(make), out));
    out.onTermination([follower] { follower.cancel(); });
    return std::move(stream);
}

} // namespace EditorFeature
