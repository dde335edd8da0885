/*
 * Turns one shared playback source into the set of functions a store calls to drive and watch the
 * player. Each call starts a coroutine that holds its own reference to the source, moves to the
 * GUI thread and only then touches the source. Commands finish when the source's call returns, the
 * picture and start requests also wait for its answer, and the two stream requests hand back a
 * mapped stream. The finished set is then written into a store's dependencies.
 */
#include "EditorFeature/Domain/UseCase/PlaybackUseCases.h"

#include "EditorFeature/Data/LocalDataSource/PlaybackLocalDataSourcing.h"
#include "EditorFeature/Data/Mapper/PlayerPicturesMapper.h"

#include <AsyncKit/Executor.h>
#include <MappingKit/StreamMapping.h>
#include <StoreKit/DependencyValues.h>

namespace EditorFeature {

using AsyncKit::AsyncStream;
using AsyncKit::Task;
using Playback = std::shared_ptr<PlaybackLocalDataSourcing>;

namespace {

// A later turn of the GUI thread, even when already on it: what was queued there meanwhile runs first.
struct LaterOnMain : AsyncKit::ExecutorHop {
    // Never ready, so the awaiting coroutine always suspends and is queued again, where a ready
    // hop would carry straight on in the same turn.
    bool await_ready() const noexcept { return false; }
};

// Each function is a coroutine of its own over a copy of the source, so a call outlives the client it came from.
Task<PlayheadMoment> playhead(Playback playback)
{
    co_await AsyncKit::onMain();
    const double time = playback->time();
    // Two visits, as the player's own readings are: playback may move on between them.
    const LaterOnMain later{{AsyncKit::mainExecutor()}};
    co_await later;
    const double now = playback->now();
    co_return PlayheadMoment{time, now};
}

Task<void> seeking(Playback playback, double to)
{
    co_await AsyncKit::onMain();
    playback->scrub(to);
}

// Done as soon as the source has taken the range; the task does not wait for the stretch to finish
// playing.
Task<void> previewing(Playback playback, double fromOutput, double toOutput)
{
    co_await AsyncKit::onMain();
    playback->previewRange(fromOutput, toOutput);
}

Task<void> toggling(Playback playback)
{
    co_await AsyncKit::onMain();
    playback->toggle();
}

Task<void> playing(Playback playback)
{
    co_await AsyncKit::onMain();
    playback->play();
}

Task<void> resting(Playback playback)
{
    co_await AsyncKit::onMain();
    playback->rest();
}

// The wait for the picture can suspend, and the source stays alive through it because the
// coroutine holds its own reference.
Task<std::optional<Picture>> playbackUseCasesStill(Playback playback, double at)
{
    co_await AsyncKit::onMain();
    co_return co_await playback->picture(at);
}

Task<PlayerView> viewing(Playback playback, double at)
{
    co_await AsyncKit::onMain();
    co_return playback->view(at);
}

// The task ends once the stream exists, not when the stream ends. With room for one value, a
// reader that is busy while three standings arrive gets only the third.
Task<AsyncStream<PlayerStanding>> standings(Playback playback)
{
    co_await AsyncKit::onMain();
    // Captures nothing, so the stream can go on using it after this coroutine has gone.
    auto map = [](const ScenePlayer::Standing& standing) { return PlayerStanding{standing.time, standing.playing}; };
    co_return MappingKit::mapped(playback->standing(), AsyncKit::BufferingPolicy::newest(1), map);
}

Task<AsyncStream<PlayerPictures>> pictures(Playback playback)
{
    co_await AsyncKit::onMain();
    auto map = [](const ScenePlayer::Pictures& pictures) { return PlayerPicturesMapper::map(pictures); };
    co_return MappingKit::mapped(playback->pictures(), AsyncKit::BufferingPolicy::newest(1), map);
}

// An empty answer from the source is passed on as it is.
Task<std::optional<double>> awaitingStart(Playback playback, double from)
{
    co_await AsyncKit::onMain();
    co_return co_await playback->shownFrom(from);
}

} // namespace

// The lambdas are plain functions that copy their captured pointer into a coroutine's parameter.
// Were they coroutines themselves, they would read the capture through the lambda, which may be
// gone after a suspension.
PlaybackUseCases PlaybackUseCases::live(Playback playback)
{
    PlaybackUseCases set;
    set.getPlayhead = {[playback] { return playhead(playback); }};
    set.seek = {[playback](double to) { return seeking(playback, to); }};
    set.previewRange = {[playback](double from, double to) { return previewing(playback, from, to); }};
    set.togglePlaying = {[playback] { return toggling(playback); }};
    set.playPlayer = {[playback] { return playing(playback); }};
    set.pausePlayer = {[playback] { return resting(playback); }};
    set.getPlayerPicture = {[playback](double at) { return playbackUseCasesStill(playback, at); }};
    set.getPlayerView = {[playback](double at) { return viewing(playback, at); }};
    set.streamPlayerStanding = {[playback] { return standings(playback); }};
    set.streamPlayerPictures = {[playback] { return pictures(playback); }};
    set.awaitPlaybackStart = {[playback](double from) { return awaitingStart(playback, from); }};
    return set;
}

// A use case added to the set needs a line here as well as in live, or the store is not given the
// function made for it.
void PlaybackUseCases::inject(StoreKit::DependencyValues& values) const
{
    values.set(getPlayhead);
    values.set(seek);
    values.set(previewRange);
    values.set(togglePlaying);
    values.set(playPlayer);
    values.set(pausePlayer);
    values.set(getPlayerPicture);
    values.set(getPlayerView);
    values.set(streamPlayerStanding);
    values.set(streamPlayerPictures);
    values.set(awaitPlaybackStart);
}

} // namespace EditorFeature
