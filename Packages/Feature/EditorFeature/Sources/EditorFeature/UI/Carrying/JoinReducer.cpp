/*
 * Runs one put-in at a time, from the let-go to the joined stretch being shown. `PutIn` and
 * `PutInFile` set `landing` and start the effect, whose `Answered` either reports the stretch,
 * holds it until the room has settled, or gives up with `NotPutIn`. `landing` doubles as the lock:
 * while it is set new put-ins are dropped, and once it is cleared a late answer is dropped.
 * `Arrived` and then `ArrivalOver` take the state back to idle.
 */
#include "EditorFeature/UI/Carrying/JoinReducer.h"

#include "EditorFeature/Domain/UseCase/PausePlayerUseCase.h"
#include "EditorFeature/Domain/UseCase/PutInRecordingUseCase.h"
#include "EditorFeature/UI/Log/DecimalText.h"
#include "EditorFeature/UI/Log/EditorLogging.h"

#include <string>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

namespace {

// Enough of the id to tell recordings apart in the log; not meant for lookups.
std::string joinReducerShortId(const FoundationKit::Uuid& id)
{
    return id.toString().substr(0, 8);
}

} // namespace

JoinReducer::State JoinReducer::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

// The outer visit picks `Internal` or `Delegate`, the inner one the action itself. Delegates come
// through here too, so each needs an `on` overload, even an empty one.
StoreKit::Effect<JoinReducer::Action> JoinReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

auto JoinReducer::on(State& state, const PutIn& action) const -> Effect
{
    if (state.landing) return {};
    const auto& log = dependency<EditorLogging>();
    log.drag("let go on the tracks at place " + std::to_string(action.landing.place) + " of " +
             std::to_string(action.count));
    if (const auto* recording = std::get_if<Guest::Recording>(&action.guest.value)) {
        log.drag("putting " + joinReducerShortId(recording->id) + " into " + joinReducerShortId(state.id) + " at " +
                 decimalText(action.landing.moment) + " s");
    }
    // Set before the effect starts, so a second let-go finds the lock closed.
    state.landing = action.landing;
    return puttingIn(action.guest, action.landing.moment, state.id);
}

auto JoinReducer::on(State& state, const PutInFile& action) const -> Effect
{
    if (state.landing) return {};
    // A file from the menu has no room width and no recording id, so its joined span is later
    // reported with width 0.
    state.landing = Landing{action.place, 0, action.moment, std::nullopt};
    return puttingIn(Guest::file(action.url), action.moment, state.id);
}

auto JoinReducer::on(State& state, const Answered& action) const -> Effect
{
    // Let go already (its video could not be shown): a span now would be taken for a later video's.
    if (!state.landing) return {};
    if (const auto* joined = std::get_if<PutInOutcome::Joined>(&action.outcome.value)) {
        // With the room at rest the stretch is reported at once. While it settles, a stretch from
        // 12 to 20 s waits in `pendingJoin` and goes out on `RoomSettling` with false.
        if (!state.isRoomSettling) return reporting(state, joined->from, joined->to);
        state.pendingJoin = PendingJoin{joined->from, joined->to};
        return {};
    }
    // Refused and failed alike; the use case has told why.
    state.landing.reset();
    return Effect::send(Delegate{NotPutIn{}});
}

auto JoinReducer::on(State& state, const RoomSettling& action) const -> Effect
{
    state.isRoomSettling = action.settling;
    if (action.settling || !state.pendingJoin) return {};
    // Copied out before the reset, as `reporting` still needs both ends.
    const PendingJoin held = *state.pendingJoin;
    state.pendingJoin.reset();
    return reporting(state, held.from, held.to);
}

// Frees the lock for the next put-in. `joined` stays, since the stretch is still opening out until
// `ArrivalOver`.
auto JoinReducer::on(State& state, const Arrived&) const -> Effect
{
    state.landing.reset();
    state.pendingJoin.reset();
    return {};
}

auto JoinReducer::on(State& state, const ArrivalOver&) const -> Effect
{
    state.joined.reset();
    return {};
}

// The landing stays until the stretch arrives, so no second put-in starts meanwhile.
auto JoinReducer::reporting(State& state, double from, double to) -> Effect
{
    // The width is read from `landing`, so that must not be cleared before this runs.
    const JoinedSpan span{from, to, state.landing ? state.landing->width : 0};
    state.joined = span;
    return Effect::send(Delegate{Joined{span}});
}

// Escape cancels it (CancelPutIn): the work is stopped with its task, and nothing of it is kept.
auto JoinReducer::puttingIn(Guest guest, double moment, FoundationKit::Uuid host) -> Effect
{
    return Effect::run([pause = dependency<PausePlayerUseCase>(), putIn = dependency<PutInRecordingUseCase>(),
                        guest = std::move(guest), moment, host](Send<Action> send) -> Task<> {
                        // Awaited first, so the put-in does not begin until the pause call has
                        // finished.
                        co_await pause.execute();
                        const PutInOutcome outcome = co_await putIn.execute(guest, host, moment);
                        send(Internal{Answered{outcome}});
                    })
        .cancellable(CancelID::puttingIn, true);
}

auto JoinReducer::on(State& state, const CancelPutIn&) const -> Effect
{
    if (!state.landing) return {};
    dependency<EditorLogging>().drag("the put-in was cancelled: the recording stays as it was");
    // Cleared along with the cancel, so an answer already on its way finds no landing and is
    // dropped.
    state.landing.reset();
    state.pendingJoin.reset();
    return Effect::merge(Effect::cancel(CancelID::puttingIn), Effect::send(Delegate{NotPutIn{}}));
}

} // namespace EditorFeature
