/*
 * Runs the logic of the new-recording screen by composing the sources and choices reducers, each
 * on its own part of the state, with a step that reacts to their reports. OnAppear starts both
 * children and a stream of capture standings. A change of sources refreshes state.start, and
 * either child's report may set off the scripted start. Tapped and scripted starts both go through
 * starting, which checks canStart and keeps isStarting set until StartReturned. SceneFinished
 * cancels the stream and ends the children.
 */
#include "RecordingFeature/UI/NewRecording/NewRecordingReducer.h"

#include "RecordingFeature/Domain/UseCase/StartRecordingUseCase.h"
#include "RecordingFeature/Domain/UseCase/StreamCaptureStandingUseCase.h"
#include "RecordingFeature/UI/SceneOutput/RecordingSceneDelegate.h"

#include <CaptureKit/Permissions.h>
#include <CaptureKit/StopHotKey.h>

namespace RecordingFeature {

using StoreKit::dependency;
using StoreKit::match;
using StoreKit::Send;
using AsyncKit::Task;

namespace {

// Naming the alternative outright keeps the wrapping from resting on implicit conversions between
// the action types.
NewRecordingReducer::Action toSources(SourcesReducer::Action action)
{
    return NewRecordingReducer::Action(std::in_place_type<SourcesReducer::Action>, std::move(action));
}

NewRecordingReducer::Action toChoices(ChoicesReducer::Action action)
{
    return NewRecordingReducer::Action(std::in_place_type<ChoicesReducer::Action>, std::move(action));
}

} // namespace

// Permissions not yet known do not block a start. A camera still to be asked about passes as well,
// because starting then asks for it instead of recording.
bool NewRecordingReducer::State::canStart() const
{
    // Before the kept choices arrive a start would record with the defaults (no sound) in place of them.
    if (!standing.isIdle || isStarting || !sources.chosen || !choices.hasLoaded) return false;
    // Only a camera alone needs a permission here; the screen's is the capture side's to check.
    if (sources.kind == SourceKind::camera && choices.permissions && choices.permissions->cameraIsRefused) return false;
    return true;
}

// The page stays hidden while the permissions are unknown, and for a camera alone, which does not
// record the screen.
bool NewRecordingReducer::State::showsScreenAccess() const
{
    return sources.kind != SourceKind::camera && choices.permissions && choices.permissions->access;
}

// The kind and the chosen source are separate fields, so both are checked; a chosen source that is
// not a camera gives nullopt.
std::optional<std::string> NewRecordingReducer::State::selectedStandaloneCameraID() const
{
    if (sources.kind != SourceKind::camera || !sources.chosen) return std::nullopt;
    if (const auto* camera = std::get_if<SourceID::Camera>(&sources.chosen->value)) return camera->id;
    return std::nullopt;
}

// Reads the hot key's label and the bundle state from CaptureKit; the other constructor takes them
// as plain values, so a reducer can also be made with fixed ones.
NewRecordingReducer::NewRecordingReducer()
    : NewRecordingReducer(CaptureKit::StopHotKey::label().toStdString(), CaptureKit::Permissions::isBundled())
{
}

NewRecordingReducer::NewRecordingReducer(std::string hotKey, bool isBundled)
    : choices_(isBundled), startMapper_(std::move(hotKey))
{
}

StoreKit::Effect<NewRecordingReducer::Action> NewRecordingReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(sources_, &State::sources),
                             StoreKit::child(choices_, &State::choices),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto NewRecordingReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    if (match<SourcesReducer::Action, SourcesReducer::Delegate, SourcesReducer::DidChange>(action))
        return sourcesChanged(state);
    // The choices may load after the sources, so a scripted start that waits for them needs this
    // second trigger.
    if (match<ChoicesReducer::Action, ChoicesReducer::Delegate, ChoicesReducer::DidLoad>(action))
        return startingByScript(state);
    return {};
}

auto NewRecordingReducer::on(State& state, const OnAppear&) const -> Effect
{
    // Appearing again while observing must not start a second set of streams, and a late
    // appearance must not revive a finished scene.
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return Effect::merge(Effect::send(toSources(SourcesReducer::View{SourcesReducer::OnAppear{}})),
                         Effect::send(toChoices(ChoicesReducer::View{ChoicesReducer::OnAppear{}})),
                         observingStanding());
}

auto NewRecordingReducer::on(State& state, const StartTapped&) const -> Effect
{
    return starting(state);
}

auto NewRecordingReducer::on(State&, const BackTapped&) const -> Effect
{
    // The delegate is looked up while the effect is being made, not when it runs, and the task
    // carries it along without touching the state.
    return Effect::run([delegate = dependency<RecordingSceneDelegate>()]() -> Task<> {
        delegate.handle(RecordingSceneOutput::back);
        co_return;
    });
}

auto NewRecordingReducer::on(State&, const PermissionsTapped&) const -> Effect
{
    return Effect::run([delegate = dependency<RecordingSceneDelegate>()]() -> Task<> {
        delegate.handle(RecordingSceneOutput::permissions);
        co_return;
    });
}

auto NewRecordingReducer::on(State& state, const StandingUpdated& action) const -> Effect
{
    state.standing = action.standing;
    return {};
}

auto NewRecordingReducer::on(State& state, const StartReturned&) const -> Effect
{
    // From here on canStart relies on the standing alone to tell whether the recorder is free.
    state.isStarting = false;
    return {};
}

// A start under way is not stopped: its return still clears isStarting.
auto NewRecordingReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    // The cancel reaches only this reducer's own stream; the children look after their own work,
    // so each is told separately.
    return Effect::merge(Effect::cancel(CancelID::standing),
                         Effect::send(toSources(SourcesReducer::Internal{SourcesReducer::SceneFinished{}})),
                         Effect::send(toChoices(ChoicesReducer::Internal{ChoicesReducer::SceneFinished{}})));
}

// The scripted start reads this pass's state, before the options step hears of the change.
auto NewRecordingReducer::sourcesChanged(State& state) const -> Effect
{
    state.start = startMapper_.map(state.sources.cards.headline);
    // The choices reducer works on its own part of the state and cannot read the sources, so the
    // connected cameras and the kind of source reach it as actions.
    return Effect::merge(
        Effect::send(toChoices(ChoicesReducer::Internal{ChoicesReducer::CamerasUpdated{state.sources.listing.cameras}})),
        Effect::send(toChoices(ChoicesReducer::Internal{ChoicesReducer::SourceKindChanged{state.sources.kind}})),
        startingByScript(state));
}

// The options go out exactly as the options step holds them, whatever the kind of source.
auto NewRecordingReducer::starting(State& state) const -> Effect
{
    // The state may have changed since the tap was offered, so it is checked again. This also
    // guards the dereference below, as canStart is false without a chosen source.
    if (!state.canStart()) return {};
    const auto source = *state.sources.chosen;
    const auto& choices = state.choices;
    // For a camera as the source that was never asked about, this pass only asks for permission:
    // nothing is recorded and isStarting stays false. A camera added to a screen source does not
    // take this path.
    if (std::holds_alternative<SourceID::Camera>(source.value) && choices.permissions &&
        choices.permissions->cameraIsUnasked)
        return Effect::send(toChoices(ChoicesReducer::View{ChoicesReducer::AllowTapped{PermissionKind::camera}}));
    // Set before the effect runs, so a second tap in the meantime fails canStart.
    state.isStarting = true;
    // The effect captures this request by value, so options changed after the tap do not alter the
    // start under way.
    const CaptureRequest request{source, choices.fps, choices.countdown, choices.sound, choices.cameraID};
    return Effect::run([start = dependency<StartRecordingUseCase>(), request](Send<Action> send) -> Task<> {
        co_await start.execute(request);
        send(Internal{StartReturned{}});
    });
}

auto NewRecordingReducer::startingByScript(State& state) const -> Effect
{
    // Either child may finish loading last. Both sourcesChanged and the DidLoad report call this,
    // and the first call that finds everything ready goes on.
    if (!state.scriptedStart || state.hasStartedScripted || !state.choices.hasLoaded ||
        !state.sources.listing.isLoaded || !state.canStart())
        return {};
    // Marked before starting, so later changes of the sources return above and the script starts
    // at most once.
    state.hasStartedScripted = true;
    return starting(state);
}

auto NewRecordingReducer::observingStanding() const -> Effect
{
    // Runs until the stream ends or SceneFinished cancels it by CancelID::standing. The mapper is
    // captured by its own name, so the task does not refer back to this reducer.
    return Effect::run([stream = dependency<StreamCaptureStandingUseCase>(),
                        mapper = standingMapper_](Send<Action> send) -> Task<> {
               auto standings = co_await stream.execute();
               while (auto standing = co_await standings.next()) send(Internal{StandingUpdated{mapper.map(*standing)}});
           })
        .cancellable(CancelID::standing, true);
}

} // namespace RecordingFeature
