/*
 * Turns one timeline action into at most one pick. The children are tried in a fixed order, and
 * the first that reports a pick, or something it placed, ends the search. Two kinds of absence
 * stay apart: nullopt means the action is no pick, while a pick without a selection tells the
 * timeline to clear its own.
 */
#include "EditorFeature/UI/Timeline/TimelinePicks.h"

namespace EditorFeature {

using StoreKit::match;

namespace {

template <class... Handlers>
struct timelinePicksOverloaded : Handlers... {
    using Handlers::operator()...;
};

// Each alternative of `Placed` needs its own handler here, or the visit does not compile.
TimelinePick pickPlaced(const Placed& placed)
{
    const auto selection = std::visit(
        timelinePicksOverloaded{
            [](const Placed::Zoom& zoom) { return EditorSelection::zoom(ZoomStretchID::placed(zoom.id)); },
            [](const Placed::Transition& transition) { return EditorSelection::transition(transition.cut); },
            [](const Placed::AnglePiece& piece) { return EditorSelection::angle(piece.id); },
            [](const Placed::Clip& clip) { return EditorSelection::clip(clip.id); },
        },
        placed.value);
    return {selection, PickWay::moved};
}

// The child's `picked`, or its `placed` when it has one.
template <class Child>
std::optional<TimelinePick> childPick(const TimelineReducer::Action& action)
{
    using ChildAction = typename Child::Action;
    using Delegate = typename Child::Delegate;
    if (const auto* picked = match<ChildAction, Delegate, typename Child::Picked>(action)) return picked->pick;
    if constexpr (requires { typename Child::PlacedReport; }) {
        if (const auto* placed = match<ChildAction, Delegate, typename Child::PlacedReport>(action))
            return pickPlaced(placed->placed);
    }
    return std::nullopt;
}

template <class... Children>
std::optional<TimelinePick> firstPick(const TimelineReducer::Action& action)
{
    // The fold stops on whether a pick exists, not on what it holds, so one with an empty
    // selection still ends it.
    std::optional<TimelinePick> pick;
    ((pick = childPick<Children>(action)) || ...);
    return pick;
}

} // namespace

std::optional<TimelinePick> TimelinePicks::pick(const TimelineReducer::Action& action)
{
    return firstPick<PlaybackReducer, PiecesReducer, TransitionsReducer, ZoomsReducer, SoundsReducer, ClipsReducer,
                     AnglesReducer, CarryingReducer>(action);
}

} // namespace EditorFeature
