#include "EditorFeature/UI/Header/HeaderReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/GetRecordingFolderUseCase.h"
#include "EditorFeature/Domain/UseCase/RenameRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/RevealInFinderUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamExportStandingUseCase.h"
#include "EditorFeature/Domain/UseCase/TrashRecordingUseCase.h"
#include "EditorFeature/UI/SceneOutput/EditorSceneDelegate.h"

#include <MappingKit/StreamMapping.h>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<HeaderReducer::Action> HeaderReducer::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {}; // delegate actions are the root's
}

// The reducer neither waits, trims nor checks: the use case ignores a blank name or the one already held.
auto HeaderReducer::on(State& state, const NameTyped& action) const -> Effect
{
    state.typedName = action.text;
    refresh(state);
    if (!state.isRenaming) return {};
    return renaming(state.id, state.typedName);
}

// The preset is one undo step of its own; a refusal shows nothing here.
auto HeaderReducer::on(State& state, const PresetChosen& action) const -> Effect
{
    state.showsPresets = false;
    refresh(state);
    return Effect::run([change = dependency<ChangeRecordingUseCase>(), id = state.id,
                        preset = action.preset]() -> Task<> {
        const RecordingChange look{RecordingChange::ApplyLookPreset{preset}};
        co_await change.execute(look, id, EditStep::single());
    });
}

// A finished header never starts again.
auto HeaderReducer::on(State& state, const OnAppear&) const -> Effect
{
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return observingExport(state.id);
}

// The button both starts renaming and, as a check mark, ends it.
auto HeaderReducer::on(State& state, const RenameTapped&) const -> Effect
{
    if (state.isRenaming) {
        state.isRenaming = false;
        refresh(state);
        return renaming(state.id, state.typedName);
    }
    state.typedName = state.part.name;
    state.isRenaming = true;
    refresh(state);
    return {};
}

// Also while renaming: the field starts again from the recording's current name.
auto HeaderReducer::on(State& state, const NameDoubleClicked&) const -> Effect
{
    state.typedName = state.part.name;
    state.isRenaming = true;
    refresh(state);
    return {};
}

auto HeaderReducer::on(State& state, const RenameSubmitted&) const -> Effect
{
    return endingRename(state);
}

// Escape keeps what was typed: the rename is live, so nothing is put back.
auto HeaderReducer::on(State& state, const RenameExited&) const -> Effect
{
    return endingRename(state);
}

auto HeaderReducer::on(State& state, const FieldLeft&) const -> Effect
{
    return endingRename(state);
}

// A recording no longer in the library has no folder: nothing is shown, nothing said.
auto HeaderReducer::on(State& state, const RevealTapped&) const -> Effect
{
    return Effect::run([folder = dependency<GetRecordingFolderUseCase>(), reveal = dependency<RevealInFinderUseCase>(),
                        id = state.id]() -> Task<> {
        const auto path = co_await folder.execute(id);
        if (path) co_await reveal.execute(*path);
    });
}

// A failure is the use case's notice; the header only lets the button work again.
auto HeaderReducer::on(State& state, const TrashTapped&) const -> Effect
{
    if (state.isTrashing) return {};
    state.isTrashing = true;
    return Effect::run([trash = dependency<TrashRecordingUseCase>(), id = state.id](Send<Action> send) -> Task<> {
        co_await trash.execute(id);
        send(Internal{TrashEnded{}});
    });
}

auto HeaderReducer::on(State&, const UndoTapped&) const -> Effect
{
    return Effect::send(Delegate{Tells::UndoTapped{}});
}

auto HeaderReducer::on(State&, const RedoTapped&) const -> Effect
{
    return Effect::send(Delegate{Tells::RedoTapped{}});
}

auto HeaderReducer::on(State& state, const PresetsTapped&) const -> Effect
{
    state.showsPresets = !state.showsPresets;
    refresh(state);
    return {};
}

auto HeaderReducer::on(State& state, const PresetsDismissed&) const -> Effect
{
    if (!state.showsPresets) return {};
    state.showsPresets = false;
    refresh(state);
    return {};
}

// The header's button opens the sheet or closes it; the menu's command only opens it (the root's).
auto HeaderReducer::on(State&, const ExportTapped&) const -> Effect
{
    return EditorSceneDelegate::telling<Action>(EditorSceneOutput::exportVideo(EditorExportAsk::toggle));
}

auto HeaderReducer::on(State& state, const Updated& action) const -> Effect
{
    state.part = action.part;
    refresh(state);
    return {};
}

auto HeaderReducer::on(State& state, const ExportStood& action) const -> Effect
{
    state.exportPercent = action.percent;
    refresh(state);
    return {};
}

auto HeaderReducer::on(State& state, const TrashEnded&) const -> Effect
{
    state.isTrashing = false;
    return {};
}

// Only the subscription ends: a rename, reveal, trash, preset or export request already started runs on.
auto HeaderReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    return Effect::cancel(CancelID::standing);
}

auto HeaderReducer::endingRename(State& state) const -> Effect
{
    if (!state.isRenaming) return {};
    state.isRenaming = false;
    refresh(state);
    return renaming(state.id, state.typedName);
}

void HeaderReducer::refresh(State& state) const
{
    state.view = mapper_.map(
        HeaderViewModelInput{state.part, state.isRenaming, state.typedName, state.exportPercent, state.showsPresets});
}

// The newest rename wins: one still in flight is cancelled.
auto HeaderReducer::renaming(FoundationKit::Uuid id, std::string name) -> Effect
{
    return Effect::run([rename = dependency<RenameRecordingUseCase>(), id, name = std::move(name)]() -> Task<> {
               co_await rename.execute(id, name);
           })
        .cancellable(CancelID::rename, true);
}

// The percent of this recording's export, newest first, each new value only when it differs.
auto HeaderReducer::observingExport(FoundationKit::Uuid id) const -> Effect
{
    return Effect::run([stream = dependency<StreamExportStandingUseCase>(), percentMapper = percentMapper_,
                        id](Send<Action> send) -> Task<> {
               auto standings = co_await stream.execute();
               auto percents = MappingKit::removingRepeats(MappingKit::mapped(
                   std::move(standings), AsyncKit::BufferingPolicy::newest(1),
                   [percentMapper, id](const ExportStanding& standing) {
                       return percentMapper.map(ExportStandingInput{standing, id});
                   }));
               while (auto percent = co_await percents.next()) send(Internal{ExportStood{*percent}});
           })
        .cancellable(CancelID::standing, true);
}

} // namespace EditorFeature
