/*
 * Turns the user's actions on the tracks area into layout state, effects and a rebuilt view model.
 * An action passes the zoom child first, then the handlers here. A change that needs a new frame
 * sends `laidOut`; the frame comes back as `Laid`, is stored, and is handed on to the child, which
 * may correct its offset and ask for one more round. The remembered layout is read and written in
 * effects, and what was read returns as an action.
 */
#include "EditorFeature/UI/TracksLayout/TracksLayoutReducer.h"

#include "EditorFeature/Domain/UseCase/GetEditorLayoutUseCase.h"
#include "EditorFeature/Domain/UseCase/KeepEditorLayoutUseCase.h"
#include "EditorFeature/UI/Log/EditorLogging.h"
#include "EditorFeature/UI/SceneOutput/EditorSceneDelegate.h"
#include "EditorFeature/UI/TracksLayout/TracksHeightRule.h"

#include <FoundationKit/NumberText.h>

#include <cmath>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

namespace {

std::string flag(bool value)
{
    return value ? "true" : "false";
}

} // namespace

TracksLayoutReducer::State TracksLayoutReducer::State::make(FoundationKit::Uuid id, std::optional<EditorLayout> handed,
                                                            TracksZoomReducer::State zoom)
{
    State state;
    state.id = id;
    // Keeps `OnAppear` from starting a read whose answer would replace the layout handed in.
    state.isHandedLayout = handed.has_value();
    state.layout = handed.value_or(EditorLayout{});
    state.zoom = std::move(zoom);
    return state;
}

TracksLayoutReducer::TracksLayoutReducer(std::string stopRecordingKey) : mapper_(std::move(stopRecordingKey)) {}

StoreKit::Effect<TracksLayoutReducer::Action> TracksLayoutReducer::reduce(State& state, const Action& action) const
{
    // The child must run before `reduceOwn`: `remap` reads the width and the magnification from
    // the child's state, and would otherwise show the values from before the action.
    return StoreKit::compose(state, action, StoreKit::child(zoom_, &State::zoom),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto TracksLayoutReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    // The overload of `on` is picked by the alternative's type, so a new action in the variant
    // does not compile until it has a handler that fits.
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    if (const auto* zoom = std::get_if<TracksZoomReducer::Action>(&action)) return onZoom(state, *zoom);
    return {}; // delegate actions are the timeline's
}

// The child has already acted on it.
auto TracksLayoutReducer::onZoom(State& state, const TracksZoomReducer::Action& action) const -> Effect
{
    if (std::holds_alternative<TracksZoomReducer::View>(action)) {
        remap(state);
        return {};
    }
    if (const auto* internal = std::get_if<TracksZoomReducer::Internal>(&action)) {
        // A frame of the zoom's own changes nothing the view model shows until the laid-out frame comes.
        if (!std::holds_alternative<TracksZoomReducer::Laid>(*internal)) remap(state);
        return {};
    }
    // What is left is the child's own report that its width, offset or magnification changed, so
    // the timeline has to lay the frame out again.
    remap(state);
    return Effect::send(Delegate{LaidOut{}});
}

auto TracksLayoutReducer::on(State& state, const HeightMeasured& action) const -> Effect
{
    state.available = action.height;
    remap(state);
    return {};
}

auto TracksLayoutReducer::on(State&, const WidthMeasured& action) const -> Effect
{
    // The width is kept in the child's state alone; the view takes it up when this action comes
    // round through `onZoom`.
    return Effect::send(TracksZoomReducer::Action{TracksZoomReducer::Internal{TracksZoomReducer::WidthMeasured{action.width}}});
}

// Each drag starts from the height shown at its first step; upward (negative dy) makes the tracks taller.
auto TracksLayoutReducer::on(State& state, const LineDragged& action) const -> Effect
{
    // Without a frame the rows' need is unknown; taken as 0, it would store a height of 0.
    if (!state.frame) return {};
    // `dy` counts from the press, not from the last move, so the starting height is held for the
    // whole drag. From 200, steps of -10 and -25 ask for 210 and 225; taking the second from 210
    // would ask for 235.
    if (!state.heldTracks) state.heldTracks = shownNow(state);
    // The height stored is already held within the limits, so a pull far past them is not
    // remembered as such.
    state.layout.tracks = TracksHeightRule::shown(state.frame->needed, state.available, *state.heldTracks - action.dy);
    remap(state);
    return {};
}

auto TracksLayoutReducer::on(State& state, const OnAppear&) const -> Effect
{
    // `isObserving` stays set after the read has ended, so a later appearance does not read again;
    // `isFinished` still bars it once the scene's end has cleared that flag.
    if (state.isHandedLayout || state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return Effect::run([getLayout = dependency<GetEditorLayoutUseCase>()](Send<Action> send) -> Task<> {
        const EditorLayout layout = co_await getLayout.execute();
        send(Internal{LayoutRead{layout}});
    });
}

// Written even when the drag changed nothing, so long as a height is set.
auto TracksLayoutReducer::on(State& state, const LineLetGo&) const -> Effect
{
    // The next drag then starts from the height shown at that time, not from this drag's start.
    state.heldTracks.reset();
    // No height is set when, for example, the drag came before the first frame and was ignored.
    if (!state.layout.tracks) return {};
    // The fraction is cut for the log alone: 187.9 is logged as 187 but written as 187.9.
    const double points = std::trunc(*state.layout.tracks);
    log("tracks line let go at " + FoundationKit::fixedText(points, 0) + " points");
    return keeping(state.layout);
}

auto TracksLayoutReducer::on(State& state, const LineDoubleClicked&) const -> Effect
{
    // With no height set, the rule falls back to its default: rows that need 400 are shown at 262,
    // rows that need 150 at 150.
    state.layout.tracks.reset();
    log("tracks line put back to the default");
    remap(state);
    return keeping(state.layout);
}

auto TracksLayoutReducer::on(State& state, const FoldTapped&) const -> Effect
{
    // The tracks are hidden while the picture is alone, so a fold would change nothing in sight;
    // the view model disables the fold button for the same case.
    if (state.layout.alone) return {};
    state.layout.folded = !state.layout.folded;
    log("tracks folded: " + flag(state.layout.folded));
    remap(state);
    return Effect::merge(keeping(state.layout), Effect::send(Delegate{LaidOut{}}));
}

auto TracksLayoutReducer::on(State& state, const AloneTapped&) const -> Effect
{
    return toggledAlone(state, !state.layout.alone);
}

auto TracksLayoutReducer::on(State& state, const EscapePressed&) const -> Effect
{
    // Without this check, Escape would log a line and ask for a new frame although nothing
    // changed.
    if (!state.layout.alone) return {};
    return toggledAlone(state, false);
}

auto TracksLayoutReducer::on(State& state, const KeysTapped&) const -> Effect
{
    state.showsKeys = !state.showsKeys;
    remap(state);
    return {};
}

auto TracksLayoutReducer::on(State& state, const KeysDismissed&) const -> Effect
{
    state.showsKeys = false;
    remap(state);
    return {};
}

// Neither logged nor written back.
auto TracksLayoutReducer::on(State& state, const LayoutRead& action) const -> Effect
{
    // The answer can arrive after the scene has ended; taking it could tell the host to show the
    // picture alone again after its window was given back.
    if (state.isFinished) return {};
    state.layout = action.layout;
    remap(state);
    if (!action.layout.alone) return Effect::send(Delegate{LaidOut{}});
    return Effect::merge(telling(true), Effect::send(Delegate{LaidOut{}}));
}

auto TracksLayoutReducer::on(State& state, const Laid& action) const -> Effect
{
    // The frame is stored first, since the marks and the view model are both made from it.
    state.frame = action.frame;
    state.marks = marksMapper_.map(state.frame);
    remap(state);
    // The child checks its offset against the new frame. An offset of 300 with a reach of 240 is
    // set to 240 and reported, which brings another `Laid`; 240 is then no longer beyond the
    // reach, so the exchange stops.
    return Effect::send(TracksZoomReducer::Action{TracksZoomReducer::Internal{TracksZoomReducer::Laid{action.frame}}});
}

auto TracksLayoutReducer::on(State&, const Follow& action) const -> Effect
{
    return Effect::send(TracksZoomReducer::Action{TracksZoomReducer::Internal{TracksZoomReducer::Follow{action.time}}});
}

// The host gets its whole window back; the tracks are not laid out again for a scene that has ended.
auto TracksLayoutReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    // Set before the early return, so that late reads and appearances are barred whether or not
    // the picture was alone.
    state.isFinished = true;
    if (!state.layout.alone) return {};
    state.layout.alone = false;
    log("picture alone: false");
    remap(state);
    return telling(false);
}

void TracksLayoutReducer::remap(State& state) const
{
    // Nothing else refreshes `state.view`. A handler that changes one of these inputs has to come
    // through here afterwards, or the view keeps showing the old value.
    state.view = mapper_.map(state.layout, state.available, state.width(), state.magnified(), state.showsKeys,
                             state.frame);
}

// The last decision wins: a newer write cancels one still under way, and it carries the whole layout.
auto TracksLayoutReducer::keeping(const EditorLayout& layout) const -> Effect
{
    // The layout is copied into the effect, so later changes to the state do not alter a write
    // under way. A fold right after a drag may cancel the drag's write, yet its own copy carries
    // the new height too.
    return Effect::run([keep = dependency<KeepEditorLayoutUseCase>(), layout]() -> Task<> {
               co_await keep.execute(layout);
           })
        .cancellable(CancelID::keep, true);
}

// Picture alone lasts as long as the scene: never written.
auto TracksLayoutReducer::toggledAlone(State& state, bool alone) const -> Effect
{
    state.layout.alone = alone;
    log("picture alone: " + flag(alone));
    remap(state);
    return Effect::merge(telling(alone), Effect::send(Delegate{LaidOut{}}));
}

auto TracksLayoutReducer::telling(bool alone) -> Effect
{
    return EditorSceneDelegate::telling<Action>(EditorSceneOutput::pictureAlone(alone));
}

double TracksLayoutReducer::shownNow(const State& state)
{
    // Uses the same rule and inputs as the view model's `shownHeight`, so a drag starts from the
    // height on screen without a jump.
    return TracksHeightRule::shown(state.frame ? state.frame->needed : 0, state.available, state.layout.tracks);
}

void TracksLayoutReducer::log(const std::string& line)
{
    dependency<EditorLogging>().layout(line);
}

} // namespace EditorFeature
