#include "EditorFeature/UI/Playback/PlaybackReducer.h"

#include "EditorFeature/Domain/Model/ReelMap.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamPlayerStandingUseCase.h"
#include "EditorFeature/Domain/UseCase/TogglePlayingUseCase.h"

#include <algorithm>
#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

namespace {

// Beyond this magnification the tracks scroll, and a playing playhead can run out of sight.
constexpr double playbackMagnifiedAbove = 1.001;
// The playhead's own width at the right edge: it leaves sight before its line reaches the edge.
constexpr double playbackRightMargin = 8;

} // namespace

StoreKit::Effect<PlaybackReducer::Action> PlaybackReducer::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {}; // delegate actions are the timeline's
}

// Every seek goes this way; the player answers with its next report.
auto PlaybackReducer::moving(double to) -> Effect
{
    return Effect::run([seek = dependency<SeekUseCase>(), to]() -> Task<> { co_await seek.execute(to); });
}

auto PlaybackReducer::toggling() -> Effect
{
    return Effect::run([toggle = dependency<TogglePlayingUseCase>()]() -> Task<> { co_await toggle.execute(); });
}

void PlaybackReducer::remap(State& state) const
{
    if (!state.inputs) {
        state.view = PlaybackViewModel::blank();
        state.place = PlayheadPlaceViewModel::empty();
        return;
    }
    // Lent to the mappers and taken back: a copy of the reel and the angle pieces on every report would cost
    // more than the mapping itself.
    PlaybackInput input{std::move(*state.inputs), state.playhead, state.isPlaying};
    state.view = mapper_.map(input);
    state.place = placeMapper_.map(input);
    state.inputs = std::move(input.inputs);
}

// One frame of the recording per unit of way; at 0 fps a whole second.
auto PlaybackReducer::on(State& state, const FramePressed& action) const -> Effect
{
    if (!state.inputs) return {};
    const auto& frame = state.inputs->frame;
    const double step = action.way / std::max(1.0, double(frame.fps));
    return moving(PlayheadStep::step(state.playhead, step, frame.reel));
}

// Runs without inputs too: then a plain addition, which the player clamps.
auto PlaybackReducer::on(State& state, const SecondPressed& action) const -> Effect
{
    std::optional<ReelMap> reel;
    if (state.inputs) reel = state.inputs->frame.reel;
    return moving(PlayheadStep::step(state.playhead, action.way, reel));
}

// A press on the ground clears the timeline's pick before the player goes there; a drag only seeks.
auto PlaybackReducer::on(State& state, const GroundPressed& action) const -> Effect
{
    if (!state.inputs) return {};
    const double time = state.inputs->frame.drawn.time(action.x);
    if (!action.isPress) return moving(time);
    return Effect::concatenate(Effect::send(Delegate{Picked{{std::nullopt, PickWay::pressed}}}), moving(time));
}

auto PlaybackReducer::on(State& state, const OnAppear&) const -> Effect
{
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    const std::optional<double> seek = std::exchange(state.seekOnOpen, std::nullopt);
    const bool plays = std::exchange(state.playsOnOpen, false);

    auto observing = Effect::run([standing = dependency<StreamPlayerStandingUseCase>()](Send<Action> send) -> Task<> {
                         auto standings = co_await standing.execute();
                         while (auto reported = co_await standings.next()) send(Internal{Moved{*reported}});
                     }).cancellable(CancelID::standing, true);
    std::vector<Effect> opening;
    if (seek) opening.push_back(moving(*seek));
    if (plays) opening.push_back(toggling());
    return Effect::merge(std::move(observing), Effect::concatenate(std::move(opening)));
}

// The player decides; its new standing comes back as a report.
auto PlaybackReducer::on(State&, const PlayTapped&) const -> Effect
{
    return toggling();
}

auto PlaybackReducer::on(State& state, const Laid& action) const -> Effect
{
    state.inputs = action.inputs;
    remap(state);
    return {};
}

// About thirty a second while playing. A playhead outside the magnified tracks' sight asks the timeline to
// scroll; until the scroll lands every further report outside asks again.
auto PlaybackReducer::on(State& state, const Moved& action) const -> Effect
{
    state.playhead = action.standing.time;
    state.isPlaying = action.standing.playing;
    remap(state);
    if (!action.standing.playing || !state.inputs) return {};
    const auto& frame = state.inputs->frame;
    if (frame.drawn.zoom <= playbackMagnifiedAbove) return {};
    const double x = state.view.x;
    if (x < 0 || x > frame.width - playbackRightMargin) return Effect::send(Delegate{LeftSight{action.standing.time}});
    return {};
}

auto PlaybackReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    return Effect::cancel(CancelID::standing);
}

} // namespace EditorFeature
