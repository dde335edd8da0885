/*
 * Turns each action into a change of State plus an effect for the work that takes time. A user's
 * choice is compared with the state, stored, built into the options by refresh, and handed to an
 * effect that writes it and may ask for a permission. Loading and the permission stream report
 * back only by sending Internal actions, so State changes nowhere but inside reduce. OnAppear
 * starts those two and SceneFinished cancels them. Effects carry a CancelID, which decides what a
 * newer effect replaces and what runs beside it.
 */
#include "RecordingFeature/UI/Choices/ChoicesReducer.h"

#include "RecordingFeature/Domain/UseCase/GetCaptureChoicesUseCase.h"
#include "RecordingFeature/Domain/UseCase/KeepCaptureChoiceUseCase.h"
#include "RecordingFeature/Domain/UseCase/OpenPermissionSettingsUseCase.h"
#include "RecordingFeature/Domain/UseCase/RequestPermissionUseCase.h"
#include "RecordingFeature/Domain/UseCase/StreamPermissionsUseCase.h"

#include <CaptureKit/Permissions.h>

namespace RecordingFeature {

using StoreKit::dependency;
using StoreKit::Send;
using AsyncKit::Task;

ChoicesReducer::ChoicesReducer() : ChoicesReducer(CaptureKit::Permissions::isBundled()) {}

ChoicesReducer::ChoicesReducer(bool isBundled) : permissionsMapper_(isBundled) {}

// The outer variant picks the group, and the visit then picks the `on` overload by the action's
// type. A new action in View or Internal therefore needs its own overload before this compiles.
StoreKit::Effect<ChoicesReducer::Action> ChoicesReducer::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {};  // delegate actions are the parent's
}

// The request conditions read the state after the change.
auto ChoicesReducer::on(State& state, const SoundChosen& action) const -> Effect
{
    // Choosing the present sound again neither writes nor asks. AllowTapped has no such test, so
    // it still requests the permission for a choice made earlier.
    if (action.sound == state.sound) return {};
    state.sound = action.sound;
    refresh(state);
    const bool withMicrophone = action.sound == SoundChoice::microphone || action.sound == SoundChoice::both;
    // The test of `state.permissions` must stand before the access to its field, as it is empty
    // until the first standing arrives. With `both` chosen, a recordable microphone and no
    // standing yet, `ask` is false and the choice is only written.
    const bool ask = withMicrophone && state.canRecordMicrophone && state.permissions &&
                     state.permissions->microphoneIsUnasked;
    auto keep = keeping(CaptureChoice::sound(action.sound), KeptChoice::sound);
    // The write does not wait for the answer to the request, so the choice is kept even if the
    // user refuses.
    return ask ? Effect::merge(std::move(keep), requesting(PermissionKind::microphone)) : keep;
}

auto ChoicesReducer::on(State& state, const CameraChosen& action) const -> Effect
{
    // Two empty ids compare equal, so choosing no camera twice does nothing.
    if (action.id == state.cameraID) return {};
    state.cameraID = action.id;
    refresh(state);
    // An empty id means no camera, which needs no permission.
    const bool ask = action.id && state.permissions && state.permissions->cameraIsUnasked;
    auto keep = keeping(CaptureChoice::camera(action.id), KeptChoice::camera);
    return ask ? Effect::merge(std::move(keep), requesting(PermissionKind::camera)) : keep;
}

auto ChoicesReducer::on(State& state, const CountdownChosen& action) const -> Effect
{
    if (action.seconds == state.countdown) return {};
    state.countdown = action.seconds;
    refresh(state);
    return keeping(CaptureChoice::countdown(action.seconds), KeptChoice::countdown);
}

auto ChoicesReducer::on(State& state, const FpsChosen& action) const -> Effect
{
    if (action.fps == state.fps) return {};
    state.fps = action.fps;
    refresh(state);
    return keeping(CaptureChoice::fps(action.fps), KeptChoice::fps);
}

auto ChoicesReducer::on(State&, const AllowTapped& action) const -> Effect
{
    return requesting(action.kind);
}

auto ChoicesReducer::on(State&, const OpenSettingsTapped& action) const -> Effect
{
    // The use case is looked up when the effect is made, not when it runs. The kind is copied
    // because `action` is a reference that lasts only for this call.
    return Effect::run([open = dependency<OpenPermissionSettingsUseCase>(), kind = action.kind]() -> Task<> {
               co_await open.execute(kind);
           })
        .cancellable(CancelID{OpenSettings{action.kind}}, true);
}

auto ChoicesReducer::on(State& state, const OnAppear&) const -> Effect
{
    // A second appearance must not start a second load and stream. The `isFinished` test is needed
    // as well, because SceneFinished clears `isObserving` and a late appearance would otherwise
    // start both again.
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return Effect::merge(loadingChoices(), observingPermissions());
}

// Loaded values replace what the user may have changed meanwhile.
auto ChoicesReducer::on(State& state, const ChoicesLoaded& action) const -> Effect
{
    state.fps = action.fps;
    state.countdown = action.countdown;
    state.sound = action.sound;
    state.cameraID = action.cameraID;
    state.canRecordMicrophone = action.canRecordMicrophone;
    state.hasLoaded = true;
    // The options are rebuilt before DidLoad goes out, so they already show the loaded values when
    // it is handled. A loaded choice of microphone or camera asks for no permission: only a user's
    // choice or AllowTapped does.
    refresh(state);
    return Effect::send(Delegate{DidLoad{}});
}

auto ChoicesReducer::on(State& state, const PermissionsUpdated& action) const -> Effect
{
    state.permissions = action.permissions;
    refresh(state);
    return {};
}

// A list without the chosen camera keeps the choice: the options say it is not there, and it is chosen
// again when it comes back.
auto ChoicesReducer::on(State& state, const CamerasUpdated& action) const -> Effect
{
    if (action.cameras == state.cameras) return {};
    state.cameras = action.cameras;
    refresh(state);
    return {};
}

auto ChoicesReducer::on(State& state, const SourceKindChanged& action) const -> Effect
{
    // Only camera or not camera matters here: going from a display to a window gives false both
    // times and returns early.
    const bool isCameraOnly = action.kind == SourceKind::camera;
    if (isCameraOnly == state.isCameraOnly) return {};
    state.isCameraOnly = isCameraOnly;
    refresh(state);
    return {};
}

// Writes, requests and settings already under way are let finish.
auto ChoicesReducer::on(State& state, const SceneFinished&) const -> Effect
{
    // The other handlers do not look at `isFinished`, so a choice that arrives after this is still
    // stored and written.
    state.isObserving = false;
    state.isFinished = true;
    return Effect::merge(Effect::cancel(CancelID{Choices{}}), Effect::cancel(CancelID{Permissions{}}));
}

void ChoicesReducer::refresh(State& state) const
{
    // These values go by position, so their order must follow the mapper's input. Any handler that
    // changes one of them has to call refresh, or the options shown fall behind the state.
    state.options = mapper_.map({state.sound, state.canRecordMicrophone, state.cameraID, state.cameras,
                                 state.countdown, state.fps, state.permissions, state.isCameraOnly});
}

auto ChoicesReducer::loadingChoices() const -> Effect
{
    return Effect::run([get = dependency<GetCaptureChoicesUseCase>()](Send<Action> send) -> Task<> {
               const auto choices = co_await get.execute();
               // The order must match ChoicesLoaded's fields. `fps` and `countdown` are both int,
               // so swapping them would still compile and load 60 as the countdown.
               send(Internal{ChoicesLoaded{choices.fps, choices.countdown, choices.sound, choices.cameraID,
                                           choices.canRecordMicrophone}});
           })
        .cancellable(CancelID{Choices{}}, true);
}

auto ChoicesReducer::observingPermissions() const -> Effect
{
    // The mapper is copied into the closure, so the running task does not refer to the reducer.
    return Effect::run([stream = dependency<StreamPermissionsUseCase>(),
                        mapper = permissionsMapper_](Send<Action> send) -> Task<> {
               auto standings = co_await stream.execute();
               // Runs until the stream gives an empty value or the effect is cancelled. Each
               // standing becomes an action of its own.
               while (auto standing = co_await standings.next())
                   send(Internal{PermissionsUpdated{mapper.map(*standing)}});
           })
        .cancellable(CancelID{Permissions{}}, true);
}

// `kept` names the option in the CancelID, so a frame rate write leaves a countdown write alone,
// while 30 followed quickly by 60 leaves one write for the frame rate.
auto ChoicesReducer::keeping(CaptureChoice choice, KeptChoice kept) const -> Effect
{
    return Effect::run([keep = dependency<KeepCaptureChoiceUseCase>(), choice = std::move(choice)]() -> Task<> {
               co_await keep.execute(choice);
           })
        .cancellable(CancelID{Keep{kept}}, true);
}

// The kind is part of the identity, so requests for the microphone and the camera can run side by
// side.
auto ChoicesReducer::requesting(PermissionKind kind) const -> Effect
{
    return Effect::run([request = dependency<RequestPermissionUseCase>(), kind]() -> Task<> {
               co_await request.execute(kind);
           })
        .cancellable(CancelID{Request{kind}}, true);
}

} // namespace RecordingFeature
