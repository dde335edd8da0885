/*
 * Turns actions into changes of state, effects or both. Actions that alter the files, the
 * targeting or the width end in refresh, which rebuilds the drawn view model. The others work
 * through injected use cases, and the file lists come back from a running effect as FilesUpdated.
 */
#include "EditorFeature/UI/EmptyEditor/EmptyEditorReducer.h"

#include "EditorFeature/Domain/UseCase/BringInFilesUseCase.h"
#include "EditorFeature/Domain/UseCase/ChooseFilesToBringInUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamFilesUnderWayUseCase.h"
#include "EditorFeature/UI/EmptyEditor/EmptyEditorSceneOutput.h"

#include <AsyncKit/Executor.h>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<EmptyEditorReducer::Action> EmptyEditorReducer::reduce(State& state, const Action& action) const
{
    // Action is a variant of variants: the outer visit picks the group, the inner one the action,
    // and overload resolution finds its handler. An action type without a handler does not
    // compile.
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

void EmptyEditorReducer::refresh(State& state) const
{
    state.view = mapper.map(EmptyEditorViewModelInput{state.files, state.isTargeted, state.width});
}

auto EmptyEditorReducer::on(State& state, const TargetedChanged& action) const -> Effect
{
    state.isTargeted = action.isTargeted;
    refresh(state);
    return {};
}

auto EmptyEditorReducer::on(State& state, const WidthMeasured& action) const -> Effect
{
    state.width = action.width;
    refresh(state);
    return {};
}

// Every drop its own call, the files as they came.
auto EmptyEditorReducer::on(State&, const FilesDropped& action) const -> Effect
{
    return Effect::run([bringIn = dependency<BringInFilesUseCase>(), files = action.files]() -> Task<> {
        co_await bringIn.execute(files);
    });
}

// If the stream ends by itself, isObserving stays true, so a later appearance does not open it
// again.
auto EmptyEditorReducer::on(State& state, const OnAppear&) const -> Effect
{
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return Effect::run([stream = dependency<StreamFilesUnderWayUseCase>()](Send<Action> send) -> Task<> {
               auto files = co_await stream.execute();
               while (auto list = co_await files.next()) send(Internal{FilesUpdated{std::move(*list)}});
           })
        .cancellable(CancelID::files, true);
}

auto EmptyEditorReducer::on(State&, const RecordTapped&) const -> Effect
{
    return Effect::run([delegate = dependency<EmptyEditorSceneDelegate>()]() -> Task<> {
        // The delegate belongs to the GUI thread, so the task goes there before it calls.
        co_await AsyncKit::onMain();
        delegate.handle(EmptyEditorSceneOutput::startRecording);
    });
}

// A second tap while the first is still asking replaces it.
auto EmptyEditorReducer::on(State&, const AddVideosTapped&) const -> Effect
{
    return Effect::run([choose = dependency<ChooseFilesToBringInUseCase>()]() -> Task<> { co_await choose.execute(); })
        .cancellable(TapID::choose, true);
}

auto EmptyEditorReducer::on(State& state, const FilesUpdated& action) const -> Effect
{
    state.files = action.files;
    refresh(state);
    return {};
}

auto EmptyEditorReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    // Clearing isObserving alone would let a late appearance subscribe again; this flag prevents
    // it.
    state.isFinished = true;
    return Effect::cancel(CancelID::files);
}

} // namespace EditorFeature
