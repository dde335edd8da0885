#include "EditorFeature/UI/Transitions/TransitionBlockReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/PreviewRangeUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using Block = TransitionBlockReducer;

namespace {

const JoinPart* blockJoin(const TransitionsPart& part, const FoundationKit::Uuid& cut)
{
    const auto found = std::find_if(part.joins.begin(), part.joins.end(), [&](const JoinPart& j) { return j.cut == cut; });
    return found == part.joins.end() ? nullptr : &*found;
}

Block::Action blockPicked(std::optional<EditorSelection> selection)
{
    return Block::Delegate{Block::Picked{{std::move(selection), PickWay::pressed}}};
}

} // namespace

Block::State Block::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

StoreKit::Effect<Block::Action> Block::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action)) return reduce(state, *view);
    if (const auto* internal = std::get_if<Internal>(&action)) return reduce(state, *internal);
    return {};
}

auto Block::reduce(State& state, const View& action) const -> Effect
{
    using C = RecordingChange;
    return std::visit(
        [&](const auto& a) -> Effect {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, LengthDragged>) {
                return lengthDragged(state, a.cut, a.dx);
            } else if constexpr (std::is_same_v<A, LengthLetGo>) {
                state.held.reset();
                return finished(state);
            } else if constexpr (std::is_same_v<A, OptionsOpened>) {
                state.optionsShown = a.cut;
                return {};
            } else if constexpr (std::is_same_v<A, OptionsDismissed>) {
                state.optionsShown.reset();
                return {};
            } else if constexpr (std::is_same_v<A, OptionsKindChosen>) {
                return changing({C::TransitionKind{a.kind, a.cut}}, state);
            } else if constexpr (std::is_same_v<A, OptionsCurveChosen>) {
                return changing({C::TransitionCurve{a.curve, a.cut}}, state);
            } else if constexpr (std::is_same_v<A, OptionsDirectionChosen>) {
                return changing({C::TransitionDirection{a.direction, a.cut}}, state);
            } else if constexpr (std::is_same_v<A, OptionsCrossfadeAudioToggled>) {
                return changing({C::TransitionCrossfadesAudio{a.crossfades, a.cut}}, state);
            } else if constexpr (std::is_same_v<A, OptionsLengthChanged>) {
                return changing({C::TransitionLength{a.seconds, a.cut}}, state);
            } else if constexpr (std::is_same_v<A, PreviewTapped>) {
                return preview(state, a.cut);
            } else if constexpr (std::is_same_v<A, ApplyToAllTapped>) {
                return changing({C::ApplyTransitionToAll{a.cut}}, state);
            } else {
                static_assert(std::is_same_v<A, TakeOffTapped>);
                // The pick is cleared first, so nothing stays selected on a transition that is gone.
                state.optionsShown.reset();
                return Effect::concatenate(Effect::send(blockPicked(std::nullopt)),
                                           changing({C::RemoveTransition{a.cut}}, state));
            }
        },
        action);
}

auto Block::reduce(State& state, const Internal& action) const -> Effect
{
    if (const auto* laid = std::get_if<Laid>(&action)) {
        // A drag or an open popover goes on: later events convert with the new frame.
        state.part = laid->part;
        state.frame = laid->frame;
        return {};
    }
    const ChangeOutcome& outcome = std::get<Answered>(action).outcome;
    if (const auto* refused = std::get_if<ChangeOutcome::Refused>(&outcome.value)) {
        if (refused->refusal != ChangeRefusal::nothingThere) return {};
        return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
    }
    const auto& done = std::get<ChangeOutcome::Done>(outcome.value);
    if (!done.lookAt) return {};
    return Effect::run([seek = dependency<SeekUseCase>(), time = *done.lookAt]() -> Task<> { co_await seek.execute(time); });
}

// Every event is measured from the length held when the drag began, so errors do not add up.
auto Block::lengthDragged(State& state, const FoundationKit::Uuid& cut, double dx) -> Effect
{
    if (!state.frame) return {};
    Effect picked;
    if (!state.held) {
        const JoinPart* join = blockJoin(state.part, cut);
        if (!join || !join->look) return {};
        state.held = HeldLength{cut, join->look->duration};
        state.gesture = dependency<StoreKit::UuidGenerator>()();
        picked = Effect::send(blockPicked(EditorSelection::transition(cut)));
    }
    if (!(std::abs(dx) > dragSlack)) return picked;
    const HeldLength held = *state.held;
    const double length = held.duration + dx / state.frame->drawn.pointsPerSecond();
    return Effect::concatenate(std::move(picked), changing({RecordingChange::TransitionLength{length, held.cut}}, state));
}

// The drag's last change once more under its gesture, so the undo step ends where the hand let go.
auto Block::finished(State& state) -> Effect
{
    Effect last;
    if (state.lastSent) last = changing(*state.lastSent, state);
    state.gesture.reset();
    state.lastSent.reset();
    return last;
}

auto Block::preview(const State& state, const FoundationKit::Uuid& cut) -> Effect
{
    if (!state.frame) return {};
    const JoinPart* join = blockJoin(state.part, cut);
    if (!join || !join->look) return {};
    const ReelMap& reel = state.frame->reel;
    const double at = reel.output(join->from);
    const double length = join->length.value_or(join->look->duration);
    const double reelEnd = reel.pieces.empty() ? 0 : reel.pieces.back().at + reel.pieces.back().to - reel.pieces.back().from;
    const double start = std::max(0.0, at - previewMargin);
    const double end = std::min(reelEnd, at + length + previewMargin);
    return Effect::run([previewRange = dependency<PreviewRangeUseCase>(), start, end]() -> Task<> {
               co_await previewRange.execute(start, end);
           })
        .cancellable(CancelID::preview, true);
}

// The only place a change goes out; while a drag is under way every change joins its gesture.
auto Block::changing(RecordingChange change, State& state) -> Effect
{
    if (state.gesture) state.lastSent = change;
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change), recording = state.id,
                        step = EditStep{state.gesture}](Send<Action> send) -> Task<> {
        const ChangeOutcome outcome = co_await apply.execute(change, recording, step);
        send(Internal{Answered{outcome}});
    });
}

} // namespace EditorFeature
