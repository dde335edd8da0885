/*
 * Drives the permissions section: the first OnAppear starts one subscription, each standing it
 * yields is mapped and comes back as PermissionsUpdated, and that replaces the view model. Taps
 * don't touch the state; they become effects that call a use case or the scene delegate.
 * SceneFinished cancels the subscription and sets a flag that is not cleared here, so a later
 * OnAppear starts nothing.
 */
#include "SettingsFeature/UI/Permissions/PermissionsReducer.h"

#include "SettingsFeature/Domain/UseCase/RelaunchAppUseCase.h"
#include "SettingsFeature/Domain/UseCase/RequestPermissionUseCase.h"
#include "SettingsFeature/Domain/UseCase/StreamPermissionsUseCase.h"
#include "SettingsFeature/UI/SceneOutput/SettingsSceneDelegate.h"

#include <MappingKit/StreamMapping.h>

namespace SettingsFeature {

using namespace StoreKit;
using AsyncKit::Task;

namespace {

SystemSettingsPane paneOf(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::screenRecording: return SystemSettingsPane::screenRecording;
    case PermissionKind::microphone: return SystemSettingsPane::microphone;
    case PermissionKind::camera: return SystemSettingsPane::camera;
    }
    return SystemSettingsPane::screenRecording;
}

template <class Action>
Effect<Action> openPane(SystemSettingsPane pane)
{
    // The delegate is looked up while the reducer runs and captured, not when the effect's task
    // starts.
    return Effect<Action>::run([delegate = dependency<SettingsSceneDelegate>(), pane](Send<Action>) -> Task<> {
        delegate.handle(SettingsSceneOutput::systemSettings(pane));
        // Nothing here awaits, so this co_return is what makes the lambda a coroutine, as its
        // Task<> result requires.
        co_return;
    });
}

} // namespace

Effect<PermissionsReducer::Action> PermissionsReducer::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action)) return reduceView(state, *view);
    const auto& internal = std::get<Internal>(action);
    return std::visit(
        [&](const auto& step) -> Effect<Action> {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, PermissionsUpdated>) {
                state.viewModel = step.model;
                return {};
            } else {
                state.isObserving = false;
                state.isFinished = true;
                // Names the updates id alone, so effects filed under a TapID are not touched.
                return Effect<Action>::cancel(CancelID::updates);
            }
        },
        internal);
}

Effect<PermissionsReducer::Action> PermissionsReducer::reduceView(State& state, const View& action) const
{
    return std::visit(
        [&](const auto& step) -> Effect<Action> {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, OnAppear>) {
                // The section view sends OnAppear each time it is shown. On a second showing
                // isObserving is already true, so the running subscription is kept and no other is
                // started.
                if (state.isObserving || state.isFinished) return {};
                state.isObserving = true;
                return subscription();
            } else if constexpr (std::is_same_v<Step, SystemSettingsTapped>) {
                return openPane<Action>(SystemSettingsPane::screenRecording);
            } else {
                // Only ButtonTapped is left for this branch; a new View alternative would need its
                // own branch above.
                switch (step.button) {
                case PermissionButton::allow:
                    // The id includes the kind, so Allow for the microphone and Allow for the
                    // camera can run side by side. The effect sends no action when the request
                    // ends: the row changes only when the subscription delivers a new model.
                    return Effect<Action>::run([request = dependency<RequestPermissionUseCase>(), kind = step.kind](Send<Action>) -> Task<> {
                               co_await request.execute(kind);
                           })
                        .cancellable(TapID::allow(step.kind), true);
                case PermissionButton::openSystemSettings: return openPane<Action>(paneOf(step.kind));
                case PermissionButton::relaunch:
                    return Effect<Action>::run([relaunch = dependency<RelaunchAppUseCase>()](Send<Action>) -> Task<> {
                               relaunch.execute();
                               co_return;
                           })
                        .cancellable(TapID::relaunch(), true);
                }
                return {};
            }
        },
        action);
}

// Every standing is mapped in the stream's task off the GUI thread and sent; an equal model changes nothing.
Effect<PermissionsReducer::Action> PermissionsReducer::subscription() const
{
    // The mapper is captured by value, so the task doesn't reach back into the reducer. Each model
    // describes the whole section, so an older one can be skipped without loss, and newest(1) asks
    // for just the latest. The loop ends when next() yields nothing.
    return Effect<Action>::run([stream = dependency<StreamPermissionsUseCase>(), mapper = mapper_](Send<Action> send) -> Task<> {
               auto models = MappingKit::mapped(stream.execute(), AsyncKit::BufferingPolicy::newest(1),
                                                [mapper](const PermissionsStanding& standing) { return mapper.map(standing); });
               while (auto model = co_await models.next()) send(Internal{PermissionsUpdated{std::move(*model)}});
           })
        .cancellable(CancelID::updates, true);
}

} // namespace SettingsFeature
