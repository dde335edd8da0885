/*
 * Opens, moves and closes the gap between pieces on the tracks, and hands a guest let go there to
 * `JoinReducer`. `rooms` holds one width per place and `making` the open place; both change
 * together, and each change restarts the settling wait. `land` goes through `makeRoom` first, so a
 * let-go works whether or not the room was already open.
 */
#include "EditorFeature/UI/Carrying/RoomMaking.h"

#include "EditorFeature/UI/Log/EditorLogging.h"

#include <algorithm>
#include <string>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using Room = RoomReducer;

namespace {

bool roomMakingPuttingIn(const Room::State& state)
{
    return state.input && state.input->puttingInAny;
}

} // namespace

double RoomMaking::width(const TrackFrame& frame, std::optional<double> length)
{
    // Example: 4 s carried over 12 s laid, at zoom 1 and a width of 828, gives a spread of 800, a
    // share of 4/16 and so 200 points, scaled to 120; the cap is 248.4, so 120 stands.
    const double seconds = length ? std::max(*length, Constant::shortestLength) : Constant::assumedLength;
    const double zoom = frame.plain.zoom;
    const double laid = frame.plain.laid(frame.plain.duration());
    const double spread = std::max(frame.width - Constant::trackMargin, 1.0);
    double natural = Constant::scale * (zoom * (spread * (seconds / (std::max(laid, Constant::shortestLaid) + seconds))));
    natural = std::max(natural, Constant::smallest);
    // On narrow tracks the cap is lifted to the smallest room: at a width of 200 the share is 60,
    // so the result is 76.
    const double cap = std::max(Constant::largestShare * frame.width, Constant::smallest);
    return std::min(cap, natural);
}

auto RoomMaking::makeRoom(Room::State& state, int place, std::optional<double> length) -> Effect
{
    if (!state.frame) return {};
    const TrackFrame& frame = *state.frame;
    if (!(frame.width > 0)) return {};
    if (roomMakingPuttingIn(state)) return {};
    // Repeated moves over the same place end here; otherwise each one would restart the settling
    // wait and report a change.
    if (state.making == place) return {};
    const int count = int(frame.places.size());
    if (place < 0 || place >= count) return {};

    const double opened = width(frame, length);
    if (!state.making)
        dependency<EditorLogging>().drag("room made at place " + std::to_string(place) + " of " + std::to_string(count));
    // Sizing the list anew closes a room open elsewhere and fits it to the current number of
    // places.
    state.rooms.assign(std::size_t(count), 0.0);
    state.rooms[std::size_t(place)] = opened;
    state.making = place;
    state.standing.insert(place);
    return Effect::merge(settling(), Effect::send(Room::Delegate{Room::RoomsChanged{}}));
}

auto RoomMaking::settle(Room::State& state) -> Effect
{
    if (roomMakingPuttingIn(state)) return {};
    // A landing still needs its room, so it stays open until `landing` is cleared.
    if (state.join.landing) return {};
    const bool open = state.making || std::any_of(state.rooms.begin(), state.rooms.end(), [](double w) { return w > 0; });
    if (!open) return {};
    return closeRoom(state);
}

auto RoomMaking::closeRoom(Room::State& state) -> Effect
{
    // Logged before `making` is reset, since the text reads the place from it.
    if (state.making) dependency<EditorLogging>().drag("room closed at place " + std::to_string(*state.making));
    state.rooms.assign(state.rooms.size(), 0.0);
    state.making.reset();
    return Effect::merge(settling(), Effect::send(Room::Delegate{Room::RoomsChanged{}}));
}

auto RoomMaking::land(Room::State& state, int place, const Guest& guest, std::optional<double> length) -> Effect
{
    Effect made = makeRoom(state, place, length);
    const bool puttingIn = roomMakingPuttingIn(state);
    const auto index = std::size_t(place);
    // `makeRoom` may have declined, or found the room already open, so the state is checked rather
    // than its effect. The index checks guard against `rooms` and `places` differing in length, as
    // an already open room is not resized.
    if (state.making == place && !puttingIn && state.frame && index < state.frame->places.size() &&
        index < state.rooms.size()) {
        // Stays empty for a guest that is not a recording.
        std::optional<FoundationKit::Uuid> id;
        if (const auto* recording = std::get_if<Guest::Recording>(&guest.value)) id = recording->id;
        const Landing landing{place, state.rooms[index], state.frame->places[index].moment, id};
        const int count = int(state.frame->places.size());
        return Effect::merge(std::move(made), Effect::send(JoinReducer::Action(JoinReducer::Internal{
                                                  JoinReducer::PutIn{landing, guest, count}})));
    }
    dependency<EditorLogging>().drag(std::string("let go between pieces with no room made: ") +
                                     (puttingIn ? "another is being put in" : "the tracks have no room"));
    // Closes a room left open at another place; during a put-in `settle` does nothing.
    return Effect::merge(std::move(made), settle(state));
}

// The wait starts over at every change, so `settled` comes that long after the last one.
auto RoomMaking::settling() -> Effect
{
    auto wait = Effect::run([clock = dependency<StoreKit::EffectClock>()](Send<Room::Action> send) -> Task<> {
        // The sleep's answer is checked so that a wait cut short does not report `Settled`.
        if (co_await clock->sleep(Constant::settlingTime)) send(Room::Internal{Room::Settled{}});
    });
    return Effect::merge(
        Effect::send(JoinReducer::Action(JoinReducer::Internal{JoinReducer::RoomSettling{true}})),
        wait.cancellable(Room::CancelID::settling, true));
}

} // namespace EditorFeature
