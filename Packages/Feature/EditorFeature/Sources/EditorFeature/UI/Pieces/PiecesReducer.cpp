#include "EditorFeature/UI/Pieces/PiecesReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"

#include <algorithm>
#include <cmath>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;

PiecesReducer::State PiecesReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

StoreKit::Effect<PiecesReducer::Action> PiecesReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(ends_, &State::ends),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto PiecesReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {};
}

// A range shorter than 0.05 s is no range.
auto PiecesReducer::on(State& state, const RangeDragged& action) const -> Effect
{
    if (!state.frame) return {};
    const double a = state.frame->drawn.time(action.startX);
    const double b = state.frame->drawn.time(action.endX);
    if (std::abs(b - a) >= 0.05) state.selectedRange = RodeDid::ClosedRange{std::min(a, b), std::max(a, b)};
    else state.selectedRange.reset();
    remap(state);
    return {};
}

auto PiecesReducer::on(State& state, const RangeCleared&) const -> Effect
{
    state.selectedRange.reset();
    remap(state);
    return {};
}

auto PiecesReducer::on(State& state, const CutSelectedRangeTapped&) const -> Effect
{
    if (!state.selectedRange) return {};
    const RecordingChange change{RecordingChange::CutRange{state.selectedRange->lower, state.selectedRange->upper}};
    state.selectedRange.reset();
    remap(state);
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change, id = state.id]() -> Task<> {
        co_await apply.execute(change, id, EditStep::single());
    });
}

auto PiecesReducer::on(State& state, const Laid& action) const -> Effect
{
    state.part = action.part;
    state.frame = action.frame;
    remap(state);
    return {};
}

auto PiecesReducer::on(State& state, const Pictured& action) const -> Effect
{
    state.stills = action.stills;
    state.clicks = action.clicks;
    return {};
}

void PiecesReducer::remap(State& state)
{
    state.track.showsTrimReset = state.part.isTrimmed;
    state.track.selectedRange.reset();
    if (state.selectedRange && state.frame) {
        const double a = state.frame->drawn.x(state.selectedRange->lower);
        const double b = state.frame->drawn.x(state.selectedRange->upper);
        state.track.selectedRange = SelectedRangeViewModel{std::min(a, b), std::max(4.0, std::abs(b - a))};
    }
}

} // namespace EditorFeature
