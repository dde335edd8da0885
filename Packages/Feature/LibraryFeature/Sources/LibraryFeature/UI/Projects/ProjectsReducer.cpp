#include "LibraryFeature/UI/Projects/ProjectsReducer.h"

#include "LibraryFeature/Domain/UseCase/UpdateProjectsUseCase.h"

namespace LibraryFeature {

using AsyncKit::Task;
using FoundationKit::Uuid;
using StoreKit::dependency;
using StoreKit::Send;

namespace {

void closeEditor(ProjectsReducer::State& state)
{
    state.editor.reset();
    state.name.clear();
    state.error.reset();
}

} // namespace

StoreKit::Effect<ProjectsReducer::Action> ProjectsReducer::reduce(State& state, const Action& action) const
{
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    // While a change is being saved nothing else may start, not even cancelling: the answer ends it.
    if (const auto* view = std::get_if<View>(&action); view && !state.isSaving)
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    return {}; // delegate actions are the panel's
}

// Also for the scope already chosen: the panel then closes its popover.
auto ProjectsReducer::on(State& state, const ScopeTapped& action) const -> Effect
{
    state.selection = action.scope;
    closeEditor(state);
    return Effect::send(Delegate{ScopeDidChange{action.scope}});
}

auto ProjectsReducer::on(State& state, const NewTapped& action) const -> Effect
{
    return opening(state, ProjectEditorViewModel::Operation::create(action.recording), {});
}

auto ProjectsReducer::on(State& state, const RenameTapped& action) const -> Effect
{
    return opening(state, ProjectEditorViewModel::Operation::rename(action.project), action.name);
}

auto ProjectsReducer::on(State& state, const RemoveTapped& action) const -> Effect
{
    return opening(state, ProjectEditorViewModel::Operation::remove(action.project), {});
}

// The editor's typed name is dropped; the selection stays whatever project the recording goes to.
auto ProjectsReducer::on(State& state, const MoveTapped& action) const -> Effect
{
    closeEditor(state);
    return Effect::merge(Effect::send(Delegate{MoveDidStart{}}),
                         save(state, ProjectChange::assign(action.recording, action.project), std::nullopt));
}

auto ProjectsReducer::on(State& state, const NameChanged& action) const -> Effect
{
    state.name = action.text;
    state.error.reset();
    return {};
}

auto ProjectsReducer::on(State& state, const SubmitTapped&) const -> Effect
{
    return submit(state);
}

auto ProjectsReducer::on(State& state, const CancelTapped&) const -> Effect
{
    closeEditor(state);
    return {};
}

auto ProjectsReducer::on(State& state, const Saved& action) const -> Effect
{
    state.isSaving = false;
    closeEditor(state);
    if (!action.select) return {};
    state.selection = *action.select;
    return Effect::send(Delegate{ScopeDidChange{*action.select}});
}

// The editor stays open with the typed name, so the user can mend it.
auto ProjectsReducer::on(State& state, const Failed& action) const -> Effect
{
    state.isSaving = false;
    state.error = action.message;
    return {};
}

// A change the use case has started is still stored; only its answer is dropped.
auto ProjectsReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isSaving = false;
    closeEditor(state);
    return Effect::cancel(CancelID::save);
}

// An editor over an open one replaces it.
auto ProjectsReducer::opening(State& state, const ProjectEditorViewModel::Operation& operation, QString name) const
    -> Effect
{
    state.editor = mapper_.editor(operation);
    state.name = std::move(name);
    state.error.reset();
    return Effect::send(Delegate{EditingDidStart{}});
}

// The name goes out as typed: the catalog trims and checks it.
auto ProjectsReducer::submit(State& state) const -> Effect
{
    if (!state.editor) return {};
    const std::string name = state.name.toStdString();
    return std::visit(
        [&](const auto& operation) -> Effect {
            using Operation = std::decay_t<decltype(operation)>;
            if constexpr (std::is_same_v<Operation, ProjectEditorViewModel::Operation::Create>) {
                // Drawn now, so a creation cut short and begun again is a new project.
                const Uuid id = dependency<StoreKit::UuidGenerator>()();
                return save(state, ProjectChange::create(id, name, operation.recording), LibraryScope::project(id));
            } else if constexpr (std::is_same_v<Operation, ProjectEditorViewModel::Operation::Rename>) {
                return save(state, ProjectChange::rename(operation.id, name), std::nullopt);
            } else {
                std::optional<LibraryScope> select;
                if (state.selection == LibraryScope::project(operation.id)) select = LibraryScope::all();
                return save(state, ProjectChange::remove(operation.id), select);
            }
        },
        state.editor->operation.value);
}

// One save at a time: a newer one cancels the answer of the one before.
auto ProjectsReducer::save(State& state, ProjectChange change, std::optional<LibraryScope> select) const -> Effect
{
    state.isSaving = true;
    state.error.reset();
    return Effect::run([updateProjects = dependency<UpdateProjectsUseCase>(), change = std::move(change),
                        select](Send<Action> send) -> Task<> {
               const auto failure = co_await updateProjects.execute(change);
               if (failure) {
                   send(Internal{Failed{QString::fromUtf8(message(*failure))}});
               } else {
                   send(Internal{Saved{select}});
               }
           })
        .cancellable(CancelID::save, true);
}

} // namespace LibraryFeature
