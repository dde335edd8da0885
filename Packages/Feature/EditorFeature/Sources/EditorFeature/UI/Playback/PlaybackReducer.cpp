#include "EditorFeature/UI/Playback/PlaybackReducer.h"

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

auto PlaybackReducer::on(State& state, const Moved& action) const -> Effect
{
    state.playhead = action.standing.time;
    state.playing = action.standing.playing;
    return {};
}

} // namespace EditorFeature
