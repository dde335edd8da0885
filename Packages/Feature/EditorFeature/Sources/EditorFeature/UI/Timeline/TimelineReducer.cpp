#include "EditorFeature/UI/Timeline/TimelineReducer.h"

namespace EditorFeature {

TimelineReducer::State TimelineReducer::State::make(FoundationKit::Uuid id, std::optional<EditorLayout> layout,
                                                     std::optional<OpeningScript> opening)
{
    State state;
    state.id = id;
    state.playback.id = id;
    state.carrying = CarryingReducer::State::make(id);
    state.layout = TracksLayoutReducer::State::make(id, std::move(layout));
    if (opening) {
        state.playback.seekOnOpen = opening->seek;
        state.playback.playsOnOpen = opening->plays;
        state.picksFirstZoom = opening->picksFirstZoom;
    }
    return state;
}

TimelineReducer::TimelineReducer(std::string stopRecordingKey) : layout_(std::move(stopRecordingKey)) {}

StoreKit::Effect<TimelineReducer::Action> TimelineReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(playback_, &State::playback),
                             StoreKit::child(carrying_, &State::carrying), StoreKit::child(layout_, &State::layout),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto TimelineReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {}; // the delegate is the root's; the children's actions need nothing here yet
}

auto TimelineReducer::on(State&, const OnAppear&) const -> Effect
{
    return {};
}

auto TimelineReducer::on(State& state, const RecordingUpdated& action) const -> Effect
{
    state.parts = action.parts;
    return {};
}

auto TimelineReducer::on(State& state, const PicturesUpdated& action) const -> Effect
{
    state.pictures = action.pictures;
    return {};
}

auto TimelineReducer::on(State& state, const WorkUpdated& action) const -> Effect
{
    state.work = action.work;
    return {};
}

// No child keeps long-running work yet.
auto TimelineReducer::on(State&, const SceneFinished&) const -> Effect
{
    return {};
}

} // namespace EditorFeature
