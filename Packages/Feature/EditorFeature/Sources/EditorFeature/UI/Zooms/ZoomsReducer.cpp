#include "EditorFeature/UI/Zooms/ZoomsReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

#include <cmath>
#include <utility>
#include <vector>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using Zooms = ZoomsReducer;

namespace {

Zooms::Action zoomsPicked(std::optional<EditorSelection> selection, PickWay way)
{
    return Zooms::Delegate{Zooms::Picked{{std::move(selection), way}}};
}

Zooms::Action zoomsAnswered(ChangeOutcome outcome)
{
    return Zooms::Internal{Zooms::Answered{std::move(outcome)}};
}

std::optional<EditorSelection> zoomsSelectionOf(const Zooms::State& state)
{
    return state.frame ? state.frame->selection : std::nullopt;
}

StoreKit::Effect<Zooms::Action> zoomsSeeking(double time)
{
    return StoreKit::Effect<Zooms::Action>::run([seek = dependency<SeekUseCase>(), time]() -> Task<> {
        co_await seek.execute(time);
    });
}

} // namespace

ZoomsReducer::State ZoomsReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

StoreKit::Effect<ZoomsReducer::Action> ZoomsReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return reduce(state, group); }, action);
}

auto ZoomsReducer::reduce(State& state, const View& action) const -> Effect
{
    return std::visit([&](const auto& a) { return on(state, a); }, action);
}

auto ZoomsReducer::reduce(State& state, const Internal& action) const -> Effect
{
    return std::visit([&](const auto& a) { return on(state, a); }, action);
}

// A click on the picked zoom unpicks it.
auto ZoomsReducer::on(State& state, const StretchTapped& action) const -> Effect
{
    const EditorSelection zoom = EditorSelection::zoom(action.id);
    if (zoomsSelectionOf(state) == zoom) return Effect::send(zoomsPicked(std::nullopt, PickWay::pressed));
    return Effect::send(zoomsPicked(zoom, PickWay::pressed));
}

// Every move is measured from the span held at the press and the whole translation, so answers and re-lays
// arriving mid-drag never add up; later events' own id and grip are ignored.
auto ZoomsReducer::on(State& state, const PlacedDragged& action) const -> Effect
{
    std::vector<Effect> effects;
    if (!state.held) {
        const PlacedZoomPart* zoom = state.part.placedZoom(action.id);
        if (!zoom) return {};
        state.held = HeldZoom{action.id, action.grip, {zoom->start, zoom->end}};
        state.gesture = dependency<StoreKit::UuidGenerator>()();
        effects.push_back(Effect::send(zoomsPicked(EditorSelection::zoom(ZoomStretchID::placed(action.id)), PickWay::moved)));
    }
    if (state.frame && std::abs(action.dx) > dragThreshold) {
        const double by = action.dx / state.frame->drawn.pointsPerSecond();
        effects.push_back(changing({RecordingChange::MoveZoom{state.held->id, state.held->grip, state.held->span, by}}, state));
    }
    return Effect::merge(std::move(effects));
}

auto ZoomsReducer::on(State& state, const RemoveTapped& action) const -> Effect
{
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), recording = state.id,
                        zoom = action.id](Send<Action> send) -> Task<> {
        const RecordingChange change{RecordingChange::RemoveZoom{ZoomStretchID::placed(zoom)}};
        const EditStep step = EditStep::single();
        const auto outcome = co_await apply.execute(change, recording, step);
        send(Internal{RemoveAnswered{zoom, outcome}});
    });
}

// Switches the click zoom starting there off, or on again.
auto ZoomsReducer::on(State& state, const HereSwitchTapped& action) const -> Effect
{
    return changing({RecordingChange::RemoveZoom{ZoomStretchID::clicks(action.start)}}, state);
}

// Passed as it comes: rounding and limits belong to the edit engine and the controls.
auto ZoomsReducer::on(State& state, const LevelChanged& action) const -> Effect
{
    return changing({RecordingChange::ZoomStyle{{ZoomStyleChange::Level{action.level}}}}, state);
}

auto ZoomsReducer::on(State& state, const PlacedLevelChanged& action) const -> Effect
{
    return changing({RecordingChange::PlacedZoom{action.id, {PlacedZoomChange::Level{action.level}}}}, state);
}

// Wraps at both ends; from nothing picked, forward goes to the first and backward to the last.
auto ZoomsReducer::on(State& state, const StepZoom& action) const -> Effect
{
    const auto& stretches = state.part.stretches;
    const std::size_t n = stretches.size();
    if (n == 0) return {};
    std::size_t target = action.forward ? 0 : n - 1;
    const auto selection = zoomsSelectionOf(state);
    if (const auto* zoom = selection ? std::get_if<EditorSelection::Zoom>(&selection->value) : nullptr) {
        for (std::size_t i = 0; i < n; ++i) {
            if (stretches[i].id != zoom->zoom) continue;
            target = action.forward ? (i + 1) % n : (i + n - 1) % n;
            break;
        }
    }
    const ZoomStretchPart& to = stretches[target];
    return Effect::merge(Effect::send(zoomsPicked(EditorSelection::zoom(to.id), PickWay::pressed)),
                         zoomsSeeking(to.start + (to.back - to.start) * 0.5));
}

auto ZoomsReducer::on(State& state, const PlacedLetGo&) const -> Effect
{
    state.held.reset();
    const auto gesture = std::exchange(state.gesture, std::nullopt);
    const auto last = std::exchange(state.lastSent, std::nullopt);
    if (!gesture || !last) return {};
    // The last move once more under the drag's gesture, so the step ends where the zoom was let go.
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = *last, recording = state.id,
                        step = EditStep{gesture}](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, recording, step);
        send(zoomsAnswered(outcome));
    });
}

auto ZoomsReducer::on(State& state, const AddTapped&) const -> Effect
{
    return placing(state);
}

// The opposite of what was last laid: two clicks before the next lay-out send the same value twice.
auto ZoomsReducer::on(State& state, const ClicksSwitchTapped&) const -> Effect
{
    return changing({RecordingChange::ZoomStyle{{ZoomStyleChange::ClicksOn{!state.part.isOn}}}}, state);
}

// A lay-out during a hold leaves the hold as it is.
auto ZoomsReducer::on(State& state, const Laid& action) const -> Effect
{
    state.part = action.part;
    state.frame = action.frame;
    relaid(state);
    return {};
}

auto ZoomsReducer::on(State&, const Answered& action) const -> Effect
{
    return answering(action.outcome);
}

// A removed zoom that was picked is picked no more.
auto ZoomsReducer::on(State& state, const RemoveAnswered& action) const -> Effect
{
    const bool wasPicked = zoomsSelectionOf(state) == EditorSelection::zoom(ZoomStretchID::placed(action.id));
    if (!std::holds_alternative<ChangeOutcome::Done>(action.outcome.value) || !wasPicked)
        return answering(action.outcome);
    return Effect::merge(answering(action.outcome), Effect::send(zoomsPicked(std::nullopt, PickWay::pressed)));
}

auto ZoomsReducer::on(State& state, const AddAsked&) const -> Effect
{
    return placing(state);
}

auto ZoomsReducer::changing(RecordingChange change, State& state) -> Effect
{
    if (state.gesture) state.lastSent = change;
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change), recording = state.id,
                        step = EditStep{state.gesture}](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, recording, step);
        send(zoomsAnswered(outcome));
    });
}

auto ZoomsReducer::placing(const State& state) -> Effect
{
    return Effect::run([playhead = dependency<GetPlayheadUseCase>(), apply = dependency<ChangeRecordingUseCase>(),
                        recording = state.id](Send<Action> send) -> Task<> {
        const auto moment = co_await playhead.execute();
        const RecordingChange change{RecordingChange::PlaceZoom{moment.time}};
        const EditStep step = EditStep::single();
        const auto outcome = co_await apply.execute(change, recording, step);
        send(zoomsAnswered(outcome));
    });
}

// Equal models notify nobody, so a lay-out that changes nothing about the zooms redraws nothing.
void ZoomsReducer::relaid(State& state) const
{
    state.section = sectionMapper_.map({state.part, zoomsSelectionOf(state)});
    if (state.frame) state.track = trackMapper_.map({state.part, *state.frame});
}

// Only a recording that is gone or a zoom without room sounds; the other refusals pass silently.
auto ZoomsReducer::answering(const ChangeOutcome& outcome) -> Effect
{
    if (const auto* refused = std::get_if<ChangeOutcome::Refused>(&outcome.value)) {
        if (refused->refusal != ChangeRefusal::nothingThere) return {};
        return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
    }
    const auto& done = std::get<ChangeOutcome::Done>(outcome.value);
    std::vector<Effect> effects;
    if (done.lookAt) effects.push_back(zoomsSeeking(*done.lookAt));
    if (done.placed) effects.push_back(Effect::send(Delegate{PlacedReport{*done.placed}}));
    return Effect::merge(std::move(effects));
}

} // namespace EditorFeature
