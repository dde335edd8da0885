/*
 * Works out, from the timeline's state alone, the input of the track frame and the actions that
 * bring outdated children up to date. It changes no state itself. `TimelineReducer::relaid` first
 * asks for the input, stores the frame made from it, and then asks for the actions. These come
 * from comparing the frame, parts, work and pictures with the copies the children hold, so each
 * difference turns into a `Laid`, `Working` or `Pictured` action for the child concerned.
 */
#include "EditorFeature/UI/Timeline/TimelineRelay.h"

#include "EditorFeature/Domain/Model/TrackDrop.h"

namespace EditorFeature {

namespace {

using timelineRelayState = TimelineReducer::State;
using timelineRelayAction = TimelineReducer::Action;

// The most angles a recording takes.
constexpr int timelineRelayMostAngles = 5;

// Reads `state.parts` unchecked, so callers must have made sure that it is set; both do so by
// returning early. `angling` is a parameter because the callers do not all pass the work's own
// value.
Receiving receiving(const timelineRelayState& state, bool angling)
{
    return {static_cast<int>(state.parts->angleFiles.size()), timelineRelayMostAngles, state.work.anyPuttingIn, angling};
}

// For children that depend on the whole frame: a change in rows or band alone is enough to lay
// them again.
template <class Part>
bool differs(const Part& oldPart, const std::optional<TrackFrame>& oldFrame, const Part& part, const TrackFrame& frame)
{
    return oldPart != part || oldFrame != frame;
}

template <class Part>
bool differsAlongTime(const Part& oldPart, const std::optional<TrackFrame>& oldFrame, const Part& part,
                      const TrackFrame& frame)
{
    // A child without a frame has never been laid, so it counts as different even when its part
    // already equals the new one.
    if (oldPart != part || !oldFrame) return true;
    // The fields of TrackFrame::AlongTime, compared in place: this runs on every re-lay.
    return oldFrame->drawn != frame.drawn || oldFrame->duration != frame.duration ||
           oldFrame->selection != frame.selection;
}

} // namespace

bool TimelineRelay::bandIsHeld(const timelineRelayState& state)
{
    if (state.carrying.drop.letGo.heldBand) return true;
    if (state.work.anyAngling) return false;
    const auto carried = state.carrying.drop.carrying();
    if (!carried || !state.parts) return false;
    // With five angle files there is no room for another, so the band stays closed; with four, one
    // more can still be offered.
    if (state.parts->angleFiles.size() >= static_cast<std::size_t>(timelineRelayMostAngles)) return false;
    // `angling` can be passed as false because a running angle job has already returned above.
    const auto target = TrackDrop::angle(*carried, receiving(state, false));
    return std::holds_alternative<DropTarget::Angle>(target.value) ||
           std::holds_alternative<DropTarget::Angles>(target.value);
}

std::optional<TrackFrameInput> TimelineRelay::frameInput(const timelineRelayState& state)
{
    if (!state.parts) return std::nullopt;
    const auto& parts = *state.parts;
    // Worked out once, since both band fields below use it and must agree.
    const bool held = bandIsHeld(state);
    // `relaid` decides by comparing this input whether to make a new frame. Whatever the mapper
    // depends on must therefore be filled in here, or a change to it would leave the old frame in
    // use.
    TrackFrameInput input;
    input.reel = parts.reel;
    input.duration = parts.duration;
    input.fps = parts.fps;
    input.width = state.layout.zoom.width;
    input.magnified = state.layout.zoom.magnified;
    input.offset = state.layout.zoom.offset;
    input.opened = state.pieces.opened();
    input.rooms = state.carrying.room.rooms;
    input.arrival = state.carrying.room.arrival.arrival;
    input.spread = state.carrying.room.arrival.spread;
    input.angleFiles = parts.angleFiles;
    input.soundKinds = parts.soundKinds;
    input.lanes = parts.lanes;
    // The band stands for either reason, but is held only for the second: with an angle being
    // added here and nothing holding the band, `bandStands` is true and `bandIsHeld` false.
    input.bandStands = state.work.anglingHere.has_value() || held;
    input.bandIsHeld = held;
    input.selection = state.selection;
    // The work counts as well as the carrying, so the tracks stay parted while something is still
    // being put in after it was let go.
    input.isParting = state.carrying.drop.carrying().has_value() || state.work.anyPuttingIn;
    return input;
}

std::vector<timelineRelayAction> TimelineRelay::actions(const timelineRelayState& state)
{
    if (!state.parts || !state.frame) return {};
    const auto& parts = *state.parts;
    const auto& frame = *state.frame;
    const auto& work = state.work;
    const auto& pictures = state.pictures;
    using TR = TimelineReducer;
    std::vector<timelineRelayAction> sent;

    if (state.layout.frame != frame)
        sent.push_back(TR::child<TracksLayoutReducer>(TracksLayoutReducer::Internal{TracksLayoutReducer::Laid{frame}}));

    // Compared in place before the frame is copied into new inputs: this runs on every re-lay.
    auto aimable = parts.zoomAim.aimable(state.selection);
    const auto& shown = state.playback.inputs;
    if (!shown || shown->frame != frame || shown->part != parts.playhead || shown->aimable != aimable)
        sent.push_back(TR::child<PlaybackReducer>(
            PlaybackReducer::Internal{PlaybackReducer::Laid{PlayheadInputs{frame, parts.playhead, std::move(aimable)}}}));

    if (differs(state.pieces.part, state.pieces.frame, parts.pieces, frame))
        sent.push_back(TR::child<PiecesReducer>(PiecesReducer::Internal{PiecesReducer::Laid{parts.pieces, frame}}));
    if (differs(state.transitions.part, state.transitions.frame, parts.transitions, frame))
        sent.push_back(TR::child<TransitionsReducer>(
            TransitionsReducer::Internal{TransitionsReducer::Laid{parts.transitions, frame}}));
    if (differsAlongTime(state.zooms.part, state.zooms.frame, parts.zooms, frame))
        sent.push_back(TR::child<ZoomsReducer>(ZoomsReducer::Internal{ZoomsReducer::Laid{parts.zooms, frame}}));
    if (differsAlongTime(state.zoomAim.part, state.zoomAim.frame, parts.zoomAim, frame))
        sent.push_back(TR::child<ZoomAimReducer>(ZoomAimReducer::Internal{ZoomAimReducer::Laid{parts.zoomAim, frame}}));
    if (differsAlongTime(state.sounds.part, state.sounds.frame, parts.sounds, frame))
        sent.push_back(TR::child<SoundsReducer>(SoundsReducer::Internal{SoundsReducer::Laid{parts.sounds, frame}}));
    if (differsAlongTime(state.clips.part, state.clips.frame, parts.clips, frame))
        sent.push_back(TR::child<ClipsReducer>(ClipsReducer::Internal{ClipsReducer::Laid{parts.clips, frame}}));
    if (differsAlongTime(state.angles.part, state.angles.frame, parts.angles, frame))
        sent.push_back(TR::child<AnglesReducer>(AnglesReducer::Internal{AnglesReducer::Laid{parts.angles, frame}}));
    if (state.angles.anglingHere != work.anglingHere)
        sent.push_back(TR::child<AnglesReducer>(AnglesReducer::Internal{AnglesReducer::Working{work.anglingHere}}));

    // Here the work's real `anyAngling` is passed, unlike in `bandIsHeld`, so the menu is laid
    // again when an angle job starts or ends.
    const AddMenuInput menuInput{receiving(state, work.anyAngling), work.anglingHere.has_value()};
    if (state.addMenu.part.angleCount != parts.addMenu.angleCount || state.addMenu.input != menuInput)
        sent.push_back(
            TR::child<AddMenuReducer>(AddMenuReducer::Internal{AddMenuReducer::Laid{parts.addMenu, menuInput}}));

    const auto& layout = state.layout.layout;
    // The last value is true only when the layout is neither folded nor alone; either one makes it
    // false.
    const CarryingInput carryingInput{receiving(state, work.anyAngling), work.puttingInHere,
                                      !layout.folded && !layout.alone};
    // Compared with the whole frame, so a change of rows or band also reaches the carrying child.
    if (state.carrying.input != carryingInput || state.carrying.frame != frame)
        sent.push_back(
            TR::child<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::Laid{carryingInput, frame}}));

    // Pictures are compared apart from the frame. If only the sounds' waveforms are new and all
    // else is up to date, the list holds just one action. Stills and clicks travel together, so a
    // change in either sends both.
    if (state.pieces.stills != pictures.filmstrip || state.pieces.clicks != pictures.clicks)
        sent.push_back(TR::child<PiecesReducer>(
            PiecesReducer::Internal{PiecesReducer::Pictured{pictures.filmstrip, pictures.clicks}}));
    if (state.angles.strips != pictures.angleStrips)
        sent.push_back(TR::child<AnglesReducer>(AnglesReducer::Internal{AnglesReducer::Pictured{pictures.angleStrips}}));
    if (state.sounds.waveforms != pictures.waveforms)
        sent.push_back(TR::child<SoundsReducer>(SoundsReducer::Internal{SoundsReducer::Pictured{pictures.waveforms}}));
    if (state.clips.waveforms != pictures.clipWaveforms)
        sent.push_back(
            TR::child<ClipsReducer>(ClipsReducer::Internal{ClipsReducer::Pictured{pictures.clipWaveforms}}));
    return sent;
}

} // namespace EditorFeature
