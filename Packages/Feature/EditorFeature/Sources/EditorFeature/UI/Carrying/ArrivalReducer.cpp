/*
 * Runs three separate flows over one state: the opening of a joined stretch, the picture of the
 * guest being put in, and a file chosen from the dialog. Slow work runs in effects that answer
 * with internal actions, so state changes only inside the `on` overloads. `Laid` supplies the
 * input and frame that the other flows read. Results for the room leave as delegates.
 */
#include "EditorFeature/UI/Carrying/ArrivalReducer.h"

#include "EditorFeature/Domain/UseCase/ChooseFileUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"
#include "EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h"
#include "EditorFeature/UI/Log/DecimalText.h"
#include "EditorFeature/UI/Log/EditorLogging.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<ArrivalReducer::Action> ArrivalReducer::reduce(State& state, const Action& action) const
{
    // The outer visit opens the group, internal or delegate, and the inner one the action itself;
    // an action type without an `on` overload does not compile.
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

// Relays come often: a picture is asked for once per guest, not once per relay.
auto ArrivalReducer::on(State& state, const Laid& action) const -> Effect
{
    state.input = action.input;
    state.frame = action.frame;
    const auto& work = action.input.puttingInHere;
    if (!work || !work->guest || work->guest == state.pictured) return {};
    const FoundationKit::Uuid guest = *work->guest;
    // Marked before the answer comes, so relays during the fetch stop at the check above. Three
    // relays with the same guest give one fetch.
    state.pictured = guest;
    return Effect::run([getPicture = dependency<GetRecordingPictureUseCase>(), guest](Send<Action> send) -> Task<> {
        std::optional<Picture> picture = co_await getPicture.execute(guest);
        send(Internal{GuestPictured{guest, std::move(picture)}});
    });
}

auto ArrivalReducer::on(State& state, const GuestPictured& action) const -> Effect
{
    // If guest B was laid while A's picture was loading, `pictured` is B and A's answer is
    // ignored.
    if (state.pictured == action.id) state.guestPicture = action.picture;
    return {};
}

// Both waits count from here and replace those of an earlier stretch.
auto ArrivalReducer::on(State& state, const OpensOut& action) const -> Effect
{
    state.arrival = TimeScale::Arrival{action.span.from, action.span.to, action.span.width};
    state.spread = 0;
    dependency<EditorLogging>().drag("the new stretch opens out from " + decimalText(action.span.width) + " points");
    auto waits = Effect::merge(Effect::run([clock = dependency<StoreKit::EffectClock>()](Send<Action> send) -> Task<> {
                                   if (co_await clock->sleep(Constant::spreadAfter)) send(Internal{SpreadOut{}});
                               }),
                               Effect::run([clock = dependency<StoreKit::EffectClock>()](Send<Action> send) -> Task<> {
                                   if (co_await clock->sleep(Constant::overAfter)) send(Internal{ArrivalOver{}});
                               }));
    // The waits are merged before they get their identity, so cancelling it stops both together.
    return Effect::merge(Effect::send(Delegate{Changed{}}), waits.cancellable(CancelID::arrival, true));
}

auto ArrivalReducer::on(State& state, const MediaChosen& action) const -> Effect
{
    // Cleared before any early return, so a cancelled dialog does not block the next request.
    state.isAsking = false;
    if (!action.url || !state.frame) return {};
    if (state.input && state.input->puttingInAny) return {};
    const TrackFrame& frame = *state.frame;
    if (!(frame.width > 0)) return {};
    const double x = frame.plain.x(action.time);
    // Nearness is measured in points on the plain scale. With places at 0, 10 and 25 seconds,
    // evenly scaled, a playhead at 12 gives place 1 and sends moment 10.
    const auto place = TrackRoom::nearest(x, frame.places, frame.plain);
    if (!place) return {};
    return Effect::send(Delegate{MediaPlace{*action.url, int(*place), frame.places[*place].moment}});
}

auto ArrivalReducer::on(State& state, const SpreadOut&) const -> Effect
{
    state.spread = 1;
    return Effect::send(Delegate{Changed{}});
}

auto ArrivalReducer::on(State& state, const ArrivalOver&) const -> Effect
{
    state.arrival.reset();
    return Effect::merge(Effect::send(Delegate{Changed{}}), Effect::send(Delegate{Over{}}));
}

// The dialog is answered before the playhead is read, so the place follows where the person left it.
auto ArrivalReducer::on(State& state, const MediaAsked&) const -> Effect
{
    if (state.isAsking) return {};
    // Stays set until `MediaChosen` arrives, which keeps a second request from opening another
    // dialog.
    state.isAsking = true;
    return Effect::run([chooseFile = dependency<ChooseFileUseCase>(),
                        getPlayhead = dependency<GetPlayheadUseCase>()](Send<Action> send) -> Task<> {
        std::optional<std::filesystem::path> url = co_await chooseFile.execute(PickedFileKind::videoOrPicture);
        const PlayheadMoment playhead = co_await getPlayhead.execute();
        send(Internal{MediaChosen{std::move(url), playhead.time}});
    });
}

auto ArrivalReducer::on(State&, const SceneFinished&) const -> Effect
{
    return Effect::cancel(CancelID::arrival);
}

} // namespace EditorFeature
