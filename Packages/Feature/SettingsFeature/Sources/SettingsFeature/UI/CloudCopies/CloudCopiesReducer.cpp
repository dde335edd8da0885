/*
 * Turns what happens in the copies section into state changes and effects. The first appearance
 * starts two effects: one measures the room, the other listens to the stream of standings and
 * sends each mapped model back as CopiesUpdated, the one step that writes viewModel. Taps never
 * touch the state; they run the toggle use case or hand an output to the scene delegate.
 * SceneFinished stops both long-running effects for good.
 */
#include "SettingsFeature/UI/CloudCopies/CloudCopiesReducer.h"

#include "SettingsFeature/Domain/UseCase/MeasureCloudRoomUseCase.h"
#include "SettingsFeature/Domain/UseCase/StreamCloudCopiesUseCase.h"
#include "SettingsFeature/Domain/UseCase/ToggleCloudCopiesUseCase.h"
#include "SettingsFeature/UI/SceneOutput/SettingsSceneDelegate.h"

#include <MappingKit/StreamMapping.h>

namespace SettingsFeature {

using namespace StoreKit;
using AsyncKit::Task;

Effect<CloudCopiesReducer::Action> CloudCopiesReducer::reduce(State& state, const Action& action) const
{
    // View actions go to reduceView. Action has just two alternatives, so the std::get<Internal>
    // below cannot throw for an action that holds a value.
    if (const auto* view = std::get_if<View>(&action)) return reduceView(state, *view);
    return std::visit(
        [&](const auto& step) -> Effect<Action> {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, CopiesUpdated>) {
                state.viewModel = step.model;
                return {};
            } else {
                state.isObserving = false;
                // Nothing here sets isFinished back, so a later OnAppear cannot start the effects
                // again. A toggle under way runs under TapID and is not among the effects
                // cancelled here.
                state.isFinished = true;
                return Effect<Action>::merge(Effect<Action>::cancel(CancelID::updates), Effect<Action>::cancel(CancelID::measure));
            }
        },
        std::get<Internal>(action));
}

Effect<CloudCopiesReducer::Action> CloudCopiesReducer::reduceView(State& state, const View& action) const
{
    return std::visit(
        [&](const auto& step) -> Effect<Action> {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, OnAppear>) {
                // The view sends OnAppear on each show, so repeats must be dropped. isObserving
                // also stays true after the stream ends by itself, so showing the section again
                // does not subscribe anew.
                if (state.isObserving || state.isFinished) return {};
                state.isObserving = true;
                auto measure = Effect<Action>::run([measure = dependency<MeasureCloudRoomUseCase>()](Send<Action>) -> Task<> {
                                   // No action is sent with a result; this effect leaves the state
                                   // as it is.
                                   co_await measure.execute();
                               })
                                   .cancellable(CancelID::measure, true);
                return Effect<Action>::merge(std::move(measure), updates());
            } else if constexpr (std::is_same_v<Step, SwitchTapped>) {
                // Worked out from the state as it is now; on when nothing was published yet.
                const bool target = state.viewModel ? !state.viewModel->isOn : true;
                return Effect<Action>::run([toggle = dependency<ToggleCloudCopiesUseCase>(), target](Send<Action>) -> Task<> {
                           co_await toggle.execute(target);
                       })
                    .cancellable(TapID::switchTapped, true);
            } else if constexpr (std::is_same_v<Step, TroubleButtonTapped>) {
                // The tap is checked against the current model, which may have lost its trouble
                // since the button was drawn.
                if (!state.viewModel || !state.viewModel->trouble) return {};
                // The other destination, privacy, leads to the files and folders pane.
                const auto pane = state.viewModel->trouble->destination == CloudTroubleDestination::iCloud
                                      ? SystemSettingsPane::iCloud
                                      : SystemSettingsPane::filesAndFolders;
                return output(SettingsSceneOutput::systemSettings(pane));
            } else if constexpr (std::is_same_v<Step, ShowCopiesTapped>) {
                if (!state.viewModel || !state.viewModel->finderPlace) return {};
                return output(SettingsSceneOutput::finder(*state.viewModel->finderPlace));
            } else {
                // StorageTapped is the one alternative left. It needs no model, so it works
                // whatever the standing.
                return output(SettingsSceneOutput::systemSettings(SystemSettingsPane::iCloud));
            }
        },
        action);
}

// Each standing is mapped off the GUI thread and sent; the stream ending leaves the last model in place.
Effect<CloudCopiesReducer::Action> CloudCopiesReducer::updates() const
{
    // The mapper is captured by value, so the running effect does not depend on this reducer
    // staying alive.
    return Effect<Action>::run([stream = dependency<StreamCloudCopiesUseCase>(), mapper = mapper_](Send<Action> send) -> Task<> {
               auto copies = co_await stream.execute();
               // Only the newest unread model is kept. If three standings arrive before the loop
               // reads again, the first two may be skipped, which is harmless because each model
               // describes the whole section.
               auto models = MappingKit::mapped(std::move(copies), AsyncKit::BufferingPolicy::newest(1),
                                                [mapper](const CloudCopies& standing) { return mapper.map(standing); });
               while (auto model = co_await models.next()) send(Internal{CopiesUpdated{std::move(*model)}});
           })
        .cancellable(CancelID::updates, true);
}

Effect<CloudCopiesReducer::Action> CloudCopiesReducer::output(SettingsSceneOutput output)
{
    return Effect<Action>::run([delegate = dependency<SettingsSceneDelegate>(), output](Send<Action>) -> Task<> {
        delegate.handle(output);
        co_return;
    });
}

} // namespace SettingsFeature
