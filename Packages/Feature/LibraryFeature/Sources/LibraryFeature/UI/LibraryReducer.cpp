#include "LibraryFeature/UI/LibraryReducer.h"

#include "LibraryFeature/Domain/UseCase/BringInFilesUseCase.h"
#include "LibraryFeature/Domain/UseCase/CarryRecordingUseCase.h"
#include "LibraryFeature/Domain/UseCase/ChooseFilesUseCase.h"
#include "LibraryFeature/Domain/UseCase/GetLibraryGroupingUseCase.h"
#include "LibraryFeature/Domain/UseCase/GiveUpIncomingFileUseCase.h"
#include "LibraryFeature/Domain/UseCase/PicturesInSightUseCase.h"
#include "LibraryFeature/Domain/UseCase/RenameRecordingUseCase.h"
#include "LibraryFeature/Domain/UseCase/SetLibraryGroupingUseCase.h"
#include "LibraryFeature/Domain/UseCase/StreamCarriedRecordingUseCase.h"
#include "LibraryFeature/Domain/UseCase/StreamMarkedRecordingUseCase.h"
#include "LibraryFeature/Domain/UseCase/StreamShelfUseCase.h"
#include "LibraryFeature/Domain/UseCase/TrashRecordingUseCase.h"

#include <AsyncKit/Executor.h>

namespace LibraryFeature {

using AsyncKit::Task;
using FoundationKit::Uuid;
using StoreKit::dependency;
using StoreKit::Send;

namespace {

template <class Set, class Key>
void toggle(Set& set, const Key& key)
{
    if (!set.erase(key)) set.insert(key);
}

} // namespace

StoreKit::Effect<LibraryReducer::Action> LibraryReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(trashNotice_, &State::trashNotice),
                             StoreKit::child(projects_, &State::projects),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto LibraryReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    if (const auto* projects = std::get_if<ProjectsReducer::Action>(&action)) return reduceProjects(state, *projects);
    return {}; // the notice has handled its own
}

// The child has already set its selection when its delegate gets here. Each of the three ends a rename in
// progress as if it had been submitted.
auto LibraryReducer::reduceProjects(State& state, const ProjectsReducer::Action& action) const -> Effect
{
    const auto* delegate = std::get_if<ProjectsReducer::Delegate>(&action);
    if (!delegate) return {};
    if (const auto* changed = std::get_if<ProjectsReducer::ScopeDidChange>(delegate)) {
        state.isScopePopoverOpen = false;
        auto submitted = submitRenaming(state);
        if (!state.isObserving) return submitted;
        return Effect::merge(std::move(submitted), listing(state, changed->scope));
    }
    // The editor stands in the popover, also when a row's menu opened it.
    if (std::holds_alternative<ProjectsReducer::EditingDidStart>(*delegate)) state.isScopePopoverOpen = true;
    return submitRenaming(state);
}

const RecordingRowViewModel* LibraryReducer::row(const std::optional<LibraryViewModel>& list, const Uuid& id)
{
    if (!list) return nullptr;
    for (const auto& entry : *list->entries) {
        if (entry.main().id == id) return &entry.main();
        for (const auto& under : entry.under())
            if (under.id == id) return &under;
    }
    return nullptr;
}

// ---- the list: streaming and folding

// Every keystroke restarts at once, also with the text unchanged: nothing is debounced.
auto LibraryReducer::on(State& state, const SearchChanged& action) const -> Effect
{
    state.search = action.text;
    return listingIfObserving(state);
}

auto LibraryReducer::on(State& state, const SearchToggled&) const -> Effect
{
    state.isSearchOpen = !state.isSearchOpen;
    if (state.isSearchOpen || state.search.isEmpty()) return {};
    state.search.clear();
    return listingIfObserving(state);
}

auto LibraryReducer::on(State& state, const GroupingChanged& action) const -> Effect
{
    if (action.grouping == state.grouping) return {};
    state.grouping = action.grouping;
    auto storing = Effect::run([setGrouping = dependency<SetLibraryGroupingUseCase>(), grouping = action.grouping]() -> Task<> {
                       setGrouping.execute(grouping);
                       co_return;
                   }).cancellable(TapID{TapID::Kind::grouping, std::nullopt}, true);
    return Effect::merge(std::move(storing), listingIfObserving(state));
}

auto LibraryReducer::on(State& state, const GroupToggled& action) const -> Effect
{
    toggle(state.collapsedGroups, action.id);
    reapplyExpansion(state);
    return {};
}

auto LibraryReducer::on(State& state, const CamerasToggled& action) const -> Effect
{
    toggle(state.expandedEntries, action.id);
    reapplyExpansion(state);
    return {};
}

auto LibraryReducer::on(State& state, const ListUpdated& action) const -> Effect
{
    // The arrived list's rows too: the action goes away on the GUI thread once handled.
    letGo(std::move(state.list), action.list);
    state.list = action.list.applying(state.collapsedGroups, state.expandedEntries, !state.search.isEmpty());
    // A row that went away (its folder vanished, or the search no longer finds it) ends its editing unsent.
    if (state.renaming && !row(state.list, *state.renaming)) {
        state.renaming.reset();
        state.typedName.clear();
    }
    // A project removed elsewhere; while the child saves, its own answer settles the selection.
    const auto project = state.projects.selection.projectID();
    if (!project || state.projects.isSaving) return {};
    for (const auto& listed : action.list.projects->projects)
        if (listed.projectID == project) return {};
    state.projects.selection = LibraryScope::all();
    if (!state.isObserving) return {};
    return listing(state, state.projects.selection);
}

auto LibraryReducer::listingIfObserving(const State& state) const -> Effect
{
    if (!state.isObserving) return {};
    return listing(state, state.projects.selection);
}

// One subscription at a time. Each shelf is mapped on the pool with what the state held at the restart; the
// folding is applied again on arrival with the sets as they are then.
auto LibraryReducer::listing(const State& state, const LibraryScope& scope) const -> Effect
{
    return Effect::run([streamShelf = dependency<StreamShelfUseCase>(), date = dependency<StoreKit::DateGenerator>(),
                        mapper = mapper_, search = state.search.toStdString(), scope, grouping = state.grouping,
                        collapsed = state.collapsedGroups,
                        expanded = state.expandedEntries](Send<Action> send) -> Task<> {
               auto shelves = co_await streamShelf.execute(search);
               // The last shelf and what was made of it, for the next one. Thousands of recordings are let go on
               // the pool, also when the effect ends on the GUI thread.
               const std::shared_ptr<LibraryViewModelMapper::Memory> memory(
                   new LibraryViewModelMapper::Memory, [](LibraryViewModelMapper::Memory* held) {
                       AsyncKit::poolExecutor().post([held] { delete held; });
                   });
               while (auto shelf = co_await shelves.next()) {
                   if (send.isCancelled()) co_return; // a newer restart took over: no mapping for nothing
                   const auto now = date();
                   co_await AsyncKit::onPool();
                   auto list = mapper.map(*shelf, scope, grouping, now, collapsed, expanded, *memory);
                   shelf.reset();
                   co_await AsyncKit::onMain();
                   send(Internal{ListUpdated{std::move(list)}});
               }
           })
        .cancellable(CancelID::list, true);
}

// Freeing a list of thousands of rows would hold up the GUI thread: it is let go on the pool, once the views
// have dropped their copies (after this action's notifications).
void LibraryReducer::letGo(std::optional<LibraryViewModel> list, std::optional<LibraryViewModel> arrived)
{
    auto held = std::make_shared<std::pair<std::optional<LibraryViewModel>, std::optional<LibraryViewModel>>>(
        std::move(list), std::move(arrived));
    AsyncKit::mainExecutor().post([held] {
        AsyncKit::poolExecutor().post([held] {
            held->first.reset();
            held->second.reset();
        });
    });
}

// Everything is forced open while the raw search holds anything, a single blank included.
void LibraryReducer::reapplyExpansion(State& state)
{
    if (!state.list) return;
    state.list = state.list->applying(state.collapsedGroups, state.expandedEntries, !state.search.isEmpty());
}

// ---- renaming

auto LibraryReducer::on(State& state, const RenameStarted& action) const -> Effect
{
    if (state.renaming == action.id) return {};
    const auto* found = row(state.list, action.id);
    if (!found) return {};
    const QString name = found->name;
    auto submitted = submitRenaming(state);
    state.renaming = action.id;
    state.typedName = name;
    return submitted;
}

auto LibraryReducer::on(State& state, const TypedNameChanged& action) const -> Effect
{
    if (state.renaming) state.typedName = action.text;
    return {};
}

auto LibraryReducer::on(State& state, const RenameSubmitted&) const -> Effect
{
    return submitRenaming(state);
}

auto LibraryReducer::on(State& state, const RenameCancelled&) const -> Effect
{
    state.renaming.reset();
    state.typedName.clear();
    return {};
}

// Names are labels: another recording may carry the same one. The new name comes back with the next shelf.
auto LibraryReducer::submitRenaming(State& state) const -> Effect
{
    if (!state.renaming) return {};
    const Uuid id = *state.renaming;
    // Unicode white space and line breaks at both ends.
    const QString name = state.typedName.trimmed();
    const auto* found = row(state.list, id);
    const bool unchanged = found && found->name.normalized(QString::NormalizationForm_C) ==
                                        name.normalized(QString::NormalizationForm_C);
    state.renaming.reset();
    state.typedName.clear();
    if (name.isEmpty() || unchanged) return {};
    return Effect::run([rename = dependency<RenameRecordingUseCase>(), id, name = name.toStdString()]() -> Task<> {
               co_await rename.execute(id, name);
           })
        .cancellable(TapID{TapID::Kind::rename, id}, true);
}

// ---- requests

auto LibraryReducer::on(State& state, const ScopePopoverToggled& action) const -> Effect
{
    state.isScopePopoverOpen = action.open;
    return {};
}

// A tap on the row being renamed belongs to its field.
auto LibraryReducer::on(State& state, const RecordingTapped& action) const -> Effect
{
    if (state.renaming == action.id) return {};
    return output(LibrarySceneOutput::recording(action.id));
}

auto LibraryReducer::on(State&, const RecordingDragged& action) const -> Effect
{
    return Effect::run([carry = dependency<CarryRecordingUseCase>(), id = action.id]() -> Task<> {
               co_await AsyncKit::onMain(); // the carry belongs to the GUI thread
               carry.execute(id);
           })
        .cancellable(TapID{TapID::Kind::carry, std::nullopt}, true);
}

// Trashing the row being renamed drops the typed name.
auto LibraryReducer::on(State& state, const TrashTapped& action) const -> Effect
{
    if (state.renaming == action.id) {
        state.renaming.reset();
        state.typedName.clear();
    }
    return Effect::run([trash = dependency<TrashRecordingUseCase>(), id = action.id]() -> Task<> {
               co_await trash.execute(id);
           })
        .cancellable(TapID{TapID::Kind::trash, action.id}, true);
}

// A row under an entry reveals its own folder.
auto LibraryReducer::on(State& state, const RevealTapped& action) const -> Effect
{
    const auto* found = row(state.list, action.id);
    if (!found) return {};
    return output(LibrarySceneOutput::finder(found->folderPath.toStdString()));
}

// Every drop runs, also two in quick succession.
auto LibraryReducer::on(State&, const FilesDropped& action) const -> Effect
{
    if (action.files.empty()) return {};
    return Effect::run([bringIn = dependency<BringInFilesUseCase>(), files = action.files]() -> Task<> {
        co_await bringIn.execute(files);
    });
}

auto LibraryReducer::on(State&, const GiveUpTapped& action) const -> Effect
{
    return Effect::run([giveUp = dependency<GiveUpIncomingFileUseCase>(), id = action.id]() -> Task<> {
               co_await giveUp.execute(id);
           })
        .cancellable(TapID{TapID::Kind::giveUp, action.id}, true);
}

auto LibraryReducer::on(State&, const AddTapped&) const -> Effect
{
    return Effect::run([choose = dependency<ChooseFilesUseCase>()]() -> Task<> { co_await choose.execute(); })
        .cancellable(TapID{TapID::Kind::add, std::nullopt}, true);
}

auto LibraryReducer::on(State&, const CloudCopiesTapped&) const -> Effect
{
    return output(LibrarySceneOutput::cloudCopiesSettings());
}

// Only the latest sight counts: a list scrolled on gives up what it asked for on the way.
auto LibraryReducer::on(State&, const RowsInSight& action) const -> Effect
{
    return Effect::run([inSight = dependency<PicturesInSightUseCase>(), ids = action.ids]() -> Task<> {
               co_await inSight.execute(ids);
           })
        .cancellable(CancelID::pictures, true);
}

auto LibraryReducer::output(LibrarySceneOutput output) const -> Effect
{
    return Effect::run([delegate = dependency<LibrarySceneDelegate>(), output = std::move(output)]() -> Task<> {
        co_await AsyncKit::onMain();
        delegate.handle(output);
    });
}

// ---- life cycle

// The stored grouping is read before the first restart, so it shapes the first list.
auto LibraryReducer::on(State& state, const OnAppear&) const -> Effect
{
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    state.grouping = dependency<GetLibraryGroupingUseCase>().execute();
    auto marked = Effect::run([streamMarked = dependency<StreamMarkedRecordingUseCase>()](Send<Action> send) -> Task<> {
                      auto values = streamMarked.execute();
                      while (auto value = co_await values.next()) send(Internal{MarkedChanged{*value}});
                  }).cancellable(CancelID::marked, true);
    auto carried = Effect::run([streamCarried = dependency<StreamCarriedRecordingUseCase>()](Send<Action> send) -> Task<> {
                       auto values = streamCarried.execute();
                       while (auto value = co_await values.next()) send(Internal{CarriedChanged{*value}});
                   }).cancellable(CancelID::carried, true);
    return Effect::merge(listing(state, state.projects.selection), std::move(marked), std::move(carried));
}

auto LibraryReducer::on(State& state, const MarkedChanged& action) const -> Effect
{
    state.marked = action.id;
    return {};
}

auto LibraryReducer::on(State& state, const CarriedChanged& action) const -> Effect
{
    state.carried = action.id;
    return {};
}

// The streams stop first, then the notice, then projects. Requests under way finish on their own, and the
// last list and a rename in progress stay.
auto LibraryReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    state.isScopePopoverOpen = false;
    return Effect::concatenate(
        Effect::merge(Effect::cancel(CancelID::list), Effect::cancel(CancelID::marked), Effect::cancel(CancelID::carried)),
        Effect::send(TrashNoticeReducer::Action{TrashNoticeReducer::Internal{TrashNoticeReducer::SceneFinished{}}}),
        Effect::send(ProjectsReducer::Action{ProjectsReducer::Internal{ProjectsReducer::SceneFinished{}}}));
}

} // namespace LibraryFeature
