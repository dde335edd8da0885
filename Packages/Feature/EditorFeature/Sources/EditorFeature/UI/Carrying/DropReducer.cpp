/*
 * Routes actions between four child reducers and the parent while something is carried over the
 * tracks and let go. A move of the drag goes to the files child; its OverPoint answer becomes an
 * AimAt for the aiming child, whose CarriedTo is passed up. Let-gos from the drop, the mouse or
 * the list are packed into an Ask and go through letting() to the letGo child, whose answers go up
 * or back to a sibling. Handlers here change no child state themselves: they read what they need
 * first, then send. The state this step writes while reducing is the view, in remap.
 */
#include "EditorFeature/UI/Carrying/DropReducer.h"

#include "EditorFeature/UI/Log/EditorLogging.h"

#include <string>
#include <type_traits>

namespace EditorFeature {

using StoreKit::dependency;
using StoreKit::match;
using DropFiles = FilesOverReducer;
using DropGuests = ListCarryReducer;
using DropAiming = AimReducer;
using DropLetting = LetGoReducer;

namespace {

// The child's Internal is one case of the child's own Action, so it is wrapped there first; the
// return then converts that into this reducer's Action. The next two helpers do the same for their
// children.
DropReducer::Action dropToFiles(DropFiles::Internal action)
{
    return DropFiles::Action(std::move(action));
}

DropReducer::Action dropToAiming(DropAiming::Internal action)
{
    return DropAiming::Action(std::move(action));
}

DropReducer::Action dropToLetGo(DropLetting::Internal action)
{
    return DropLetting::Action(std::move(action));
}

DropReducer::Action dropUp(DropReducer::Delegate action)
{
    return DropReducer::Action(std::move(action));
}

} // namespace

// The guests and letGo children get the same id as the parent state; files and aiming start from
// their defaults.
DropReducer::State DropReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    state.guests.id = id;
    state.letGo = DropLetting::State::make(id);
    return state;
}

// Files count as carried as soon as filesOver is set, even with no address read yet, so this can
// hold a value while coming() is still empty.
std::optional<Carried> DropReducer::State::carrying() const
{
    if (guests.carried) return Carried::recording(guests.carried->carried);
    if (files.filesOver) return Carried::ofFiles(files.filesOver->kinds);
    return std::nullopt;
}

std::optional<ComingViewModel> DropReducer::State::coming() const
{
    if (guests.carried) {
        ComingViewModel coming;
        coming.guest = guests.carried->id;
        coming.lengthText = guests.carried->lengthText;
        // A picture that is not in the map leaves the field empty; the recording's id and length
        // are still returned.
        if (auto found = guests.pictures.find(guests.carried->id); found != guests.pictures.end())
            coming.picture = found->second;
        return coming;
    }
    if (files.filesOver && !files.filesOver->urls.empty()) {
        ComingViewModel coming;
        // Only the last ending is dropped: "walk.part.mov" gives "walk.part". Further files on the
        // drag are not named.
        coming.fileName = files.filesOver->urls.front().stem().string();
        return coming;
    }
    return std::nullopt;
}

StoreKit::Effect<DropReducer::Action> DropReducer::reduce(State& state, const Action& action) const
{
    // This reducer's own step stands last because it reads child state that the same action has
    // just changed, such as a new aim to be mapped into the view.
    return StoreKit::compose(state, action, StoreKit::child(files_, &State::files),
                             StoreKit::child(guests_, &State::guests), StoreKit::child(aiming_, &State::aiming),
                             StoreKit::child(letGo_, &State::letGo),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto DropReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    if (const auto* files = std::get_if<DropFiles::Action>(&action)) {
        // Done before the delegate is looked at, so the view is current for every files action,
        // including those that report nothing.
        remap(state);
        if (const auto* delegate = std::get_if<DropFiles::Delegate>(files)) return onFiles(state, *delegate);
        return {};
    }
    // No remap here: the mapper's inputs come from aiming and files alone, so actions of guests or
    // letGo cannot change the view directly.
    if (const auto* delegate = match<DropGuests::Action, DropGuests::Delegate>(action))
        return onGuests(state, *delegate);
    if (const auto* aiming = std::get_if<DropAiming::Action>(&action)) {
        remap(state);
        if (const auto* to = match<DropAiming::Delegate, DropAiming::CarriedTo>(*aiming))
            return Effect::send(dropUp(CarriedTo{to->place, to->length}));
        if (match<DropAiming::Delegate, DropAiming::CarriedAway>(*aiming)) return Effect::send(dropUp(CarriedAway{}));
        return {};
    }
    if (const auto* delegate = match<DropLetting::Action, DropLetting::Delegate>(action))
        return onLetGo(state, *delegate);
    // Reached by this reducer's own Delegate actions, which are for the parent, and by guests and
    // letGo actions that carry no delegate.
    return {};
}

// An input added to the mapper from another child would also need a remap call on that child's
// actions in reduceOwn, or the marks would go stale.
void DropReducer::remap(State& state) const
{
    DropViewModel view = mapper_.map(
        DropViewModelInput{state.aim(), state.aiming.refusedHere, state.frame(), state.files.wantsLookedAt()});
    if (view != state.view) state.view = std::move(view);
}

auto DropReducer::aimingAt(const State& state, FoundationKit::Point point) -> Effect
{
    // Stays empty for files: only a recording from the list brings a length, and so a CarriedTo
    // for files can have none.
    std::optional<double> length;
    if (state.carried()) length = state.carried()->length;
    return Effect::send(dropToAiming(DropAiming::AimAt{point, state.carrying(), length}));
}

auto DropReducer::letting(const State& state, DropLetting::Ask ask) -> Effect
{
    // Copied into the ask now, because Cleared is delivered before LetGo and the aim could no
    // longer be read by then.
    ask.aimed = state.aiming.aimed();
    Effect handed = Effect::send(dropToLetGo(DropLetting::LetGo{std::move(ask)}));
    // With a landing showing, the aim is left as it is and only the let-go is sent.
    if (state.letGo.hasLanded) return handed;
    return Effect::merge(Effect::send(dropToAiming(DropAiming::Cleared{})), std::move(handed));
}

auto DropReducer::on(State&, const OnAppear&) const -> Effect
{
    return Effect::send(DropGuests::Action(DropGuests::Internal{DropGuests::OnAppear{}}));
}

auto DropReducer::on(State& state, const CarriedOver& action) const -> Effect
{
    // Read here because the files child has no view of its sibling's state; it has to be told that
    // a recording is on the same drag.
    const bool hasRecording = state.carried().has_value();
    return Effect::send(dropToFiles(DropFiles::Over{action.point, action.urls, action.fileCount, hasRecording}));
}

auto DropReducer::on(State&, const LookingAtFiles&) const -> Effect
{
    return Effect::send(dropToFiles(DropFiles::LookingAt{}));
}

auto DropReducer::on(State&, const FilesLookedAt& action) const -> Effect
{
    return Effect::send(dropToFiles(DropFiles::LookedAt{action.urls}));
}

// The guest and the files are read before the files child forgets them. A recording whose carry was reported
// let go just before the drop still counts, while that release is recent. Files let go here end the carry for
// the parent too, whatever the let-go makes of them.
auto DropReducer::on(State& state, const DroppedHere& action) const -> Effect
{
    const auto& carried = state.carried();
    dependency<EditorLogging>().drag(std::string("dropped on the tracks: ") +
                                     (action.fileCount != 0 ? "files" : "a recording") + ", " +
                                     (carried ? "still carried" : "no longer carried"));
    DropLetting::Ask ask;
    ask.point = action.point;
    ask.way = LettingGo::drop;
    if (carried) {
        ask.guest = carried;
    } else if (state.isReleaseRecent() && state.released() && state.released()->kept && state.lastCarried() &&
               state.lastCarried()->id == state.released()->id) {
        // Both checks matter: the release must have been kept, so a carry that was given up is not
        // dropped after all, and its id must match lastCarried, so a different recording is not
        // put in.
        ask.guest = state.lastCarried();
    }
    const bool filesWereOver = state.files.filesOver.has_value();
    // A guest rules out files. Without one, the addresses read so far go along with the item
    // count: two files not yet read give an empty list and providers of 2.
    if (!ask.guest) {
        if (filesWereOver) ask.files = state.files.filesOver->urls;
        ask.providers = action.fileCount;
    }
    std::vector<Effect> effects;
    effects.push_back(Effect::send(dropToFiles(DropFiles::Taken{})));
    // With files over and no landing showing, the order is Taken, Cleared, LetGo, CarryingChanged,
    // so the parent reads the carry again only after the files child has been told.
    effects.push_back(letting(state, std::move(ask)));
    if (filesWereOver) effects.push_back(Effect::send(dropUp(CarryingChanged{})));
    return Effect::merge(std::move(effects));
}

auto DropReducer::on(State&, const LeftTracks&) const -> Effect
{
    dependency<EditorLogging>().drag("left the tracks, or so they are told");
    // The guests child is not told: a recording carried out of the list is still carried after
    // leaving the tracks, and carrying() goes on returning it.
    return Effect::merge(Effect::send(dropToFiles(DropFiles::Left{})), Effect::send(dropToAiming(DropAiming::Left{})),
                         Effect::send(dropUp(CarriedAway{})), Effect::send(dropUp(CarryingChanged{})));
}

auto DropReducer::on(State&, const Laid& action) const -> Effect
{
    // Both children get the same receiving and frame, so aiming and letting go work on one
    // geometry. The view follows when the aiming child's Laid comes through reduceOwn and is
    // remapped.
    return Effect::merge(Effect::send(dropToAiming(DropAiming::Laid{action.receiving, action.frame})),
                         Effect::send(dropToLetGo(DropLetting::Laid{action.receiving, action.frame})));
}

auto DropReducer::on(State&, const SceneFinished&) const -> Effect
{
    // Every child has to be told, since this step has no running work of its own to end.
    return Effect::merge(Effect::send(dropToFiles(DropFiles::SceneFinished{})),
                         Effect::send(DropGuests::Action(DropGuests::Internal{DropGuests::SceneFinished{}})),
                         Effect::send(dropToAiming(DropAiming::SceneFinished{})),
                         Effect::send(dropToLetGo(DropLetting::SceneFinished{})));
}

auto DropReducer::onFiles(State& state, const DropFiles::Delegate& action) const -> Effect
{
    if (const auto* over = std::get_if<DropFiles::OverPoint>(&action)) return aimingAt(state, over->point);
    if (const auto* looked = std::get_if<DropFiles::LookedAfterLetGo>(&action)) {
        // Addresses that came only after the let-go make a let-go of their own. The point is the
        // one reported with them, not the current aim, as the pointer may have moved on.
        DropLetting::Ask ask;
        ask.point = looked->point;
        ask.way = LettingGo::lookedAt;
        ask.files = looked->urls;
        return letting(state, std::move(ask));
    }
    if (const auto* letGo = std::get_if<DropFiles::MouseLetGo>(&action)) {
        // Released with no aim over the tracks: nothing is put in, but the parent still has to
        // read the carry again.
        if (!state.aim()) return Effect::send(dropUp(CarryingChanged{}));
        dependency<EditorLogging>().drag("mouse let go of " + std::to_string(letGo->urls.size()) +
                                         " files over the tracks");
        DropLetting::Ask ask;
        ask.point = state.aim()->point;
        ask.way = LettingGo::mouse;
        ask.files = letGo->urls;
        // The files child has forgotten them: the parent must stop drawing the carry.
        return Effect::merge(letting(state, std::move(ask)), Effect::send(dropUp(CarryingChanged{})));
    }
    if (std::holds_alternative<DropFiles::CarryingChanged>(action)) return Effect::send(dropUp(CarryingChanged{}));
    // Known: the kinds are in; aim again where the pointer is, now with them.
    if (!state.aim()) return Effect::send(dropUp(CarryingChanged{}));
    // The change goes up first, so the parent hears of the new kinds before the fresh aim can lead
    // to a CarriedTo.
    return Effect::merge(Effect::send(dropUp(CarryingChanged{})), aimingAt(state, state.aim()->point));
}

auto DropReducer::onGuests(State& state, const DropGuests::Delegate& action) const -> Effect
{
    if (std::holds_alternative<DropGuests::Changed>(action)) return Effect::send(dropUp(CarryingChanged{}));
    // Changed and ReleasedReport are the two cases handled; std::get would throw on any other, so
    // a new delegate case needs its own branch above.
    const auto& released = std::get<DropGuests::ReleasedReport>(action);
    // Given up means no LetGo is sent at all: the aim is cleared and the parent told that nothing
    // is aimed between pieces.
    if (!released.kept) {
        dependency<EditorLogging>().drag("given up: nothing done");
        return Effect::merge(Effect::send(dropToAiming(DropAiming::Cleared{})), Effect::send(dropUp(CarriedAway{})));
    }
    DropLetting::Ask ask;
    // Without an aim the point keeps its default and the ask is still handed over, so the letGo
    // child decides what comes of it.
    if (state.aim()) ask.point = state.aim()->point;
    ask.way = LettingGo::mouse;
    // Taken from the report itself, so it does not depend on whether the guests child still holds
    // the recording as carried.
    ask.guest = released.carried;
    return letting(state, std::move(ask));
}

// Two answers go sideways: Refused to aiming, which shows in the marks through remap, and ToBeSeen
// to files, which can later answer with LookedAfterLetGo and start letting() again. The rest go
// up.
auto DropReducer::onLetGo(State&, const DropLetting::Delegate& action) const -> Effect
{
    return std::visit(
        [](const auto& a) -> Effect {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, DropLetting::LetGoBetween>)
                return Effect::send(dropUp(LetGoBetween{a.place, a.guest, a.length}));
            else if constexpr (std::is_same_v<A, DropLetting::PlacedReport>)
                return Effect::send(dropUp(PlacedReport{a.placed}));
            else if constexpr (std::is_same_v<A, DropLetting::Refused>)
                return Effect::send(dropToAiming(DropAiming::Refused{a.aim}));
            else if constexpr (std::is_same_v<A, DropLetting::ToBeSeen>)
                return Effect::send(dropToFiles(DropFiles::AwaitLetGo{a.point}));
            else if constexpr (std::is_same_v<A, DropLetting::CarriedAway>)
                return Effect::send(dropUp(CarriedAway{}));
            else {
                // Makes a new delegate case of the letGo child fail to compile until it is routed
                // here, instead of passing silently as a carrying change.
                static_assert(std::is_same_v<A, DropLetting::AngleAdded>);
                return Effect::send(dropUp(CarryingChanged{}));
            }
        },
        action);
}

} // namespace EditorFeature
