#include "EditorFeature/UI/CameraCapture/CameraCaptureReducer.h"

namespace EditorFeature {

StoreKit::Effect<CameraCaptureReducer::Action> CameraCaptureReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

// Nothing records yet, so there is nothing to stop.
auto CameraCaptureReducer::on(State&, const StopTapped&) const -> Effect
{
    return {};
}

// Watching starts once per editor; the cameras and permissions watched come with the capture itself.
auto CameraCaptureReducer::on(State& state, const OnAppear&) const -> Effect
{
    if (state.isFinished || state.isObserving) return {};
    state.isObserving = true;
    state.view.target = state.target;
    return {};
}

auto CameraCaptureReducer::on(State& state, const ContextUpdated& action) const -> Effect
{
    state.canAddVideoTrack = action.canAddVideoTrack;
    state.duration = action.duration;
    return {};
}

// A clip recorded to what plays ends when the playing stops; that ending comes with the recording itself.
auto CameraCaptureReducer::on(State& state, const PlaybackStateChanged& action) const -> Effect
{
    state.isPlaybackRunning = action.playing;
    if (action.playing) state.hasSeenPlayback = true;
    return {};
}

auto CameraCaptureReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    return {};
}

} // namespace EditorFeature
