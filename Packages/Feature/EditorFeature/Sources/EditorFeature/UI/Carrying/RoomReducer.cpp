/*
 * Routes room actions between the carrying root, the two child reducers and RoomMaking. Internal
 * actions end in an `on` handler, which changes the room's own state, calls RoomMaking or passes
 * the news to a child as a sent action. What the children report through their delegates comes
 * back through `onArrival` and `onJoin`, which may land a guest, settle the rooms or tell the
 * parent. After handled actions the drawn `view` is rebuilt from the state, so handlers never
 * touch it themselves.
 */
#include "EditorFeature/UI/Carrying/RoomReducer.h"

#include "EditorFeature/UI/Carrying/RoomMaking.h"

#include <algorithm>

namespace EditorFeature {

using StoreKit::child;
using StoreKit::compose;
using StoreKit::match;
using Arrival = ArrivalReducer;
using Join = JoinReducer;

namespace {

// Wraps twice: the child's internal action becomes the child's action, and the return turns that
// into this reducer's action. Callers can pass a bare case such as `Arrival::Laid`.
RoomReducer::Action roomToArrival(Arrival::Internal action)
{
    return Arrival::Action(std::move(action));
}

RoomReducer::Action roomToJoin(Join::Internal action)
{
    return Join::Action(std::move(action));
}

} // namespace

// `rooms` stays empty and `view` keeps its empty value until the first `Laid` brings a frame and
// sizes the widths.
RoomReducer::State RoomReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    state.join = JoinReducer::make(id);
    return state;
}

StoreKit::Effect<RoomReducer::Action> RoomReducer::reduce(State& state, const Action& action) const
{
    return compose(state, action, child(arrival_, &State::arrival), child(join_, &State::join),
                   [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto RoomReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    Effect effect;
    if (const auto* internal = std::get_if<Internal>(&action)) {
        effect = std::visit([&](const auto& a) { return on(state, a); }, *internal);
    } else if (const auto* arrival = std::get_if<Arrival::Action>(&action)) {
        effect = onArrival(state, *arrival);
    } else if (const auto* join = std::get_if<Join::Action>(&action)) {
        // `viewInput` reads nothing from the join state, so the join child's other actions skip
        // the remap. Arrival actions all reach it, because the spread and the guest picture are
        // drawn.
        if (!std::holds_alternative<Join::Delegate>(*join)) return {};
        effect = onJoin(state, *join);
    } else {
        return {};
    }
    // Runs even when the handler returned no effect: `Coming`, for one, only changes state, and
    // the view would go stale without this.
    remap(state);
    return effect;
}

auto RoomReducer::on(State& state, const CarriedTo& action) const -> Effect
{
    return RoomMaking::makeRoom(state, action.place, action.length);
}

auto RoomReducer::on(State& state, const Land& action) const -> Effect
{
    return RoomMaking::land(state, action.place, action.guest, action.length);
}

// Open widths are kept as they are when only the tracks' width or zoom changed.
auto RoomReducer::on(State& state, const Laid& action) const -> Effect
{
    // Copied before `input` is overwritten, since the end of a put-in shows only by comparing old
    // and new.
    const std::optional<RoomInput> previous = state.input;
    state.input = action.input;
    state.frame = action.frame;
    std::vector<Effect> effects;
    const std::size_t count = action.frame.places.size();
    if (state.rooms.size() != count) {
        const bool wasOpen = std::any_of(state.rooms.begin(), state.rooms.end(), [](double w) { return w > 0; });
        // Widths are indexed by place, so a new place count makes the old ones meaningless. With
        // widths {0, 80, 0} and a frame of four places, all four become 0, `making` and `standing`
        // are cleared and `RoomsChanged` goes up. If nothing was open, only the size changes.
        state.rooms.assign(count, 0.0);
        if (wasOpen) {
            state.making.reset();
            state.standing.clear();
            effects.push_back(Effect::send(Delegate{RoomsChanged{}}));
        }
    }
    // True only on the step from running to not running. A landing still held keeps its room open
    // past that step, until `Arrive` or `NotShown` closes it.
    const bool putInEnded = previous && previous->puttingInAny && !action.input.puttingInAny;
    if (putInEnded && !state.join.landing) effects.push_back(RoomMaking::settle(state));
    effects.push_back(Effect::send(roomToArrival(Arrival::Laid{action.input, action.frame})));
    return Effect::merge(std::move(effects));
}

auto RoomReducer::on(State& state, const Coming& action) const -> Effect
{
    state.coming = action.coming;
    state.offersBetween = action.offersBetween;
    return {};
}

auto RoomReducer::on(State& state, const Settle&) const -> Effect
{
    return RoomMaking::settle(state);
}

auto RoomReducer::on(State& state, const Settled&) const -> Effect
{
    // Keeps only places that are still open. With widths {0, 40, 0} and `standing` {1, 2, 5}, only
    // 1 stays: 2 is closed and 5 lies past the end.
    std::erase_if(state.standing, [&](int place) {
        return place < 0 || std::size_t(place) >= state.rooms.size() || !(state.rooms[std::size_t(place)] > 0);
    });
    return Effect::send(roomToJoin(Join::RoomSettling{false}));
}

auto RoomReducer::on(State& state, const Arrive&) const -> Effect
{
    if (!state.join.joined) return {};
    // Copied out first, so the span sent to the arrival child does not depend on what closing the
    // room or `Join::Arrived` does to the join state.
    const JoinedSpan span = *state.join.joined;
    Effect closed = RoomMaking::closeRoom(state);
    state.standing.clear();
    return Effect::merge(Effect::send(roomToJoin(Join::Arrived{})), std::move(closed),
                         Effect::send(roomToArrival(Arrival::OpensOut{span})));
}

// The put-in went in but its video never shows: let go of the landing and the span, or the room stays held
// and every later let-go is dropped.
auto RoomReducer::on(State& state, const NotShown&) const -> Effect
{
    if (!state.join.landing) return {};
    Effect closed = RoomMaking::closeRoom(state);
    state.standing.clear();
    return Effect::merge(Effect::send(roomToJoin(Join::Arrived{})), std::move(closed),
                         Effect::send(roomToJoin(Join::ArrivalOver{})));
}

auto RoomReducer::on(State&, const MediaAsked&) const -> Effect
{
    return Effect::send(roomToArrival(Arrival::MediaAsked{}));
}

auto RoomReducer::on(State&, const CancelPutIn&) const -> Effect
{
    return Effect::send(roomToJoin(Join::CancelPutIn{}));
}

auto RoomReducer::on(State&, const SceneFinished&) const -> Effect
{
    // Without the cancel, a settling wait still running could send `Settled` after the scene has
    // finished.
    return Effect::merge(Effect::cancel(CancelID::settling), Effect::send(roomToArrival(Arrival::SceneFinished{})));
}

auto RoomReducer::onArrival(State& state, const Arrival::Action& action) const -> Effect
{
    const auto* delegate = std::get_if<Arrival::Delegate>(&action);
    if (!delegate) return {};
    // Landing in a room needs a frame with some width and no put-in running. Otherwise the join
    // child gets the file directly, together with its moment, and no room is opened here.
    if (const auto* place = std::get_if<Arrival::MediaPlace>(delegate)) {
        // Put in as a file let go there is: in a room opened at the place, whose chip tells the work's progress.
        if (state.frame && state.frame->width > 0 && !(state.input && state.input->puttingInAny))
            return RoomMaking::land(state, place->place, Guest::file(place->url), std::nullopt);
        return Effect::send(roomToJoin(Join::PutInFile{place->url, place->place, place->moment}));
    }
    if (std::holds_alternative<Arrival::Changed>(*delegate)) return Effect::send(Delegate{ArrivalChanged{}});
    // Reached by any arrival delegate other than a media place or a change.
    return Effect::send(roomToJoin(Join::ArrivalOver{}));
}

auto RoomReducer::onJoin(State& state, const Join::Action& action) const -> Effect
{
    if (const auto* joined = match<Join::Delegate, Join::Joined>(action)) return Effect::send(Delegate{Joined{joined->span}});
    return RoomMaking::settle(state);
}

RoomViewModelInput RoomReducer::viewInput(const State& state)
{
    RoomViewModelInput input;
    input.frame = state.frame;
    input.rooms = state.rooms;
    input.making = state.making;
    input.standing = state.standing;
    input.spread = state.arrival.spread;
    input.coming = state.coming;
    input.puttingInHere = state.input ? state.input->puttingInHere : std::nullopt;
    input.offersBetween = state.offersBetween;
    input.guestPicture = state.arrival.guestPicture;
    return input;
}

void RoomReducer::remap(State& state) const
{
    state.view = mapper_.map(viewInput(state));
}

} // namespace EditorFeature
