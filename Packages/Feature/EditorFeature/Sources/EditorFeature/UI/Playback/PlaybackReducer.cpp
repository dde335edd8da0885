#include "EditorFeature/UI/Playback/PlaybackReducer.h"

#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/TogglePlayingUseCase.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;

StoreKit::Effect<PlaybackReducer::Action> PlaybackReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

// The player decides; its new standing comes back through the following.
auto PlaybackReducer::on(State&, const PlayTapped&) const -> Effect
{
    return Effect::run([toggle = dependency<TogglePlayingUseCase>()]() -> Task<> { co_await toggle.execute(); });
}

// A press on the ground clears the timeline's pick before the player goes there; a drag only seeks.
auto PlaybackReducer::on(State& state, const GroundPressed& action) const -> Effect
{
    if (!state.inputs) return {};
    const double time = state.inputs->frame.drawn.time(action.x);
    auto seeking = Effect::run([seek = dependency<SeekUseCase>(), time]() -> Task<> { co_await seek.execute(time); });
    if (!action.isPress) return seeking;
    return Effect::concatenate(Effect::send(Delegate{Picked{{std::nullopt, PickWay::pressed}}}), std::move(seeking));
}

auto PlaybackReducer::on(State& state, const Moved& action) const -> Effect
{
    state.playhead = action.standing.time;
    state.isPlaying = action.standing.playing;
    return {};
}

auto PlaybackReducer::on(State& state, const Laid& action) const -> Effect
{
    state.inputs = action.inputs;
    return {};
}

} // namespace EditorFeature
