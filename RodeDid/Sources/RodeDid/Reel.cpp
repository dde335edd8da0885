#include "RodeDid/Reel.h"

#include "RodeDid/Take.h"

#include <algorithm>
#include <cmath>

namespace RodeDid {

namespace {

// How close to a piece's end the outgoing picture of a transition stands still; a fade must be longer.
constexpr double heldLead = 0.01;
// The largest share of the incoming piece a transition takes, and of the output an end fade takes.
constexpr double transitionShare = 0.9;
constexpr double edgeFadeShare = 0.45;

double smoothFall(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return 1 - x * x * (3 - 2 * x);
}

// One piece as the layout finds it; the cut at its joint is pointed to, not copied.
struct Laid {
    double from;
    double to;
    double at;
    const Cut* after;

    Reel::Piece piece() const { return {from, to, at, after ? std::optional<Cut>(*after) : std::nullopt}; }
};

// Lays out the pieces of cuts in order, handing each to see until it answers false. A reel keeps every piece;
// a question about one piece stops at it, having met exactly the pieces the whole layout makes before it.
template <class See>
void layOut(ClosedRange kept, const std::vector<Cut>& cuts, See&& see)
{
    const double lower = kept.lower;
    const double upper = kept.upper;
    double cursor = lower;
    double position = 0;
    bool any = false;
    const Cut* pending = nullptr;
    for (const Cut& cut : cuts) {
        double s = cut.start <= lower ? lower : cut.start;
        if (upper < s) s = upper;
        const double e = std::min(std::max(cut.end, s), upper);
        if (s - cursor >= Reel::shortestPiece) {
            if (!see(Laid{cursor, s, position, pending})) return;
            any = true;
            position += s - cursor;
            pending = &cut;
            cursor = std::max(cursor, e);
        } else if (e > cursor) {
            // The cut reaches past what is already left out: it joins the open joint, whose transition is
            // the first one found there.
            if (!any) {
                pending = nullptr;
            } else if (!pending || (!pending->transition && cut.transition)) {
                pending = &cut;
            }
            cursor = std::max(cursor, e);
        }
    }
    if (upper - cursor >= Reel::shortestPiece) {
        see(Laid{cursor, upper, position, any ? pending : nullptr});
    } else if (!any) {
        // Cuts that leave nothing worth showing are disregarded as a whole.
        see(Laid{lower, upper, 0, nullptr});
    }
}

// The take's cuts in order: its own list when it is in order already, as the reel takes them.
template <class See>
void layOut(const Take& take, See&& see)
{
    static const std::vector<Cut> none;
    if (!take.cuts) return layOut(take.kept(), none, see);
    if (cutsInOrder(*take.cuts)) return layOut(take.kept(), *take.cuts, see);
    std::vector<Cut> sorted = *take.cuts;
    std::stable_sort(sorted.begin(), sorted.end(), cutBefore);
    layOut(take.kept(), sorted, see);
}

} // namespace

ClosedRange Take::kept() const
{
    const double lower = std::min(std::max(duration - shortest, 0.0), std::max(trimStart.value_or(0), 0.0));
    const double upper = std::min(std::max(duration, lower), std::max(trimEnd.value_or(duration), lower + shortest));
    return {lower, upper};
}

Reel Take::reel() const
{
    // Edits keep the cuts in order, so a reel is almost always laid straight from the take's own list.
    if (cuts && cutsInOrder(*cuts)) return Reel(kept(), *cuts, Reel::InOrder{});
    return Reel(kept(), cuts.value_or(std::vector<Cut>{}));
}

namespace {

// As index finds it: the last piece starting no later, when it reaches that far.
auto holder(double source, std::optional<Reel::Piece>& found)
{
    return [source, &found](const Laid& p) {
        if (p.from > source) return false;
        if (source <= p.to) {
            found = p.piece();
        } else {
            found.reset();
        }
        return true;
    };
}

} // namespace

std::optional<Reel::Piece> Reel::holding(ClosedRange kept, const std::vector<Cut>& sorted, double source)
{
    std::optional<Piece> found;
    layOut(kept, sorted, holder(source, found));
    return found;
}

std::optional<Reel::Piece> Take::pieceHolding(double at) const
{
    std::optional<Reel::Piece> found;
    layOut(*this, holder(at, found));
    return found;
}

std::optional<Reel::Piece> Take::pieceAfter(const FoundationKit::Uuid& cut) const
{
    std::optional<Reel::Piece> found;
    layOut(*this, [&](const Laid& p) {
        if (!p.after || p.after->id != cut) return true;
        found = p.piece();
        return false;
    });
    return found;
}

double Take::length() const
{
    return reel().length();
}

bool Take::isCut() const
{
    return !reel().isWhole();
}

bool Take::isTrimmed() const
{
    const ClosedRange k = kept();
    return k.upper - k.lower < duration - 0.001;
}

Reel::Reel(ClosedRange kept, std::vector<Cut> cuts)
{
    if (!cutsInOrder(cuts)) std::stable_sort(cuts.begin(), cuts.end(), cutBefore);
    lay(kept, cuts);
}

Reel::Reel(ClosedRange kept, const std::vector<Cut>& cuts, InOrder)
{
    lay(kept, cuts);
}

void Reel::lay(ClosedRange kept, const std::vector<Cut>& cuts)
{
    // At most one piece more than there are cuts.
    pieces_.reserve(cuts.size() + 1);
    layOut(kept, cuts, [this](const Laid& p) {
        pieces_.push_back(p.piece());
        return true;
    });
}

double Reel::length() const
{
    if (pieces_.empty()) return 0;
    const Piece& last = pieces_.back();
    return last.at + (last.to - last.from);
}

std::vector<double> Reel::cutBreaks() const
{
    std::vector<double> breaks;
    if (pieces_.size() < 2) return breaks;
    for (std::size_t i = 1; i < pieces_.size(); ++i) {
        breaks.push_back(pieces_[i - 1].to);
        if (pieces_[i].from != pieces_[i - 1].to) breaks.push_back(pieces_[i].from);
    }
    return breaks;
}

std::optional<std::size_t> Reel::index(double source) const
{
    const auto it = std::upper_bound(pieces_.begin(), pieces_.end(), source,
                                     [](double t, const Piece& p) { return t < p.from; });
    const std::size_t k = std::size_t(it - pieces_.begin());
    if (k == 0) return std::nullopt;
    if (source <= pieces_[k - 1].to) return k - 1;
    return std::nullopt;
}

double Reel::output(double source) const
{
    if (pieces_.empty()) return 0;
    const auto it = std::lower_bound(pieces_.begin(), pieces_.end(), source,
                                     [](const Piece& p, double t) { return p.to < t; });
    if (it == pieces_.end()) return length();
    if (source < it->from) return it->at;
    return (source + it->at) - it->from;
}

double Reel::source(double output) const
{
    if (pieces_.empty()) return 0;
    const auto it = std::upper_bound(pieces_.begin(), pieces_.end(), output,
                                     [](double u, const Piece& p) { return u < p.at + (p.to - p.from); });
    if (it == pieces_.end()) return pieces_.back().to;
    return it->from + std::max(output - it->at, 0.0);
}

double Reel::kept(double near) const
{
    if (pieces_.empty()) return near;
    if (near <= pieces_.front().from) return pieces_.front().from;
    const auto it = std::lower_bound(pieces_.begin(), pieces_.end(), near,
                                     [](const Piece& p, double t) { return p.to < t; });
    if (it == pieces_.end()) return pieces_.back().to;
    return std::max(near, it->from);
}

double Reel::held(std::ptrdiff_t before) const
{
    if (before < 1 || before >= std::ptrdiff_t(pieces_.size())) return 0;
    const Piece& p = pieces_[std::size_t(before) - 1];
    return std::max(p.to - heldLead, p.from);
}

double Transition::length(double into) const
{
    return std::min(transitionShare * into, std::max(duration, Transition::shortest));
}

std::optional<Reel::Crossing> Reel::crossing(double at) const
{
    const auto i = index(at);
    if (!i || *i == 0) return std::nullopt;
    const Piece& piece = pieces_[*i];
    if (!piece.after || !piece.after->transition) return std::nullopt;
    const Transition& transition = *piece.after->transition;
    const double w = transition.length(piece.length());
    if (w > 0 && at - piece.from < w) {
        return Crossing{transition, piece.after->id, (at - piece.from) / w, held(std::ptrdiff_t(*i))};
    }
    return std::nullopt;
}

double Reel::edgeFade(double at, std::optional<double> intro, std::optional<double> outro) const
{
    const double total = length();
    if (pieces_.empty() || total <= 0) return 0;
    const double o = output(at);
    double fade = 0;
    if (intro && *intro > heldLead) {
        const double w = std::min(edgeFadeShare * total, *intro);
        if (o < w) {
            const double v = smoothFall(o / w);
            if (!(v < 0)) fade = v;
        }
    }
    if (outro && *outro > heldLead) {
        const double w = std::min(edgeFadeShare * total, *outro);
        const double r = total - o;
        if (r < w) fade = std::max(fade, smoothFall(r / w));
    }
    return fade;
}

} // namespace RodeDid
