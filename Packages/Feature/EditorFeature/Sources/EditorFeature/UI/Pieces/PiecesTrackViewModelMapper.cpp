/*
 * Lays one frame of the screen row out as rectangles, grips and marks. `map` sends source times
 * through the frame's drawn scale, drops stills, covered stretches and clicks that fall out of
 * sight, and leaves the pieces to `piece` and the joints between them to `marks`. Stills and
 * covered stretches half a point wide or less are dropped too, while the body, the pieces and the
 * selected range are widened to a minimum instead. Nothing carries over from one call to the next
 * except the fixed list of transition choices.
 */
#include "EditorFeature/UI/Pieces/PiecesTrackViewModelMapper.h"

#include "EditorFeature/UI/Transitions/TransitionKindTable.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

namespace EditorFeature {

using FoundationKit::Rect;

namespace {

// The band runs from y 5 to 43 with its middle at 24, which leaves 5 points free above and below
// in the 48-point row.
constexpr double pieceBandTop = 5;
constexpr double pieceBandHeight = 38;
constexpr double pieceBandMiddle = pieceBandTop + pieceBandHeight / 2;
constexpr double cutMarkWidth = 17;

const std::vector<QuickTransitionViewModel>& quickTransitionChoices()
{
    // Built on the first call and kept; each model that shows cut options gets its own copy.
    static const std::vector<QuickTransitionViewModel> all = [] {
        std::vector<QuickTransitionViewModel> choices;
        for (const TransitionKindEntry& entry : TransitionKindTable::all)
            choices.push_back({entry.kind, std::string(entry.title), std::string(entry.symbol)});
        return choices;
    }();
    return all;
}

// Ids come from the take: when one repeats, the first cut's options answer.
const CutOptionsPart* firstCutOptions(const std::vector<CutOptionsPart>& cuts, const FoundationKit::Uuid& id)
{
    const auto found = std::find_if(cuts.begin(), cuts.end(), [&](const auto& cut) { return cut.id == id; });
    return found == cuts.end() ? nullptr : &*found;
}

// A picture without pixels either way has no aspect to keep.
std::optional<StillDrawViewModel> stillDrawn(const StillViewModel& still, const TimeScale& scale, double width)
{
    const double from = scale.x(still.from);
    const double to = scale.x(still.to);
    const double w = to - from;
    const auto& image = still.picture.image;
    // Written as a negated test so that a NaN from the scale is dropped as well.
    if (!(to > 0 && from < width && w > 0.5) || !image || image->height() <= 0 || image->width() <= 0)
        return std::nullopt;
    const double aspect = double(image->width()) / double(image->height());
    // The picture fills the slot and keeps its aspect, centred, with the overflow left to the
    // clip. At 160 by 90 pixels a 40-point slot gets a picture about 67.6 by 38, overflowing at
    // the sides; a 100-point slot gets 100 by 56.25, overflowing about 9 points above and below.
    const double drawWidth = std::max(pieceBandHeight * aspect, w);
    const double drawHeight = drawWidth / aspect;
    return StillDrawViewModel{Rect(from, pieceBandTop, w, pieceBandHeight),
                              Rect(from + w / 2 - drawWidth / 2, pieceBandMiddle - drawHeight / 2, drawWidth, drawHeight),
                              still.picture};
}

// The piece holding each time, as ReelMap::index gives it, for times mostly in rising order (clicks are kept
// so): the search goes on from the last piece found.
class PiecesTrackPieceWalk {
public:
    // Only a reference is kept, so the reel must outlive the walk and stay unchanged meanwhile.
    explicit PiecesTrackPieceWalk(const ReelMap& reel) : pieces_(reel.pieces) {}

    bool holds(double t)
    {
        // Every piece before `after_` starts at or before the last time.
        if (!(t >= last_)) after_ = 0;
        last_ = t;
        // Needs the pieces sorted by `from`. Close times cost a few steps; at the eighth step a
        // binary search over the remaining pieces takes over, so a long jump stays cheap.
        for (int steps = 0; after_ < pieces_.size() && pieces_[after_].from <= t; ++after_)
            if (++steps == 8) {
                after_ = std::size_t(std::partition_point(pieces_.begin() + std::ptrdiff_t(after_), pieces_.end(),
                                                          [t](const ReelPiece& p) { return p.from <= t; }) -
                                     pieces_.begin());
                break;
            }
        // Only the last piece starting at or before `t` is tested, and both its ends count. With
        // pieces 0 to 4 and 6 to 9, time 5 stops at the first piece and fails, while 6 is held by
        // the second.
        return after_ > 0 && t <= pieces_[after_ - 1].to;
    }

private:
    const std::vector<ReelPiece>& pieces_;
    std::size_t after_ = 0;
    double last_ = -std::numeric_limits<double>::infinity();
};

} // namespace

PiecesTrackViewModel PiecesTrackViewModelMapper::map(const PiecesTrackInput& input) const
{
    const auto& frame = input.frame;
    const auto& scale = frame.drawn;
    PiecesTrackViewModel model;
    const double start = scale.x(0);
    // At least 2 points wide, so a recording of no length still has a body.
    model.body = Rect(start, pieceBandTop, std::max(2.0, scale.x(frame.duration) - start), pieceBandHeight);

    model.stills.reserve(input.stills.size());
    for (const auto& s : input.stills)
        if (auto drawn = stillDrawn(s, scale, frame.width)) model.stills.push_back(std::move(*drawn));

    for (const auto& range : input.part.covered) {
        const double lower = scale.x(range.lower);
        const double upper = scale.x(range.upper);
        if (upper > 0 && lower < frame.width && upper - lower > 0.5)
            model.covered.push_back(Rect(lower, pieceBandTop, upper - lower, pieceBandHeight));
    }

    model.clickDots.reserve(input.clicks.size());
    PiecesTrackPieceWalk clickPieces(frame.reel);
    for (const double t : input.clicks) {
        // A click in a stretch that no piece keeps gets no dot.
        if (!clickPieces.holds(t)) continue;
        const double x = scale.x(t);
        // The dot is 4 points square, centred on x, from y 34 to 38. The 4 points of slack at
        // either edge exceed its half width of 2, so it is wholly out of sight before it is
        // dropped.
        if (x >= -4 && x <= frame.width + 4) model.clickDots.push_back(Rect(x - 2, pieceBandTop + pieceBandHeight - 9, 4, 4));
    }

    model.pieces.reserve(frame.reel.pieces.size());
    for (std::size_t i = 0; i < frame.reel.pieces.size(); ++i) model.pieces.push_back(piece(i, frame));
    model.canLeaveOut = frame.reel.pieces.size() > 1;
    if (!frame.isParting) model.cutMarks = marks(frame, input.part.cuts);
    model.showsTrimReset = input.part.isTrimmed;

    if (input.cutShown) {
        // An id that matches no cut leaves `cutOptions` unset.
        if (const auto* cut = firstCutOptions(input.part.cuts, *input.cutShown)) {
            model.cutOptions = CutOptionsViewModel{cut->id,
                                                   "Cut",
                                                   cut->leavesOut,
                                                   cut->joinTitle,
                                                   "Do away with this cut (Delete)",
                                                   cut->transitionNote,
                                                   cut->hasTransition,
                                                   quickTransitionChoices()};
        }
    }

    if (input.selectedRange) {
        const double lower = scale.x(input.selectedRange->lower);
        const double upper = scale.x(input.selectedRange->upper);
        // The ends may come in either order. A narrow range grows to the right: 100 to 101 is
        // drawn from 100 with width 4.
        model.selectedRange = SelectedRangeViewModel{std::min(lower, upper), std::max(4.0, std::abs(upper - lower))};
    }
    return model;
}

PieceViewModel PiecesTrackViewModelMapper::piece(std::size_t index, const TrackFrame& frame)
{
    const auto& p = frame.reel.pieces[index];
    const bool first = index == 0;
    const bool last = index + 1 == frame.reel.pieces.size();
    // The pick is matched by position in the reel, not by an id.
    const bool picked = frame.selection == EditorSelection::piece(static_cast<int>(index));
    const double from = frame.drawn.x(p.from);
    const double to = frame.drawn.x(p.to);
    // Grips keep their width however narrow the piece: two inner grips on a piece from 100 to 110
    // cover 100 to 107 and 103 to 110, and so overlap.
    const double endWidth = last ? 11 : 7;
    PieceViewModel model;
    model.index = static_cast<int>(index);
    model.x = from;
    model.width = std::max(2.0, to - from);
    model.isPicked = picked;
    model.outlineWidth = picked ? 2 : 1.4;
    model.outlineOpacity = picked ? 1 : 0.9;
    model.start = GripViewModel{from, first ? 11.0 : 7.0, first,
                                first ? std::optional<std::string>("[") : std::nullopt,
                                first ? "Drag to choose where the recording starts"
                                      : "Drag to make this piece start sooner or later"};
    // Inside the piece at its right end, from the unclamped end.
    model.end = GripViewModel{to - endWidth, endWidth, last, last ? std::optional<std::string>("]") : std::nullopt,
                              last ? "Drag to choose where the recording ends"
                                   : "Drag to make this piece end sooner or later"};
    return model;
}

std::vector<CutMarkViewModel> PiecesTrackViewModelMapper::marks(const TrackFrame& frame,
                                                                const std::vector<CutOptionsPart>& cuts)
{
    std::vector<CutMarkViewModel> marks;
    const auto& pieces = frame.reel.pieces;
    if (pieces.size() < 2) return marks;
    // One sorted list rather than a node per cut: this runs at every step of a drag. The stable sort keeps the
    // first of a repeated id in front, and the search finds the first.
    std::vector<const CutOptionsPart*> keyed;
    keyed.reserve(cuts.size());
    for (const auto& cut : cuts) keyed.push_back(&cut);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    marks.reserve(pieces.size() - 1);
    // Starts at 1 because a mark belongs to the joint before a piece; the first piece has none.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const auto& cut = pieces[i].cutBefore;
        if (!cut) continue;
        const auto found = std::lower_bound(keyed.begin(), keyed.end(), *cut,
                                            [](const CutOptionsPart* part, const FoundationKit::Uuid& id) { return part->id < id; });
        // The search gives the first id not less than the one sought, so equality still has to be
        // checked. A cut without options keeps its mark, but without label or transition.
        const CutOptionsPart* options = found != keyed.end() && (*found)->id == *cut ? *found : nullptr;
        const double before = frame.drawn.x(pieces[i - 1].to);
        const double after = frame.drawn.x(pieces[i].from);
        // Centred between the two drawn ends: 200 and 210 put the middle at 205 and the left edge
        // at 196.5.
        marks.push_back(CutMarkViewModel{*cut,
                                         (before + after) / 2 - cutMarkWidth / 2,
                                         frame.selection == EditorSelection::cut(*cut),
                                         options ? options->gapLabel : std::nullopt,
                                         options && options->hasTransition});
    }
    return marks;
}

} // namespace EditorFeature
