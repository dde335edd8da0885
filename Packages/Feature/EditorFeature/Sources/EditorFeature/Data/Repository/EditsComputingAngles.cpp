/*
 * Works out what each angle change does to a take and answers with a changed copy or a refusal;
 * the take passed in stays as it is. A handler copies the take's angle list, edits that copy
 * through AngleList or Angle, and gives it to stored, which builds the result. Showing, hiding,
 * splitting and removing a piece are refused when there is nothing to act on. The other changes
 * are not refused: a missing target just leaves the list equal to the take's own.
 */
#include "EditorFeature/Data/Repository/EditsComputing.h"

#include <RodeDid/AngleList.h>

#include <algorithm>
#include <cstdint>

namespace EditorFeature {

using Computed = EditsComputing::Computed;
using FoundationKit::Uuid;
using RodeDid::Angle;
using RodeDid::AngleList;
using RodeDid::Take;

namespace {

// The take keeps no angle list once its last angle is gone.
Computed stored(const Take& take, const std::vector<Angle>& angles, std::optional<Placed> placed = std::nullopt,
                std::optional<double> lookAt = std::nullopt)
{
    Take copy = take;
    // When the edit had no effect, the take's own field is kept exactly as it was, whether or not
    // it holds a list.
    if (angles != take.angleList()) {
        if (angles.empty()) {
            copy.angles.reset();
        } else {
            copy.angles = angles;
        }
    }
    return Computed::changed(std::move(copy), std::move(placed), lookAt);
}

// Points into the given vector, so the result holds only until that vector grows, shrinks or goes
// away. The first angle with the file wins; null when there is none.
Angle* named(std::vector<Angle>& angles, const std::string& file)
{
    const auto it = std::find_if(angles.begin(), angles.end(), [&](const Angle& a) { return a.file == file; });
    return it == angles.end() ? nullptr : &*it;
}

// Returns a copy, so the answer outlives later edits of the list. Nothing when no angle owns the
// id.
std::optional<Angle::Piece> piece(const std::vector<Angle>& angles, const Uuid& id)
{
    const auto owner = AngleList::owner(angles, id);
    if (!owner) return std::nullopt;
    for (const Angle::Piece& p : angles[*owner].pieces) {
        if (p.id == id) return p;
    }
    return std::nullopt;
}

} // namespace

Computed EditsComputing::angleChange(const RecordingChange::ShowAngle& change, const Take& take)
{
    std::vector<Angle> angles = take.angleList();
    const AngleList::Shown shown = AngleList::show(angles, change.file, change.at, take.duration);
    if (!shown.changed) return Computed::refused(ChangeRefusal::nothingThere);
    std::optional<Placed> placed;
    // A change can come without a piece; then nothing is reported as placed.
    if (shown.piece) placed = Placed{Placed::AnglePiece{*shown.piece}};
    return stored(take, angles, placed);
}

Computed EditsComputing::angleChange(const RecordingChange::ToggleAngleHidden& change, const Take& take)
{
    std::vector<Angle> angles = take.angleList();
    Angle* angle = named(angles, change.file);
    if (!angle) return Computed::refused(ChangeRefusal::nothingThere);
    angle->isHidden = !angle->isHidden;
    return stored(take, angles);
}

Computed EditsComputing::angleChange(const RecordingChange::SplitAnglePiece& change, const Take& take)
{
    std::vector<Angle> angles = take.angleList();
    const auto owner = AngleList::owner(angles, change.piece);
    // The owner is dereferenced only after the first test passes. A split that the angle itself
    // turns down is refused as well.
    if (!owner || !angles[*owner].split(change.at)) return Computed::refused(ChangeRefusal::nothingThere);
    return stored(take, angles);
}

Computed EditsComputing::angleChange(const RecordingChange::RemoveAnglePiece& change, const Take& take)
{
    std::vector<Angle> angles = take.angleList();
    const auto owner = AngleList::owner(angles, change.piece);
    if (!owner || !angles[*owner].remove(change.piece)) return Computed::refused(ChangeRefusal::nothingThere);
    return stored(take, angles);
}

Computed EditsComputing::angleChange(const RecordingChange::MoveAnglePieceEnd& change, const Take& take)
{
    std::vector<Angle> angles = take.angleList();
    AngleList::move(angles, change.piece, change.starts, change.to, take.duration);
    std::optional<double> lookAt;
    if (const auto p = piece(angles, change.piece)) {
        // The piece's first time, or its last frame.
        const double frame = 1.0 / double(std::max<std::int64_t>(take.fps, 1));
        lookAt = change.starts ? p->start : std::max(p->start, p->end - frame);
    }
    return stored(take, angles, std::nullopt, lookAt);
}

Computed EditsComputing::angleChange(const RecordingChange::MoveAnglePiece& change, const Take& take)
{
    std::vector<Angle> angles = take.angleList();
    AngleList::shiftPieceTo(angles, change.piece, change.to, take.duration);
    std::optional<double> lookAt;
    // Read after the shift, so the time is where the piece ended up, which need not be change.to.
    if (const auto p = piece(angles, change.piece)) lookAt = p->start;
    return stored(take, angles, std::nullopt, lookAt);
}

Computed EditsComputing::angleChange(const RecordingChange::SlideAngle& change, const Take& take)
{
    std::vector<Angle> angles = take.angleList();
    // An unknown file leaves the list unedited, and stored then returns the take's angles as they
    // were.
    if (Angle* angle = named(angles, change.file)) angle->slide(change.by, take.duration);
    return stored(take, angles);
}

Computed EditsComputing::angleChange(const RecordingChange::RemoveAngle& change, const Take& take)
{
    std::vector<Angle> angles = take.angleList();
    // Takes out every angle with this file. If that empties the list, stored drops the list
    // itself.
    std::erase_if(angles, [&](const Angle& a) { return a.file == change.file; });
    return stored(take, angles);
}

Computed EditsComputing::angleChange(const RecordingChange::ClearAnglePieces&, const Take& take)
{
    std::vector<Angle> angles = take.angleList();
    // The angles stay in the list without pieces, so a list that had angles is still kept by
    // stored.
    for (Angle& angle : angles) angle.pieces.clear();
    return stored(take, angles);
}

} // namespace EditorFeature
