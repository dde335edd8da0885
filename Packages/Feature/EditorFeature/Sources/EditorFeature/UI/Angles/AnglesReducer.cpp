/*
 * Runs the angle lanes' taps and number keys and keeps the view models they are shown with. Taps
 * that change the recording start an effect that applies the change and sends the outcome back as
 * an internal action, which may sound a refusal or tell the parent what was shown. New parts,
 * stills and progress are stored, the view models rebuilt, and the fresh tracks then handed to the
 * piece drag child, in that order.
 */
#include "EditorFeature/UI/Angles/AnglesReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"
#include "EditorFeature/Domain/UseCase/LineUpAngleUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

namespace {

StoreKit::Effect<AnglesReducer::Action> anglesRefusing()
{
    // The use case is looked up when the effect is made, not when it runs.
    return StoreKit::Effect<AnglesReducer::Action>::run(
        [refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
}

// Compares the whole outcome, so a change that was done and a refusal for another reason both give
// false.
bool anglesNothingThere(const ChangeOutcome& outcome)
{
    return outcome == ChangeOutcome::refused(ChangeRefusal::nothingThere);
}

} // namespace

AnglesReducer::State AnglesReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    // The child gets the same id as its parent.
    state.drag = AnglePieceDragReducer::State::make(id);
    return state;
}

StoreKit::Effect<AnglesReducer::Action> AnglesReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(drag_, &State::drag),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto AnglesReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    // The child's pick is passed on as this reducer's own delegate; its other actions need nothing
    // here.
    if (const auto* picked = StoreKit::match<AnglePieceDragReducer::Action, AnglePieceDragReducer::Delegate,
                                             AnglePieceDragReducer::Picked>(action))
        return Effect::send(Delegate{Picked{picked->pick}});
    return {};
}

// A lit angle eye goes back to the recording; the lit recording eye has nothing to do.
auto AnglesReducer::on(State& state, const EyeTapped& action) const -> Effect
{
    if (action.isLit) return action.file ? show(std::nullopt, state) : Effect{};
    // An eye that is not lit shows its file, or the recording when it has none.
    return show(action.file, state);
}

auto AnglesReducer::on(State& state, const ToggleHiddenTapped& action) const -> Effect
{
    return changing({RecordingChange::ToggleAngleHidden{action.file}}, state);
}

// Hidden angles keep their numbers: showing one shows it again.
auto AnglesReducer::on(State& state, const NumberPressed& action) const -> Effect
{
    const auto& files = state.part.files;
    // Without angles even 1 does nothing, as the recording is all there is to show.
    if (files.empty()) return {};
    if (action.number == 1) return show(std::nullopt, state);
    // With three files, 2 to 4 pass and 4 picks index 2. The lower bound must be tested before the
    // cast below, where a negative index would wrap to a huge one.
    if (action.number < 2 || action.number > static_cast<int>(files.size()) + 1) return {};
    return show(files[std::size_t(action.number - 2)], state);
}

auto AnglesReducer::on(State& state, const SettingsTapped& action) const -> Effect
{
    // A second tap on the same angle closes its options; a tap on another moves them there without
    // closing first.
    if (state.optionsShown == action.file) state.optionsShown.reset();
    else state.optionsShown = action.file;
    relaid(state);
    return {};
}

// Its progress comes back through `Working`, the lined-up angle through `Laid`; the sheet stays open.
auto AnglesReducer::on(State& state, const LineUpTapped& action) const -> Effect
{
    return Effect::run([lineUp = dependency<LineUpAngleUseCase>(), file = action.file, recording = state.id]() -> Task<> {
        co_await lineUp.execute(file, recording);
    });
}

auto AnglesReducer::on(State& state, const TakeAwayTapped& action) const -> Effect
{
    // The options close before the change is tried, so they stay closed also when it is refused.
    state.optionsShown.reset();
    relaid(state);
    return changing({RecordingChange::RemoveAngle{action.file}}, state);
}

auto AnglesReducer::on(State& state, const OptionsDismissed&) const -> Effect
{
    state.optionsShown.reset();
    relaid(state);
    return {};
}

auto AnglesReducer::on(State& state, const StartOverTapped&) const -> Effect
{
    state.optionsShown.reset();
    relaid(state);
    return changing({RecordingChange::ClearAnglePieces{}}, state);
}

auto AnglesReducer::on(State& state, const Laid& action) const -> Effect
{
    state.part = action.part;
    state.frame = action.frame;
    // Rebuilding must come before forwarding, which sends the tracks held in the state; the other
    // way round the child would get the old ones.
    relaid(state);
    return forwarding(state);
}

auto AnglesReducer::on(State& state, const Pictured& action) const -> Effect
{
    // Stills that arrive before the first frame are kept here and drawn once `Laid` brings one.
    state.strips = action.strips;
    relaid(state);
    return forwarding(state);
}

auto AnglesReducer::on(State& state, const Working& action) const -> Effect
{
    state.anglingHere = action.anglingHere;
    // The work in progress feeds both the options and the note over the tracks.
    relaid(state);
    return forwarding(state);
}

// Only a refusal for nothing there sounds.
auto AnglesReducer::on(State&, const Answered& action) const -> Effect
{
    return anglesNothingThere(action.outcome) ? anglesRefusing() : Effect{};
}

auto AnglesReducer::on(State&, const Shown& action) const -> Effect
{
    if (const auto* done = std::get_if<ChangeOutcome::Done>(&action.outcome.value)) {
        std::optional<FoundationKit::Uuid> piece;
        if (done->placed)
            if (const auto* angle = std::get_if<Placed::AnglePiece>(&done->placed->value)) piece = angle->id;
        // Sent for every change that was done, with no piece when nothing was placed or what was
        // placed is not an angle piece.
        return Effect::send(Delegate{AngleShown{piece}});
    }
    return anglesNothingThere(action.outcome) ? anglesRefusing() : Effect{};
}

// The player's position at this instant, not the last one it reported: while playing they differ.
auto AnglesReducer::show(std::optional<std::string> file, const State& state) -> Effect
{
    // The file and the recording's id are held by the effect itself, since it goes on after this
    // call has returned.
    return Effect::run([playhead = dependency<GetPlayheadUseCase>(), apply = dependency<ChangeRecordingUseCase>(),
                        file = std::move(file), recording = state.id](Send<Action> send) -> Task<> {
        const auto moment = co_await playhead.execute();
        const RecordingChange change{RecordingChange::ShowAngle{file, moment.now}};
        const EditStep step = EditStep::single();
        const auto outcome = co_await apply.execute(change, recording, step);
        send(Internal{Shown{outcome}});
    });
}

auto AnglesReducer::changing(RecordingChange change, const State& state) -> Effect
{
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change),
                        recording = state.id](Send<Action> send) -> Task<> {
        const EditStep step = EditStep::single();
        const auto outcome = co_await apply.execute(change, recording, step);
        // `Answered` rather than `Shown`, so a change that was done ends here without telling the
        // parent.
        send(Internal{Answered{outcome}});
    });
}

// The child is laid only through its own action, with the tracks just rebuilt.
auto AnglesReducer::forwarding(const State& state) -> Effect
{
    // Without a frame no tracks have been built, so there is nothing to lay the child with.
    if (!state.frame) return {};
    return Effect::send(AnglePieceDragReducer::Action{
        AnglePieceDragReducer::Internal{AnglePieceDragReducer::Laid{state.part.fps, *state.frame, state.tracks.tracks}}});
}

// Must follow every change to the part, frame, strips, open options or work in progress, or the
// view models go stale.
void AnglesReducer::relaid(State& state) const
{
    state.names = nameMapper_.map({state.part, state.optionsShown});
    state.options = optionsMapper_.map({state.part, state.optionsShown, state.anglingHere});
    // Names and options need no scale and are ready before the first frame; the tracks stay as
    // they were until there is one.
    if (!state.frame) return;
    state.tracks = trackMapper_.map({state.part, *state.frame, state.strips, state.anglingHere});
}

} // namespace EditorFeature
