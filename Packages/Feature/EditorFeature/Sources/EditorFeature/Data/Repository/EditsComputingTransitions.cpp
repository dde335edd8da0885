/*
 * Puts, moves, edits and removes the transitions that sit on a take's cuts. Cuts are found by id,
 * and the edit is made on a copy of the take through cross or applyTransitionToAll. The changes to
 * one field share changedField, which receives the edit and the choice of time to look at as
 * functions. That time is worked out from the edited copy, since only there the new transition
 * exists.
 */
#include "EditorFeature/Data/Repository/EditsComputing.h"

#include "EditorFeature/Data/Mapper/NameMapper.h"
#include "EditorFeature/Data/Mapper/TransitionMapper.h"

#include <cmath>
#include <functional>
#include <limits>

namespace EditorFeature {

using Computed = EditsComputing::Computed;
using FoundationKit::Uuid;
using RodeDid::Take;
using RodeDid::Transition;

namespace {

// Points into the take's own cut list, so the take must outlive the result and keep its list
// unchanged. Null covers both a take without a list and an unknown id.
const RodeDid::Cut* findCut(const Take& take, const Uuid& id)
{
    if (!take.cuts) return nullptr;
    for (const RodeDid::Cut& cut : *take.cuts) {
        if (cut.id == id) return &cut;
    }
    return nullptr;
}

// A length in steps of 0.05 s between the shortest and the longest offered.
double transitionLength(double requested)
{
    if (requested <= Transition::shortest) return Transition::shortest;
    // Twenty steps make a second: 0.52 becomes 10.4, rounds to 10 and gives 0.5, while 0.53 gives
    // 0.55, as long as both lie within the limits.
    return std::round(std::min(requested, Transition::longest) * 20) / 20;
}

} // namespace

// For a piece that begins at 12 s with a transition lasting 0.8 s, the answer is 12.4 s. The
// transition's length is asked for with the piece's length in hand. Nothing when the cut has no
// piece after it or no transition.
std::optional<double> EditsComputing::midpoint(const Uuid& cut, const Take& take)
{
    const std::optional<RodeDid::Reel::Piece> p = take.pieceAfter(cut);
    // The middle of the stretch over which the transition plays at the start of the piece after the cut.
    if (p && p->after->transition) return p->from + p->after->transition->length(p->length()) * 0.5;
    return std::nullopt;
}

Computed EditsComputing::transitionChange(const RecordingChange::PutTransition& change, const Take& take)
{
    std::optional<Uuid> nearest;
    double distance = std::numeric_limits<double>::infinity();
    for (const RodeDid::Reel::Piece& p : take.reel().pieces()) {
        if (!p.after) continue;
        // Measured from the start of the piece after the cut. With cuts at 4 and 8 s and a drop at
        // 6 s, both are 2 s away and the one at 4 s is kept.
        const double d = std::fabs(p.from - change.near);
        // Strictly nearer: of equal distances the earlier cut wins.
        if (!nearest || d < distance) {
            nearest = p.after->id;
            distance = d;
        }
    }
    // A cut named by the change goes before the nearest one. Without either there is nothing to
    // cross.
    const std::optional<Uuid> target = change.on ? change.on : nearest;
    if (!target) return Computed::refused(ChangeRefusal::noCut);
    const RodeDid::Cut* cut = findCut(take, *target);
    // A named cut may be absent from the take, so the lookup can still fail here.
    if (!cut) return Computed::refused(ChangeRefusal::noCut);

    // Only the kind changes on a cut that is crossed already; a new one starts from the usual transition.
    Transition transition = cut->transition.value_or(Transition{});
    transition.kind = TransitionMapper::map(change.kind);
    const Uuid id = *target;
    Take copy = take;
    copy.cross(id, transition, std::nullopt);
    // Must be computed before copy is moved: the order in which call arguments are evaluated is
    // not fixed, so inside the call below it could read an emptied take.
    const std::optional<double> lookAt = midpoint(id, copy);
    return Computed::changed(std::move(copy), Placed{Placed::Transition{id}}, lookAt);
}

Computed EditsComputing::transitionChange(const RecordingChange::MoveTransition& change, const Take& take)
{
    Take copy = take;
    // When cross turns the move down, the answer is built from the original take, with nothing
    // placed and no time to look at.
    if (!copy.cross(change.onto, TransitionMapper::map(change.look), change.from)) return Computed::changed(take);
    const std::optional<double> lookAt = midpoint(change.onto, copy);
    return Computed::changed(std::move(copy), Placed{Placed::Transition{change.onto}}, lookAt);
}

namespace {

// The single-field changes: a cut without a transition, or no such cut, is left alone.
Computed changedField(const Take& take, const Uuid& on, const std::function<void(Transition&)>& set,
                      const std::function<std::optional<double>(const Take&)>& lookAt)
{
    const RodeDid::Cut* cut = findCut(take, on);
    if (!cut || !cut->transition) return Computed::changed(take);
    // Edited as a copy, so the original stays available for the comparison.
    Transition transition = *cut->transition;
    set(transition);
    // Only this cut's transition is set.
    const bool differs = transition != *cut->transition;
    Take copy = take;
    // Runs even when nothing differs; the flag passed on below tells the two cases apart.
    copy.cross(on, transition, std::nullopt);
    const std::optional<double> look = lookAt(copy);
    return Computed::changed(std::move(copy), differs, std::nullopt, look);
}

} // namespace

Computed EditsComputing::transitionChange(const RecordingChange::TransitionKind& change, const Take& take)
{
    // The lambdas capture by reference, which works because changedField calls them before it
    // returns and does not keep them.
    return changedField(
        take, change.on, [&](Transition& t) { t.kind = TransitionMapper::map(change.kind); },
        [&](const Take& copy) { return midpoint(change.on, copy); });
}

Computed EditsComputing::transitionChange(const RecordingChange::TransitionLength& change, const Take& take)
{
    // The length is limited and rounded before the comparison, so asking for 0.52 on a transition
    // of 0.5 counts as no difference.
    return changedField(
        take, change.on, [&](Transition& t) { t.duration = transitionLength(change.length); },
        [&](const Take& copy) { return midpoint(change.on, copy); });
}

Computed EditsComputing::transitionChange(const RecordingChange::TransitionCurve& change, const Take& take)
{
    return changedField(
        take, change.on, [&](Transition& t) { t.curve = NameMapper::map<Transition::Curve>(change.curve); },
        [&](const Take& copy) { return midpoint(change.on, copy); });
}

Computed EditsComputing::transitionChange(const RecordingChange::TransitionDirection& change, const Take& take)
{
    return changedField(
        take, change.on, [&](Transition& t) { t.direction = NameMapper::map<Transition::Direction>(change.direction); },
        [&](const Take& copy) { return midpoint(change.on, copy); });
}

Computed EditsComputing::transitionChange(const RecordingChange::TransitionCrossfadesAudio& change, const Take& take)
{
    // Gives an empty time, so this change does not name a moment to look at.
    return changedField(
        take, change.on, [&](Transition& t) { t.crossfadesAudio = change.crossfades; },
        [](const Take&) { return std::optional<double>{}; });
}

Computed EditsComputing::transitionChange(const RecordingChange::ApplyTransitionToAll& change, const Take& take)
{
    const RodeDid::Cut* cut = findCut(take, change.from);
    // The source cut must carry a transition; otherwise there is nothing to spread and the take is
    // returned as it is.
    if (!cut || !cut->transition) return Computed::changed(take);
    const Transition transition = *cut->transition;
    Take copy = take;
    copy.applyTransitionToAll(transition);
    return Computed::changed(std::move(copy));
}

Computed EditsComputing::transitionChange(const RecordingChange::RemoveTransition& change, const Take& take)
{
    Take copy = take;
    // Crossing with no transition is how one is taken off. The answer of cross is not checked, so
    // this change is not refused.
    copy.cross(change.on, std::nullopt, std::nullopt);
    return Computed::changed(std::move(copy));
}

} // namespace EditorFeature
