#include "EditorFeature/UI/TracksLayout/TracksZoomReducer.h"

#include "EditorFeature/Domain/Model/TrackPlaces.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"

#include <algorithm>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<TracksZoomReducer::Action> TracksZoomReducer::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {}; // delegate actions are the parent's
}

double TracksZoomReducer::upper(const TrackFrame& frame)
{
    return std::min(most, std::max(1.0, frame.duration * 0.5));
}

// The time under the anchor, read on the frame as laid, stays under it on the new magnification.
void TracksZoomReducer::reanchor(State& state, const TrackFrame& frame, double magnification, double anchor)
{
    const double z = std::min(upper(frame), std::max(1.0, magnification));
    const double t = frame.plain.time(anchor);
    TimeScale scaled = frame.plain;
    scaled.zoom = z;
    scaled.offset = 0;
    state.magnified = z;
    state.offset = std::min(scaled.reach(), std::max(0.0, scaled.x(t) - anchor));
}

auto TracksZoomReducer::on(State& state, const Pinched& action) const -> Effect
{
    if (state.width <= 0 || !state.frame || state.frame->isOpened) return {};
    // Every event of one gesture scales the magnification it began with.
    const double base = state.pinchedFrom.value_or(state.magnified);
    state.pinchedFrom = base;
    const TrackFrame frame = *state.frame;
    reanchor(state, frame, base * action.magnification, action.atX);
    return Effect::send(Delegate{Changed{}});
}

auto TracksZoomReducer::on(State& state, const Scrolled& action) const -> Effect
{
    if (!state.frame) return {};
    state.offset = std::min(state.frame->drawn.reach(), std::max(0.0, state.offset + action.by));
    return Effect::send(Delegate{Changed{}});
}

auto TracksZoomReducer::on(State& state, const NarrowTapped&) const -> Effect
{
    return magnifying(state, state.magnified / step);
}

auto TracksZoomReducer::on(State& state, const WidenTapped&) const -> Effect
{
    return magnifying(state, state.magnified * step);
}

auto TracksZoomReducer::on(State& state, const FitTapped&) const -> Effect
{
    return magnifying(state, 1);
}

auto TracksZoomReducer::on(State& state, const PinchEnded&) const -> Effect
{
    state.pinchedFrom.reset();
    return {};
}

// Sent even when the width is the same: the frame that follows bounds the offset.
auto TracksZoomReducer::on(State& state, const WidthMeasured& action) const -> Effect
{
    state.width = action.width;
    return Effect::send(Delegate{Changed{}});
}

auto TracksZoomReducer::on(State& state, const Laid& action) const -> Effect
{
    state.frame = action.frame;
    if (action.frame.isOpened) return {};
    const double reach = action.frame.plain.reach();
    if (!(state.offset > reach)) return {};
    state.offset = reach;
    return Effect::send(Delegate{Changed{}});
}

// The anchor is read now, on the frame current when the playhead's answer arrives.
auto TracksZoomReducer::on(State& state, const Magnifying& action) const -> Effect
{
    if (!state.frame) return {};
    const TrackFrame frame = *state.frame;
    const double at = frame.plain.x(action.playhead);
    const double anchor = (at >= 0 && at <= state.width) ? at : state.width * 0.5;
    reanchor(state, frame, action.magnification, anchor);
    return Effect::send(Delegate{Changed{}});
}

auto TracksZoomReducer::on(State& state, const Follow& action) const -> Effect
{
    if (!state.frame) return {};
    state.offset = TrackZoom::offset(action.time, state.frame->drawn);
    return Effect::send(Delegate{Changed{}});
}

// Each tap reads the playhead on its own and none is cancelled: two quick taps both start from the
// magnification at their tap, so they ask for the same one.
auto TracksZoomReducer::magnifying(const State& state, double to) const -> Effect
{
    if (state.width <= 0 || !state.frame || state.frame->isOpened) return {};
    return Effect::run([getPlayhead = dependency<GetPlayheadUseCase>(), to](Send<Action> send) -> Task<> {
        const PlayheadMoment moment = co_await getPlayhead.execute();
        send(Internal{Magnifying{to, moment.time}});
    });
}

} // namespace EditorFeature
