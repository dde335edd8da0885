#include "EditorFeature/UI/Carrying/DropReducer.h"

#include "EditorFeature/UI/Log/EditorLogging.h"

#include <string>
#include <type_traits>

namespace EditorFeature {

using StoreKit::dependency;
using StoreKit::match;
using Files = FilesOverReducer;
using List = ListCarryReducer;
using Aim = AimReducer;
using Let = LetGoReducer;

namespace {

DropReducer::Action dropToFiles(Files::Internal action)
{
    return Files::Action(std::move(action));
}

DropReducer::Action dropToAiming(Aim::Internal action)
{
    return Aim::Action(std::move(action));
}

DropReducer::Action dropToLetGo(Let::Internal action)
{
    return Let::Action(std::move(action));
}

DropReducer::Action dropUp(DropReducer::Delegate action)
{
    return DropReducer::Action(std::move(action));
}

} // namespace

DropReducer::State DropReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    state.guests.id = id;
    state.letGo = Let::State::make(id);
    return state;
}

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
        if (auto found = guests.pictures.find(guests.carried->id); found != guests.pictures.end())
            coming.picture = found->second;
        return coming;
    }
    if (files.filesOver && !files.filesOver->urls.empty()) {
        ComingViewModel coming;
        coming.fileName = files.filesOver->urls.front().stem().string();
        return coming;
    }
    return std::nullopt;
}

StoreKit::Effect<DropReducer::Action> DropReducer::reduce(State& state, const Action& action) const
{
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
    if (const auto* files = std::get_if<Files::Action>(&action)) {
        remap(state);
        if (const auto* delegate = std::get_if<Files::Delegate>(files)) return onFiles(state, *delegate);
        return {};
    }
    if (const auto* delegate = match<List::Action, List::Delegate>(action)) return onGuests(state, *delegate);
    if (const auto* aiming = std::get_if<Aim::Action>(&action)) {
        remap(state);
        if (const auto* to = match<Aim::Delegate, Aim::CarriedTo>(*aiming))
            return Effect::send(dropUp(CarriedTo{to->place, to->length}));
        if (match<Aim::Delegate, Aim::CarriedAway>(*aiming)) return Effect::send(dropUp(CarriedAway{}));
        return {};
    }
    if (const auto* delegate = match<Let::Action, Let::Delegate>(action)) return onLetGo(state, *delegate);
    return {};
}

void DropReducer::remap(State& state) const
{
    DropViewModel view =
        mapper_.map(DropViewModelInput{state.aim(), state.aiming.refusedHere, state.frame(), state.files.wantsLookedAt()});
    if (view != state.view) state.view = std::move(view);
}

auto DropReducer::aimingAt(const State& state, FoundationKit::Point point) -> Effect
{
    std::optional<double> length;
    if (state.carried()) length = state.carried()->length;
    return Effect::send(dropToAiming(Aim::AimAt{point, state.carrying(), length}));
}

auto DropReducer::letting(const State& state, Let::Ask ask) -> Effect
{
    ask.aimed = state.aiming.aimed();
    Effect handed = Effect::send(dropToLetGo(Let::LetGo{std::move(ask)}));
    if (state.letGo.hasLanded) return handed;
    return Effect::merge(Effect::send(dropToAiming(Aim::Cleared{})), std::move(handed));
}

auto DropReducer::on(State&, const OnAppear&) const -> Effect
{
    return Effect::send(List::Action(List::Internal{List::OnAppear{}}));
}

auto DropReducer::on(State& state, const CarriedOver& action) const -> Effect
{
    return Effect::send(dropToFiles(Files::Over{action.point, action.urls, action.fileCount, state.carried().has_value()}));
}

auto DropReducer::on(State&, const LookingAtFiles&) const -> Effect
{
    return Effect::send(dropToFiles(Files::LookingAt{}));
}

auto DropReducer::on(State&, const FilesLookedAt& action) const -> Effect
{
    return Effect::send(dropToFiles(Files::LookedAt{action.urls}));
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
    Let::Ask ask;
    ask.point = action.point;
    ask.way = LettingGo::drop;
    if (carried) {
        ask.guest = carried;
    } else if (state.isReleaseRecent() && state.released() && state.released()->kept && state.lastCarried() &&
               state.lastCarried()->id == state.released()->id) {
        ask.guest = state.lastCarried();
    }
    const bool filesWereOver = state.files.filesOver.has_value();
    if (!ask.guest) {
        if (filesWereOver) ask.files = state.files.filesOver->urls;
        ask.providers = action.fileCount;
    }
    std::vector<Effect> effects;
    effects.push_back(Effect::send(dropToFiles(Files::Taken{})));
    effects.push_back(letting(state, std::move(ask)));
    if (filesWereOver) effects.push_back(Effect::send(dropUp(CarryingChanged{})));
    return Effect::merge(std::move(effects));
}

auto DropReducer::on(State&, const LeftTracks&) const -> Effect
{
    dependency<EditorLogging>().drag("left the tracks, or so they are told");
    return Effect::merge(Effect::send(dropToFiles(Files::Left{})), Effect::send(dropToAiming(Aim::Left{})),
                         Effect::send(dropUp(CarriedAway{})), Effect::send(dropUp(CarryingChanged{})));
}

auto DropReducer::on(State&, const Laid& action) const -> Effect
{
    return Effect::merge(Effect::send(dropToAiming(Aim::Laid{action.receiving, action.frame})),
                         Effect::send(dropToLetGo(Let::Laid{action.receiving, action.frame})));
}

auto DropReducer::on(State&, const SceneFinished&) const -> Effect
{
    return Effect::merge(Effect::send(dropToFiles(Files::SceneFinished{})),
                         Effect::send(List::Action(List::Internal{List::SceneFinished{}})),
                         Effect::send(dropToAiming(Aim::SceneFinished{})),
                         Effect::send(dropToLetGo(Let::SceneFinished{})));
}

auto DropReducer::onFiles(State& state, const Files::Delegate& action) const -> Effect
{
    if (const auto* over = std::get_if<Files::OverPoint>(&action)) return aimingAt(state, over->point);
    if (const auto* looked = std::get_if<Files::LookedAfterLetGo>(&action)) {
        Let::Ask ask;
        ask.point = looked->point;
        ask.way = LettingGo::lookedAt;
        ask.files = looked->urls;
        return letting(state, std::move(ask));
    }
    if (const auto* letGo = std::get_if<Files::MouseLetGo>(&action)) {
        if (!state.aim()) return Effect::send(dropUp(CarryingChanged{}));
        dependency<EditorLogging>().drag("mouse let go of " + std::to_string(letGo->urls.size()) +
                                         " files over the tracks");
        Let::Ask ask;
        ask.point = state.aim()->point;
        ask.way = LettingGo::mouse;
        ask.files = letGo->urls;
        // The files child has forgotten them: the parent must stop drawing the carry.
        return Effect::merge(letting(state, std::move(ask)), Effect::send(dropUp(CarryingChanged{})));
    }
    if (std::holds_alternative<Files::CarryingChanged>(action)) return Effect::send(dropUp(CarryingChanged{}));
    // Known: the kinds are in; aim again where the pointer is, now with them.
    if (!state.aim()) return Effect::send(dropUp(CarryingChanged{}));
    return Effect::merge(Effect::send(dropUp(CarryingChanged{})), aimingAt(state, state.aim()->point));
}

auto DropReducer::onGuests(State& state, const List::Delegate& action) const -> Effect
{
    if (std::holds_alternative<List::Changed>(action)) return Effect::send(dropUp(CarryingChanged{}));
    const auto& released = std::get<List::ReleasedReport>(action);
    if (!released.kept) {
        dependency<EditorLogging>().drag("given up: nothing done");
        return Effect::merge(Effect::send(dropToAiming(Aim::Cleared{})), Effect::send(dropUp(CarriedAway{})));
    }
    Let::Ask ask;
    if (state.aim()) ask.point = state.aim()->point;
    ask.way = LettingGo::mouse;
    ask.guest = released.carried;
    return letting(state, std::move(ask));
}

auto DropReducer::onLetGo(State&, const Let::Delegate& action) const -> Effect
{
    return std::visit(
        [](const auto& a) -> Effect {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Let::LetGoBetween>)
                return Effect::send(dropUp(LetGoBetween{a.place, a.guest, a.length}));
            else if constexpr (std::is_same_v<A, Let::PlacedReport>)
                return Effect::send(dropUp(PlacedReport{a.placed}));
            else if constexpr (std::is_same_v<A, Let::Refused>)
                return Effect::send(dropToAiming(Aim::Refused{a.aim}));
            else if constexpr (std::is_same_v<A, Let::ToBeSeen>)
                return Effect::send(dropToFiles(Files::AwaitLetGo{a.point}));
            else if constexpr (std::is_same_v<A, Let::CarriedAway>)
                return Effect::send(dropUp(CarriedAway{}));
            else {
                static_assert(std::is_same_v<A, Let::AngleAdded>);
                return Effect::send(dropUp(CarryingChanged{}));
            }
        },
        action);
}

} // namespace EditorFeature
