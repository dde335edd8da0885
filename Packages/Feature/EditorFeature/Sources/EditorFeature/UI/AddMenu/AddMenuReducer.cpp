/*
 * Runs the add menu: its popover, the picker of recordings to add as an angle, and the stills in
 * that picker. Handlers change the plain state first and then lay the view again from it, while
 * slow work runs in effects that report back as Internal actions. Sound, zoom and media choices
 * leave as Delegate actions for the parent; angles and files are added from here. Taps on
 * candidates and angles are checked against the view last laid, so that view has to follow each
 * change of state.
 */
#include "EditorFeature/UI/AddMenu/AddMenuReducer.h"

#include "EditorFeature/Domain/UseCase/AddAngleUseCase.h"
#include "EditorFeature/Domain/UseCase/ChooseFileUseCase.h"
#include "EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamAngleCandidatesUseCase.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <algorithm>
#include <memory>

namespace EditorFeature {

using AsyncKit::Task;
using FoundationKit::Uuid;
using StoreKit::dependency;
using StoreKit::Send;

namespace {

// Once the user has chosen, the add-angle call is a task of its own that the tap's effect only waits for: a
// later tap, or the editor closing, cancels the tap, and a video being brought in would be cancelled with it and
// dropped without a word.
Task<> addOnItsOwn(AddAngleUseCase add, Guest guest, Uuid id)
{
    // The task holds its own copies of the use case and the guest, because it may outlive the
    // effect that awaits it.
    auto adding = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                  [add = std::move(add), guest = std::move(guest), id]() -> Task<AngleOutcome> {
                                      const AngleOutcome outcome = co_await add.execute(guest, id, std::nullopt, true);
                                      co_return outcome;
                                  });
    // What the user sees next comes through the timeline's input and the recording stream, not this answer.
    const AngleOutcome outcome = co_await adding;
    (void)outcome;
}

} // namespace

AddMenuReducer::State AddMenuReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

StoreKit::Effect<AddMenuReducer::Action> AddMenuReducer::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {}; // the delegate is the timeline's
}

void AddMenuReducer::relaid(State& state) const
{
    // Rebuilds the view from the whole state, so call it after the fields are changed; iterators
    // and references into the old view are not to be used afterwards.
    state.view = mapper.map(AddMenuViewInput{state.part, state.input, state.candidates, state.pictures, state.showsAdd,
                                             state.isChoosing});
}

void AddMenuReducer::closed(State& state) const
{
    state.showsAdd = false;
    state.isChoosing = false;
    relaid(state);
}

auto AddMenuReducer::on(State& state, const CandidateTapped& action) const -> Effect
{
    const auto& rows = state.view.picker.rows;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id == action.id; });
    // A row may have left the list or stopped being choosable since it was drawn; such a tap does
    // nothing and the menu stays open.
    if (row == rows.end() || !row->isChoosable) return {};
    // This replaces the view that row points into, which is why the guest below is made from the
    // action's own ID.
    closed(state);
    return Effect::run([add = dependency<AddAngleUseCase>(), guest = Guest::recording(action.id),
                        id = state.id]() -> Task<> { co_await addOnItsOwn(add, guest, id); })
        .cancellable(TapID::add, true);
}

auto AddMenuReducer::on(State& state, const OnAppear&) const -> Effect
{
    // A repeated appearance must not open a second candidate stream, and a finished scene must not
    // open one again.
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return Effect::run([stream = dependency<StreamAngleCandidatesUseCase>(), mapper = candidateMapper,
                        id = state.id](Send<Action> send) -> Task<> {
               auto lists = co_await stream.execute(id);
               // The loop ends with the stream, or when SceneFinished cancels the effect; each
               // list replaces the previous one whole.
               while (auto list = co_await lists.next()) {
                   std::vector<AngleCandidatePart> parts;
                   parts.reserve(list->size());
                   for (const auto& candidate : *list) parts.push_back(mapper.map(candidate));
                   send(Internal{CandidatesUpdated{std::move(parts)}});
               }
           })
        .cancellable(CancelID::candidates);
}

auto AddMenuReducer::on(State& state, const AddTapped&) const -> Effect
{
    state.showsAdd = !state.showsAdd;
    // Resetting this on both opening and closing makes the popover start at its items, not at a
    // picker left open earlier.
    state.isChoosing = false;
    relaid(state);
    return {};
}

auto AddMenuReducer::on(State& state, const AddDismissed&) const -> Effect
{
    closed(state);
    return {};
}

auto AddMenuReducer::on(State& state, const AngleTapped&) const -> Effect
{
    const auto& items = state.view.items;
    const auto item =
        std::find_if(items.begin(), items.end(), [](const auto& i) { return i.kind == AddItemKind::angle; });
    if (item == items.end() || item->isDimmed) return {};
    state.isChoosing = true;
    relaid(state);
    return {};
}

auto AddMenuReducer::chosen(State& state, AddChoice choice) const -> Effect
{
    // Closed before the delegate goes out, so the parent handles the choice with the popover
    // already shut.
    closed(state);
    return Effect::send(Delegate{Chosen{choice}});
}

auto AddMenuReducer::on(State& state, const SoundTapped&) const -> Effect
{
    return chosen(state, AddChoice::sound);
}

auto AddMenuReducer::on(State& state, const ZoomTapped&) const -> Effect
{
    return chosen(state, AddChoice::zoom);
}

auto AddMenuReducer::on(State& state, const MediaTapped&) const -> Effect
{
    return chosen(state, AddChoice::media);
}

// The popover is closed before the open panel opens.
auto AddMenuReducer::on(State& state, const FileTapped&) const -> Effect
{
    closed(state);
    return Effect::run([choose = dependency<ChooseFileUseCase>(), add = dependency<AddAngleUseCase>(),
                        id = state.id]() -> Task<> {
               const std::optional<std::filesystem::path> file = co_await choose.execute(PickedFileKind::angleVideo);
               // No file means nothing was picked. The cancellation check keeps a file picked
               // after a newer tap from being added.
               if (!file || AsyncKit::isCancelled()) co_return;
               const Guest guest = Guest::file(*file);
               co_await addOnItsOwn(add, guest, id);
           })
        .cancellable(TapID::add, true);
}

auto AddMenuReducer::on(State& state, const Laid& action) const -> Effect
{
    state.part = action.part;
    state.input = action.input;
    relaid(state);
    return {};
}

// A still is asked for once in the menu's life: by the first list that holds its candidate among its first rows,
// or by the picker showing its row.
auto AddMenuReducer::on(State& state, const CandidatesUpdated& action) const -> Effect
{
    state.candidates = action.candidates;
    std::vector<Uuid> first;
    // The smaller of the two bounds is used, so a list shorter than askedAhead is not read past
    // its end.
    for (std::size_t i = 0; i < std::min(askedAhead, state.candidates.size()); ++i)
        first.push_back(state.candidates[i].id);
    Effect requests = asking(state, first);
    relaid(state);
    return requests;
}

auto AddMenuReducer::on(State& state, const RowsShown& action) const -> Effect
{
    return asking(state, action.ids);
}

auto AddMenuReducer::asking(State& state, const std::vector<Uuid>& ids) -> Effect
{
    std::vector<Effect> requests;
    // Shared by the requests.
    std::shared_ptr<const GetRecordingPictureUseCase> picture;
    for (const Uuid& id : ids) {
        // insert() reports whether the ID is new, which also covers repeats within one call: A, B,
        // A gives two requests.
        if (!state.asked.insert(id).second) continue;
        // Looked up only for the first new ID, so scrolling over rows already asked for costs no
        // more than set lookups.
        if (!picture) picture = std::make_shared<const GetRecordingPictureUseCase>(dependency<GetRecordingPictureUseCase>());
        requests.push_back(Effect::run([picture, id](Send<Action> send) -> Task<> {
            std::optional<Picture> still = co_await picture->execute(id);
            send(Internal{CandidatePicture{id, std::move(still)}});
        }));
    }
    if (requests.empty()) return {};
    return Effect::merge(std::move(requests));
}

auto AddMenuReducer::on(State& state, const CandidatePicture& action) const -> Effect
{
    // An answer without a picture drops any still held for that candidate. Its ID stays in asked,
    // so it is not requested again.
    if (action.picture) state.pictures[action.id] = *action.picture;
    else state.pictures.erase(action.id);
    // Once laid, only the still changed: the mapper keeps the other rows.
    if (state.view.items.empty()) relaid(state);
    else mapper.repictured(state.view, action.id, action.picture);
    return {};
}

auto AddMenuReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    // Only the candidate stream is cancelled here; effects under TapID::add are left alone.
    return Effect::cancel(CancelID::candidates);
}

} // namespace EditorFeature
