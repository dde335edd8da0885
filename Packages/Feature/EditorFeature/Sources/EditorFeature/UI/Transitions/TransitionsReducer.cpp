/*
 * Runs the transitions of one recording by joining two child reducers, the carry and the block,
 * with steps of its own. An action passes both children first; reduceOwn then sends their picks on
 * as delegates, turns their other requests into changes or messages, and remaps the view. Changes
 * to the recording run as effects through ChangeRecordingUseCase and come back as Answered, which
 * reports, seeks, explains or signals a refusal. The view is derived state, so a step that alters
 * one of its sources has to call remap.
 */
#include "EditorFeature/UI/Transitions/TransitionsReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::match;
using StoreKit::Send;
using Carry = TransitionCarryReducer;
using Block = TransitionBlockReducer;

namespace {

// Names the variant's alternative outright, so no conversion has to choose among the action types.
TransitionsReducer::Action toCarry(Carry::Action action)
{
    return TransitionsReducer::Action(std::in_place_type<Carry::Action>, std::move(action));
}

TransitionsReducer::Action toBlock(Block::Action action)
{
    return TransitionsReducer::Action(std::in_place_type<Block::Action>, std::move(action));
}

// Picks from the block, from the carry and from a removal all leave by this one road, as a
// Delegate for the parent.
TransitionsReducer::Action transitionsPicked(TimelinePick pick)
{
    return TransitionsReducer::Delegate{TransitionsReducer::Picked{std::move(pick)}};
}

} // namespace

// The id goes to the block as well as to this state, where put and changing read it to name the
// recording they edit.
TransitionsReducer::State TransitionsReducer::State::make(FoundationKit::Uuid id,
                                                         std::optional<ScriptedCarry> scriptedCarry)
{
    State state;
    state.id = id;
    state.carry = Carry::State::make(std::move(scriptedCarry));
    state.block = Block::State::make(id);
    return state;
}

// The carry first, then the block, then this reducer's own step, which sees the children's delegates.
StoreKit::Effect<TransitionsReducer::Action> TransitionsReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(carry_, &State::carry),
                             StoreKit::child(block_, &State::block),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

// Handles what is left after the children have run, so for a child's action the remap here already
// reads that child's new state.
auto TransitionsReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action)) return reduce(state, *view);
    if (const auto* internal = std::get_if<Internal>(&action)) return reduce(state, *internal);
    if (const auto* carry = std::get_if<Carry::Action>(&action)) {
        if (const auto* delegate = std::get_if<Carry::Delegate>(carry)) return carried(state, *delegate);
        // Laid is the echo of this reducer's own Laid, which has mapped the same part and frame
        // before sending it on.
        if (match<Carry::Internal, Carry::Laid>(*carry)) return {};
        remap(state);
        return {};
    }
    if (const auto* block = std::get_if<Block::Action>(&action)) {
        // A pick is just passed upward and leaves the view as it is.
        if (const auto* picked = match<Block::Delegate, Block::Picked>(*block))
            return Effect::send(transitionsPicked(picked->pick));
        if (match<Block::Internal, Block::Laid>(*block)) return {};
        remap(state);
        return {};
    }
    return {};
}

auto TransitionsReducer::reduce(State& state, const View& action) const -> Effect
{
    if (const auto* letGo = std::get_if<BlockLetGo>(&action)) {
        // A click on a block opens its options; the end of a carry lets it go.
        if (!state.carry.carried) return Effect::send(toBlock(Block::View{Block::OptionsOpened{letGo->cut}}));
        return Effect::send(toCarry(Carry::View{Carry::LetGo{}}));
    }
    if (const auto* chosen = std::get_if<MenuChosen>(&action)) {
        // The menu closes and the view is remapped before put, which takes the state as const and
        // merely starts the change.
        state.showsMenu = false;
        remap(state);
        return put(state, chosen->kind);
    }
    if (std::holds_alternative<OnAppear>(action)) return Effect::send(toCarry(Carry::View{Carry::OnAppear{}}));
    if (std::holds_alternative<MenuTapped>(action)) {
        state.showsMenu = !state.showsMenu;
        remap(state);
        return {};
    }
    if (std::holds_alternative<MenuDismissed>(action)) {
        state.showsMenu = false;
        remap(state);
        return {};
    }
    // Any View action not matched above ends here and places a dissolve, so a new one needs its
    // own branch before this line.
    return put(state, TransitionKind::dissolve);
}

auto TransitionsReducer::reduce(State& state, const Internal& action) const -> Effect
{
    if (const auto* laid = std::get_if<Laid>(&action)) {
        // The part and frame are stored and mapped here first, then handed to the carry and, after
        // it, to the block, so all three work from the same layout.
        state.part = laid->part;
        state.frame = laid->frame;
        remap(state);
        return Effect::concatenate(Effect::send(toCarry(Carry::Internal{Carry::Laid{laid->part, laid->frame}})),
                                   Effect::send(toBlock(Block::Internal{Block::Laid{laid->part, laid->frame}})));
    }
    if (const auto* answered = std::get_if<Answered>(&action)) {
        // A refusal ends here by its reason: nothingThere runs the refusal signal, noCut shows the
        // explanation, and told needs no further answer.
        if (const auto* refused = std::get_if<ChangeOutcome::Refused>(&answered->outcome.value)) {
            switch (refused->refusal) {
            case ChangeRefusal::nothingThere:
                return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
            case ChangeRefusal::noCut: return explain(state);
            case ChangeRefusal::told: return {};
            }
            return {};
        }
        // Refused has returned by now, so Done is expected; std::get would throw on any other
        // alternative.
        const auto& done = std::get<ChangeOutcome::Done>(answered->outcome.value);
        Effect placed;
        Effect seek;
        // Either report may be missing. An effect left at its default does nothing, so the merge
        // can take both as they are.
        if (done.placed) placed = Effect::send(Delegate{PlacedReport{*done.placed}});
        if (done.lookAt)
            seek = Effect::run([seek = dependency<SeekUseCase>(), time = *done.lookAt]() -> Task<> {
                co_await seek.execute(time);
            });
        return Effect::merge(std::move(placed), std::move(seek));
    }
    if (std::holds_alternative<ExplainOver>(action)) {
        state.isExplaining = false;
        remap(state);
        return {};
    }
    // The explanation stays as it is; only its timer and the script's steps stop.
    return Effect::merge(Effect::cancel(CancelID::explain),
                         Effect::send(toCarry(Carry::Internal{Carry::SceneFinished{}})));
}

// reduceOwn returns straight from here for a carry's delegate, without its own remap, so the view
// is mapped first for all the branches.
auto TransitionsReducer::carried(State& state, const Carry::Delegate& delegate) const -> Effect
{
    remap(state);
    if (const auto* picked = std::get_if<Carry::Picked>(&delegate)) return Effect::send(transitionsPicked(picked->pick));
    if (const auto* onto = std::get_if<Carry::LetGoOnACut>(&delegate))
        return changing(state, {RecordingChange::MoveTransition{onto->look, onto->from, onto->onto}});
    if (const auto* off = std::get_if<Carry::DraggedOffCut>(&delegate)) {
        // The selection goes first, so nothing stays picked on a transition that is gone.
        return Effect::concatenate(Effect::send(transitionsPicked({std::nullopt, PickWay::pressed})),
                                   changing(state, {RecordingChange::RemoveTransition{off->cut}}));
    }
    // The options belong to a transition standing on its cut, so they close when the carry takes
    // it off.
    if (std::holds_alternative<Carry::CarriedOffACut>(delegate))
        return Effect::send(toBlock(Block::View{Block::OptionsDismissed{}}));
    // A delegate not matched above is answered with the explanation.
    return explain(state);
}

// Derives the whole view anew from the part, the frame, both children and the two flags. An equal
// view is not assigned, so calling this once too often changes nothing.
void TransitionsReducer::remap(State& state) const
{
    // Of a held length just the cut is passed on, not the duration it began with.
    TransitionsInput input{state.part,
                           state.frame,
                           state.carry.carried,
                           state.block.optionsShown,
                           state.block.held ? std::optional(state.block.held->cut) : std::nullopt,
                           state.showsMenu,
                           state.isExplaining};
    TransitionsViewModel view = mapper_.map(input);
    if (view != state.view) state.view = std::move(view);
}

// The engine chooses the cut when none is picked: the one nearest the playhead.
auto TransitionsReducer::put(const State& state, TransitionKind kind) -> Effect
{
    // A picked cut and a picked transition both name a cut. With any other selection, or before a
    // frame has been laid, `on` stays empty.
    std::optional<FoundationKit::Uuid> on;
    if (state.frame && state.frame->selection) {
        if (const auto* cut = std::get_if<EditorSelection::Cut>(&state.frame->selection->value)) on = cut->cut;
        if (const auto* transition = std::get_if<EditorSelection::Transition>(&state.frame->selection->value))
            on = transition->on;
    }
    // Everything the task needs is captured by value, because it runs on after this call has
    // returned and must not reach into the state.
    return Effect::run([playhead = dependency<GetPlayheadUseCase>(), apply = dependency<ChangeRecordingUseCase>(),
                        recording = state.id, kind, on](Send<Action> send) -> Task<> {
        // The playhead is read when the effect runs and before the change is made, since its time
        // is part of the change.
        const PlayheadMoment moment = co_await playhead.execute();
        const RecordingChange change{RecordingChange::PutTransition{kind, on, moment.time}};
        const EditStep step = EditStep::single();
        const ChangeOutcome outcome = co_await apply.execute(change, recording, step);
        send(Internal{Answered{outcome}});
    });
}

// Applies a change that already names its cut, so unlike put it needs no playhead. The outcome
// takes the same way back through Answered, as a single edit step.
auto TransitionsReducer::changing(const State& state, RecordingChange change) -> Effect
{
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change),
                        recording = state.id](Send<Action> send) -> Task<> {
        const EditStep step = EditStep::single();
        const ChangeOutcome outcome = co_await apply.execute(change, recording, step);
        send(Internal{Answered{outcome}});
    });
}

// A new explanation starts the three seconds again.
auto TransitionsReducer::explain(State& state) const -> Effect
{
    // Set and mapped at once, so the explanation shows before the timer effect starts.
    state.isExplaining = true;
    remap(state);
    return Effect::run([clock = dependency<StoreKit::EffectClock>()](Send<Action> send) -> Task<> {
               const bool woke = co_await clock->sleep(explainFor);
               // Sent just when the sleep reports true, so a timer that was cut short does not end
               // the explanation.
               if (woke) send(Internal{ExplainOver{}});
           })
        .cancellable(CancelID::explain, true);
}

} // namespace EditorFeature
