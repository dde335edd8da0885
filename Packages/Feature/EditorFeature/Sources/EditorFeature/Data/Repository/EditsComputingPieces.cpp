#include "EditorFeature/Data/Repository/EditsComputing.h"

#include <algorithm>
#include <cstdint>

namespace EditorFeature {

using Computed = EditsComputing::Computed;
using RodeDid::Take;

namespace {

// Closer than this to the media's ends a trim is no trim.
constexpr double trimTolerance = 0.01;

} // namespace

Computed EditsComputing::split(const RecordingChange::Split& change, const Take& take)
{
    Take copy = take;
    if (!copy.split(change.at)) return Computed::refused(ChangeRefusal::nothingThere);
    // The new cut's identity is fresh, so the list differs.
    return Computed::changed(std::move(copy), true, std::nullopt, std::nullopt);
}

Computed EditsComputing::removePiece(int piece, const Take& take)
{
    const RodeDid::Reel before = take.reel();
    if (piece < 0 || std::size_t(piece) >= before.pieces().size()) {
        return Computed::refused(ChangeRefusal::nothingThere);
    }
    Take copy = take;
    if (!copy.remove(piece)) return Computed::refused(ChangeRefusal::nothingThere);
    // The player goes to the kept time nearest where the removed piece began.
    const double lookAt = copy.reel().kept(before.pieces()[std::size_t(piece)].from);
    return Computed::changed(std::move(copy), std::nullopt, lookAt);
}

Computed EditsComputing::movePieceEnd(const RecordingChange::MovePieceEnd& change, const Take& take)
{
    Take copy = take;
    copy.move(change.piece, change.starts, change.to);
    const RodeDid::Reel reel = copy.reel();
    if (change.piece < 0 || std::size_t(change.piece) >= reel.pieces().size()) {
        return Computed::changed(std::move(copy));
    }
    const RodeDid::Reel::Piece& p = reel.pieces()[std::size_t(change.piece)];
    // The piece's first frame, or its last.
    const double frame = 1.0 / double(std::max<std::int64_t>(copy.fps, 1));
    const double lookAt = change.starts ? p.from : std::max(p.from, p.to - frame);
    return Computed::changed(std::move(copy), std::nullopt, lookAt);
}

Computed EditsComputing::join(const RecordingChange::Join& change, const Take& take)
{
    Take copy = take;
    // Joining tidies the cut list; a cut that is not there leaves a take read untidy as it was.
    const bool known = take.cuts && std::any_of(take.cuts->begin(), take.cuts->end(),
                                                [&](const RodeDid::Cut& cut) { return cut.id == change.cut; });
    if (known) copy.join(change.cut);
    return Computed::changed(std::move(copy));
}

Computed EditsComputing::rippleTrim(const RecordingChange::RippleTrim& change, const Take& take)
{
    Take copy = take;
    if (!copy.rippleTrim(change.at, change.fromStart)) return Computed::refused(ChangeRefusal::nothingThere);
    const double lookAt = copy.reel().kept(change.at);
    return Computed::changed(std::move(copy), std::nullopt, lookAt);
}

Computed EditsComputing::cutRange(const RecordingChange::CutRange& change, const Take& take)
{
    Take copy = take;
    if (!copy.cutRange(change.start, change.end)) return Computed::refused(ChangeRefusal::nothingThere);
    const double lookAt = copy.reel().kept(std::min(change.start, change.end));
    return Computed::changed(std::move(copy), std::nullopt, lookAt);
}

Computed EditsComputing::trimmed(const Take& take, std::optional<double> start, std::optional<double> end)
{
    const double d = take.duration;
    std::optional<double> s;
    if (start && *start > trimTolerance) s = std::min(*start, std::max(0.0, d - Take::shortest));
    std::optional<double> e;
    if (end && *end < d - trimTolerance) e = std::max(Take::shortest, *end);

    if (s && e && *e - Take::shortest < *s) {
        // Less than the shortest piece would stay: the end the user did not move gives way, unless the moved
        // one was dragged past it.
        const bool endMoved = start == take.trimStart;
        if (endMoved == (*e > *s)) {
            e = std::min(d, *s + Take::shortest);
        } else {
            s = std::max(0.0, *e - Take::shortest);
        }
        if (*s <= trimTolerance) s.reset();
        if (*e >= d - trimTolerance) e.reset();
    }

    Take copy = take;
    copy.trimStart = s;
    copy.trimEnd = e;
    copy.pruneOrphanCuts();
    return Computed::changed(std::move(copy));
}

Computed EditsComputing::trimReset(const Take& take)
{
    Take copy = take;
    copy.trimStart.reset();
    copy.trimEnd.reset();
    copy.pruneOrphanCuts();
    return Computed::changed(std::move(copy));
}

} // namespace EditorFeature
