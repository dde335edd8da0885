/*
 * Decides which angle of a take is seen at a time and edits the list in place. Since a later angle
 * covers an earlier one, lookups of the seen angle walk from the back. Showing an angle first
 * takes the time from the visible angles above it and then gives it a new piece, bounded by its
 * own pieces and by those above. Moving and shifting find the angle that holds the piece and leave
 * the work to it.
 */
#include "RodeDid/AngleList.h"

#include "RodeDid/Take.h"

#include <algorithm>
#include <limits>

namespace RodeDid {

using FoundationKit::Uuid;

namespace {

constexpr double showSlack = 0.0001;

bool hasVideoAt(const Angle& angle, double at)
{
    return std::any_of(angle.spans.begin(), angle.spans.end(),
                       [&](const Angle::Span& s) { return s.start <= at && at <= s.end; });
}

// An angle with a piece but no video at that time is passed over, so one beneath it can be seen.
// The loop tests before it decrements, which keeps the unsigned index from wrapping and handles an
// empty list.
std::optional<std::size_t> shownIndex(const std::vector<Angle>& angles, double at)
{
    for (std::size_t i = angles.size(); i-- > 0;) {
        const Angle& angle = angles[i];
        if (!angle.isHidden && angle.piece(at) && hasVideoAt(angle, at)) return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<Angle> AngleList::shown(const std::vector<Angle>& angles, double at)
{
    const auto i = shownIndex(angles, at);
    if (!i) return std::nullopt;
    return angles[*i];
}

std::optional<std::size_t> AngleList::owner(const std::vector<Angle>& angles, const Uuid& piece)
{
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const auto& pieces = angles[i].pieces;
        if (std::any_of(pieces.begin(), pieces.end(), [&](const Angle::Piece& p) { return p.id == piece; })) return i;
    }
    return std::nullopt;
}

AngleList::Shown AngleList::show(std::vector<Angle>& angles, const std::optional<std::string>& file, double from,
                                 double lasting)
{
    const double t = from;
    const auto seen = shownIndex(angles, t);
    if (!file) {
        if (!seen) return {};
        bool changed = false;
        for (Angle& angle : angles) {
            // Every visible angle is cut here, not only the one seen; otherwise the next one down
            // would appear instead of the take's own video.
            if (!angle.isHidden && angle.hide(t)) changed = true;
        }
        return {changed, std::nullopt};
    }
    if (seen && angles[*seen].file == *file) return {};
    const auto named = std::find_if(angles.begin(), angles.end(), [&](const Angle& a) { return a.file == *file; });
    if (named == angles.end()) return {};
    const std::size_t k = std::size_t(named - angles.begin());

    const std::vector<ClosedRange> all = angles[k].reaches(lasting);
    const auto reach = std::find_if(all.begin(), all.end(),
                                    [&](const ClosedRange& r) { return t < r.upper - Angle::shortest; });
    // Up to this point nothing has been changed, so the early returns leave the list as it was.
    if (reach == all.end()) return {};
    double start = std::max(t, reach->lower);
    // An angle whose video begins later may not leave a gap in another angle.
    if (start > t + showSlack && seen) return {};

    // Making a hidden angle visible counts as a change, even if no piece is added in the end.
    bool changed = angles[k].isHidden;
    angles[k].isHidden = false;

    // Take the time from the angles lying over this one.
    for (std::size_t j = k + 1; j < angles.size(); ++j) {
        Angle& over = angles[j];
        if (over.isHidden) continue;
        // Must run before the hide below, which erases a piece that began this recently. The new
        // piece takes over its start so no gap is left: with a covering piece from 3.95 and a time
        // of 4, it begins at 3.95.
        if (const auto p = over.piece(t); p && t - p->start < Angle::shortest) {
            start = std::max(reach->lower, std::min(p->start, start));
        }
        if (over.hide(t)) changed = true;
    }

    Angle& angle = angles[k];
    // A piece beginning within the slack after the start already covers it; left out here, it would be no
    // bound either, and the new piece would lie over it.
    for (const Angle::Piece& p : angle.pieces) {
        if (p.start <= start + showSlack && start < p.end) return {changed, p.id};
    }

    double next = std::numeric_limits<double>::infinity();
    const auto bound = [&](double b) {
        // Only edges beyond the start can limit the new piece. With the start at 4, an own piece
        // at 12 and a covering one at 9, it ends at 9, so it does not run on beneath the covering
        // piece.
        if (b > start + showSlack) next = std::min(next, b);
    };
    for (const Angle::Piece& p : angle.pieces) {
        bound(p.start);
        bound(p.end);
    }
    for (std::size_t j = k + 1; j < angles.size(); ++j) {
        if (angles[j].isHidden) continue;
        for (const Angle::Piece& p : angles[j].pieces) bound(p.start);
    }
    const double end = std::min(reach->upper, next);
    // The angles above may already have been cut, so this can report a change without a piece.
    if (end - start < Angle::shortest) return {changed, std::nullopt};

    // Closes a gap too short to be a piece by moving the start back to the previous end. The end
    // is already fixed, so this can only lengthen the piece. The backward walk relies on pieces
    // sorted by start, which the sort below restores.
    for (auto it = angle.pieces.rbegin(); it != angle.pieces.rend(); ++it) {
        if (it->end <= start + showSlack) {
            if (start - it->end < Angle::shortest) start = std::max(reach->lower, it->end);
            break;
        }
    }
    const Uuid id = Uuid::random();
    angle.pieces.push_back({id, start, end});
    std::stable_sort(angle.pieces.begin(), angle.pieces.end(),
                     [](const Angle::Piece& a, const Angle::Piece& b) { return a.start < b.start; });
    return {true, id};
}

// An id that no angle holds changes nothing; the same goes for the two shifts below.
void AngleList::move(std::vector<Angle>& angles, const Uuid& piece, bool starts, double to, double lasting)
{
    if (const auto i = owner(angles, piece)) angles[*i].move(piece, starts, to, lasting);
}

void AngleList::shiftPiece(std::vector<Angle>& angles, const Uuid& piece, double by, double lasting)
{
    if (const auto i = owner(angles, piece)) angles[*i].shiftPiece(piece, by, lasting);
}

void AngleList::shiftPieceTo(std::vector<Angle>& angles, const Uuid& piece, double to, double lasting)
{
    if (const auto i = owner(angles, piece)) angles[*i].shiftPieceTo(piece, to, lasting);
}

// Returns a copy, in which a missing list and an empty one look the same.
std::vector<Angle> Take::angleList() const
{
    return angles.value_or(std::vector<Angle>{});
}

std::optional<Angle> Take::angle(double at) const
{
    if (!angles) return std::nullopt;
    return AngleList::shown(*angles, at);
}

} // namespace RodeDid
