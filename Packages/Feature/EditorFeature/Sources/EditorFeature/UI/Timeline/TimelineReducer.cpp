/*
 * Runs the editor's timeline as one reducer over its children and ties them together. The children
 * take an action first; then `reduceOwn` sends the timeline's own view and internal actions to
 * `on` and the children's to `reduceChild`. Changes to parts, pictures, work or selection lead to
 * `relaid`, which renews the frame when its input changed and sends the children what the relay
 * finds outdated. Those sends come back through `reduce` as ordinary child actions. A recording
 * with another video takes a longer way: `recording` gives it to the swap child, and
 * `applyingVideo` installs it once that child reports ready.
 */
#include "EditorFeature/UI/Timeline/TimelineReducer.h"

#include "EditorFeature/Domain/Model/TrackPlaces.h"
#include "EditorFeature/UI/Log/EditorLogging.h"
#include "EditorFeature/UI/Timeline/TimelinePicks.h"
#include "EditorFeature/UI/Timeline/TimelineRelay.h"

namespace EditorFeature {

using StoreKit::dependency;
using StoreKit::match;

TimelineReducer::State TimelineReducer::State::make(FoundationKit::Uuid id, std::optional<EditorLayout> layout,
                                                     std::optional<OpeningScript> opening)
{
    const auto script = opening.value_or(OpeningScript{});
    State state;
    state.id = id;
    state.playback.id = id;
    state.playback.seekOnOpen = script.seek;
    state.playback.playsOnOpen = script.plays;
    TracksZoomReducer::State zoom;
    zoom.magnified = script.tracksMagnified.value_or(1.0);
    zoom.offset = script.tracksOffset.value_or(0.0);
    state.layout = TracksLayoutReducer::State::make(id, std::move(layout), zoom);
    state.pieces = PiecesReducer::State::make(id);
    state.transitions = TransitionsReducer::State::make(id, script.carry);
    state.zooms = ZoomsReducer::State::make(id);
    state.zoomAim = ZoomAimReducer::State::make(id);
    state.sounds = SoundsReducer::State::make(id);
    state.clips = ClipsReducer::State::make(id);
    state.angles = AnglesReducer::State::make(id);
    state.addMenu = AddMenuReducer::State::make(id);
    state.carrying = CarryingReducer::State::make(id);
    state.keys.id = id;
    // Stays set until `recording` takes the first parts, because there are no zooms to pick from
    // yet.
    state.picksFirstZoom = script.picksFirstZoom;
    return state;
}

TimelineReducer::TimelineReducer(std::string stopRecordingKey) : layout_(std::move(stopRecordingKey)) {}

StoreKit::Effect<TimelineReducer::Action> TimelineReducer::reduce(State& state, const Action& action) const
{
    using StoreKit::child;
    // The own step must stay last: `reduceChild` reads child state that the same action has just
    // changed, such as the grip of a dragged piece end.
    return StoreKit::compose(state, action, child(playback_, &State::playback), child(layout_, &State::layout),
                             child(pieces_, &State::pieces), child(transitions_, &State::transitions),
                             child(zooms_, &State::zooms), child(zoomAim_, &State::zoomAim),
                             child(sounds_, &State::sounds), child(clips_, &State::clips),
                             child(angles_, &State::angles), child(addMenu_, &State::addMenu),
                             child(carrying_, &State::carrying), child(swap_, &State::swap),
                             child(keys_, &State::keys),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

// Both visits choose an `on` overload at compile time, so a new alternative in `View` or
// `Internal` needs its own overload.
auto TimelineReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    if (std::holds_alternative<Delegate>(action)) return {}; // the root's
    return reduceChild(state, action);
}

auto TimelineReducer::on(State&, const OnAppear&) const -> Effect
{
    return Effect::merge(Effect::send(child<PlaybackReducer>(PlaybackReducer::View{PlaybackReducer::OnAppear{}})),
                         Effect::send(child<TracksLayoutReducer>(TracksLayoutReducer::View{TracksLayoutReducer::OnAppear{}})),
                         Effect::send(child<TransitionsReducer>(TransitionsReducer::View{TransitionsReducer::OnAppear{}})),
                         Effect::send(child<AddMenuReducer>(AddMenuReducer::View{AddMenuReducer::OnAppear{}})),
                         Effect::send(child<CarryingReducer>(CarryingReducer::View{CarryingReducer::OnAppear{}})));
}

auto TimelineReducer::on(State& state, const CutTapped&) const -> Effect
{
    // The selection goes along even when it is empty, so the keys child also hears of a Cut with
    // nothing picked.
    return Effect::send(child<KeysReducer>(KeysReducer::Internal{KeysReducer::Cut{state.selection}}));
}

// A selected range goes first: it is what the user marked last.
auto TimelineReducer::on(State& state, const DeletePressed&) const -> Effect
{
    if (state.pieces.selectedRange)
        return Effect::send(child<PiecesReducer>(PiecesReducer::View{PiecesReducer::CutSelectedRangeTapped{}}));
    if (state.selection)
        return Effect::send(child<KeysReducer>(KeysReducer::Internal{KeysReducer::Delete{*state.selection}}));
    // The only piece cannot be picked; Delete asks to leave it out all the same, so the refusal says why.
    if (state.pieces.part.pieceCount == 1)
        return Effect::send(
            child<KeysReducer>(KeysReducer::Internal{KeysReducer::Delete{EditorSelection::piece(0)}}));
    // With no range, nothing picked and, say, three pieces, there is no single thing to delete, so
    // the press does nothing.
    return {};
}

auto TimelineReducer::on(State& state, const RecordingUpdated& action) const -> Effect
{
    return recording(state, action.parts);
}

auto TimelineReducer::on(State& state, const PicturesUpdated& action) const -> Effect
{
    // Pictures are no part of the frame's input, so this re-lay usually reuses the frame and sends
    // only the pictures that differ.
    state.pictures = action.pictures;
    return relaid(state);
}

auto TimelineReducer::on(State& state, const WorkUpdated& action) const -> Effect
{
    // Work does feed the frame: the band and the parting depend on it, so the frame itself may
    // change here.
    state.work = action.work;
    return relaid(state);
}

// Only the children that keep long-running work hear of it.
auto TimelineReducer::on(State&, const SceneFinished&) const -> Effect
{
    return Effect::merge(
        Effect::send(child<PlaybackReducer>(PlaybackReducer::Internal{PlaybackReducer::SceneFinished{}})),
        Effect::send(child<TracksLayoutReducer>(TracksLayoutReducer::Internal{TracksLayoutReducer::SceneFinished{}})),
        Effect::send(child<TransitionsReducer>(TransitionsReducer::Internal{TransitionsReducer::SceneFinished{}})),
        Effect::send(child<ZoomAimReducer>(ZoomAimReducer::Internal{ZoomAimReducer::SceneFinished{}})),
        Effect::send(child<AddMenuReducer>(AddMenuReducer::Internal{AddMenuReducer::SceneFinished{}})),
        Effect::send(child<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::SceneFinished{}})),
        Effect::send(child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::SceneFinished{}})));
}

auto TimelineReducer::reduceChild(State& state, const Action& action) const -> Effect
{
    // A pick is handled completely in this branch; the checks below do not see the action.
    if (const auto pick = TimelinePicks::pick(action)) {
        state.selection = pick->selection;
        // A zoom opens its tab whether pressed or moved. A clip that was only pressed leaves this
        // empty, so no tab is asked for.
        std::optional<PanelTab> tab;
        if (const auto& selection = pick->selection) {
            if (std::holds_alternative<EditorSelection::Zoom>(selection->value)) tab = PanelTab::zoom;
            else if (std::holds_alternative<EditorSelection::Clip>(selection->value) && pick->way == PickWay::moved)
                tab = PanelTab::audio;
        }
        auto laying = relaid(state);
        if (!tab) return laying;
        // Concatenated so that the children are laid with the new selection before the tab is
        // asked to open.
        return Effect::concatenate(std::move(laying), Effect::send(Delegate{TabOpened{*tab}}));
    }

    if (const auto* left = match<PlaybackReducer::Action, PlaybackReducer::Delegate, PlaybackReducer::LeftSight>(action))
        return Effect::send(child<TracksLayoutReducer>(TracksLayoutReducer::Internal{TracksLayoutReducer::Follow{left->time}}));
    // The width, magnification and offset held by the layout child are inputs of the frame, so
    // each of its delegates leads to a re-lay.
    if (match<TracksLayoutReducer::Action, TracksLayoutReducer::Delegate>(action)) return relaid(state);

    // The playhead is captured at the first drag step that finds a grip and none captured.
    if (match<PiecesReducer::Action, PieceEndsReducer::Action, PieceEndsReducer::View, PieceEndsReducer::PieceEndDragged>(
            action) ||
        match<PiecesReducer::Action, PieceEndsReducer::Action, PieceEndsReducer::View,
              PieceEndsReducer::PieceEndDraggedBypassingSnap>(action)) {
        const auto& ends = state.pieces.ends;
        // Once a playhead is captured, later drag steps send nothing, so the captured position
        // does not follow a playhead that moves during the drag.
        if (!ends.grip || ends.snapPlayhead) return {};
        return Effect::send(child<PiecesReducer>(PieceEndsReducer::Action(
            PieceEndsReducer::Internal{PieceEndsReducer::SnapPlayheadCaptured{state.playback.playhead}})));
    }
    if (match<PiecesReducer::Action, PiecesReducer::Delegate, PiecesReducer::OpenedChanged>(action))
        return relaid(state);
    if (match<PiecesReducer::Action, PiecesReducer::Delegate, PiecesReducer::CutChosen>(action))
        return Effect::send(child<KeysReducer>(KeysReducer::Internal{KeysReducer::Cut{state.selection}}));

    if (const auto* shown = match<AnglesReducer::Action, AnglesReducer::Delegate, AnglesReducer::AngleShown>(action)) {
        // An angle is picked only for a known piece and while playback stands still. Otherwise
        // only an angle pick is dropped: if a zoom is picked while playing, it stays picked; if an
        // angle is picked, the selection is cleared.
        if (shown->piece && !state.playback.isPlaying) {
            state.selection = EditorSelection::angle(*shown->piece);
        } else if (state.selection && std::holds_alternative<EditorSelection::Angle>(state.selection->value)) {
            state.selection.reset();
        }
        return relaid(state);
    }

    if (const auto* chosen = match<AddMenuReducer::Action, AddMenuReducer::Delegate, AddMenuReducer::Chosen>(action)) {
        switch (chosen->choice) {
        case AddChoice::sound:
            return Effect::send(child<ClipsReducer>(ClipsReducer::Internal{ClipsReducer::SoundAsked{}}));
        case AddChoice::zoom:
            return Effect::send(child<ZoomsReducer>(ZoomsReducer::Internal{ZoomsReducer::AddAsked{}}));
        case AddChoice::media:
            return Effect::send(child<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::MediaAsked{}}));
        }
        return {};
    }

    if (const auto* joined = match<CarryingReducer::Action, CarryingReducer::Delegate, CarryingReducer::Joined>(action))
        return Effect::send(child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::Joined{joined->span}}));
    // Carrying, rooms and arrival are all read by `TimelineRelay::frameInput`, so a change in one
    // of them can alter the frame.
    if (match<CarryingReducer::Action, CarryingReducer::Delegate, CarryingReducer::CarryingChanged>(action) ||
        match<CarryingReducer::Action, CarryingReducer::Delegate, CarryingReducer::RoomsChanged>(action) ||
        match<CarryingReducer::Action, CarryingReducer::Delegate, CarryingReducer::ArrivalChanged>(action))
        return relaid(state);

    if (const auto* ready = match<VideoSwapReducer::Action, VideoSwapReducer::Delegate, VideoSwapReducer::Ready>(action))
        return applyingVideo(state, ready->parts, ready->joint);
    // Else a landing would be kept for a video that never shows, and no later put-in would go in.
    if (match<VideoSwapReducer::Action, VideoSwapReducer::Delegate, VideoSwapReducer::NotShown>(action))
        return Effect::send(child<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::NotShown{}}));

    if (match<KeysReducer::Action, KeysReducer::Delegate, KeysReducer::PickingCleared>(action)) {
        state.selection.reset();
        return relaid(state);
    }
    // The children's internal actions, the relay's own `Laid` among them, match no branch above
    // and end here. That keeps one re-lay from directly starting another.
    return {};
}

// A new video waits for the swap; the tracks keep showing the old one until it reports ready.
auto TimelineReducer::recording(State& state, const TimelineParts& parts) const -> Effect
{
    // The first recording has no older video to keep on show, so it is taken at once, without the
    // swap.
    if (!state.parts) {
        state.parts = parts;
        if (state.picksFirstZoom) {
            state.selection.reset();
            if (const auto& first = parts.zooms.firstPlaced)
                state.selection = EditorSelection::zoom(ZoomStretchID::placed(*first));
            // Cleared even when there was no placed zoom, so a zoom that comes with a later
            // recording is not picked by the opening script.
            state.picksFirstZoom = false;
        }
        return relaid(state);
    }
    // The same video with no swap pending means only the parts changed, and they can be shown at
    // once. While a swap is pending, even parts that name the current video go to the swap child,
    // so they do not overtake the ones it holds.
    if (parts.videoID == state.parts->videoID && !state.swap.pending) {
        state.parts = parts;
        return relaid(state);
    }
    std::optional<VideoReplacement> replacement;
    // `state.parts` still holds the old recording here, so the difference is the length gained:
    // going from 60 to 72 gives 12. Without a landing the swap child gets no replacement.
    if (const auto& landing = state.carrying.room.join.landing)
        replacement = VideoReplacement{landing->moment, parts.duration - state.parts->duration, landing->guest};
    return Effect::send(child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::Arrived{parts, replacement}}));
}

auto TimelineReducer::relaid(State& state) const -> Effect
{
    // Before the first recording there is no input, so state stays untouched and no child is sent
    // anything.
    auto input = TimelineRelay::frameInput(state);
    if (!input) return {};
    // The last frame made and what it was made from: most re-lays change nothing the frame reads, and making it
    // anew costs more than all the rest of a re-lay. The mapper is pure, so the input alone decides.
    struct MadeFrame {
        TrackFrameInput input;
        TrackFrame frame;
    };
    // Shared by all timelines on this thread, not kept per state. Comparing the whole input keeps
    // that correct: two timelines taking turns may make frames anew, but neither gets the other's
    // frame for a different input.
    thread_local std::optional<MadeFrame> last;
    if (!last || last->input != *input) {
        // The frame is made before the input is moved into the cache; the other way round, the
        // mapper would read a moved-from input.
        TrackFrame frame = frameMapper_.map(*input);
        last = MadeFrame{std::move(*input), std::move(frame)};
    }
    // Compared even when the cache was hit, because the cached frame may have been made for
    // another timeline and this state may still hold an older one.
    if (state.frame != last->frame) state.frame = last->frame;
    // Must follow the assignment above: the relay compares the children with `state.frame` and
    // copies it into what it sends.
    auto actions = TimelineRelay::actions(state);
    std::vector<Effect> sends;
    sends.reserve(actions.size());
    for (auto& action : actions) sends.push_back(Effect::send(std::move(action)));
    // Concatenated rather than merged, to keep the order in which the relay listed the actions.
    return Effect::concatenate(std::move(sends));
}

auto TimelineReducer::applyingVideo(State& state, const TimelineParts& parts, const std::optional<JoinedSpan>& joint) const
    -> Effect
{
    // Replaced first, so that both the re-lay and the frame it makes use the new reel.
    state.parts = parts;
    const std::string line = "editor shows " + state.id.toString().substr(0, 8) + " " +
                             (parts.videoID.empty() ? std::string("as recorded") : parts.videoID);
    // Without a joint the current selection is kept and the carrying child is not told of an
    // arrival.
    if (!joint) {
        dependency<EditorLogging>().drag(line + ", opening it");
        return relaid(state);
    }
    // Reset before the lookup, so if no piece matches the joined span, nothing stays picked
    // instead of something from the old reel.
    state.selection.reset();
    if (const auto index = ArrivalRule::piece(parts.reel, joint->from, joint->to))
        state.selection = EditorSelection::piece(static_cast<int>(*index));
    dependency<EditorLogging>().drag(line + ", handed it open");
    // `Arrive` comes after the lays, so the carrying child already has the frame of the new video
    // when it starts.
    return Effect::concatenate(relaid(state),
                               Effect::send(child<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::Arrive{}})));
}

} // namespace EditorFeature
