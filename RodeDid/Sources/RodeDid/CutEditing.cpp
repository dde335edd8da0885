#include "RodeDid/Take.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace RodeDid {

using FoundationKit::Uuid;

namespace {

// Closer than this to the media's ends, a trim is no trim; cuts this close to the kept ends are orphans.
constexpr double tolerance = 0.01;
// The shortest range cutRange acts on, and how close to a kept end it trims instead of cutting.
constexpr double shortestRange = 0.05;
constexpr double nearEnd = 0.02;

void sortCuts(std::vector<Cut>& cuts)
{
    if (!cutsInOrder(cuts)) std::stable_sort(cuts.begin(), cuts.end(), cutBefore);
}

bool nestedIn(const std::vector<Cut>& all, const Cut& d)
{
    return std::any_of(all.begin(), all.end(), [&](const Cut& p) {
        return p.id != d.id && p.start <= d.start && d.end <= p.end && d.end - d.start < p.end - p.start;
    });
}

// For each cut, whether another starting no later ends no earlier: only such a cut can lie inside another.
// One pass over the cuts in order of start, keeping the two greatest ends so far, so a long list of separate
// cuts is tidied without comparing every cut with every other. inOrder: the list is known to be in order.
std::vector<bool> mayBeNested(const std::vector<Cut>& all, bool inOrder)
{
    const std::size_t n = all.size();
    std::vector<std::size_t> order;
    if (!inOrder) {
        const bool unordered = std::any_of(all.begin(), all.end(), [](const Cut& c) {
            return std::isnan(c.start) || std::isnan(c.end);
        });
        if (unordered) return std::vector<bool>(n, true);
        order.resize(n);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&all](std::size_t a, std::size_t b) { return all[a].start < all[b].start; });
    }
    const auto at = [&](std::size_t k) { return inOrder ? k : order[k]; };
    std::vector<bool> maybe(n, false);
    const double none = -std::numeric_limits<double>::infinity();
    double best = none;
    double second = none;
    std::size_t bestIndex = n;
    for (std::size_t group = 0; group < n;) {
        std::size_t next = group;
        while (next < n && all[at(next)].start == all[at(group)].start) {
            const std::size_t i = at(next++);
            if (bestIndex == n || all[i].end > best) {
                second = best;
                best = all[i].end;
                bestIndex = i;
            } else if (all[i].end > second) {
                second = all[i].end;
            }
        }
        for (std::size_t k = group; k < next; ++k) {
            const std::size_t i = at(k);
            maybe[i] = (i == bestIndex ? second : best) >= all[i].end;
        }
        group = next;
    }
    return maybe;
}

// Whether a cut of a list in order may lie inside another, as mayBeNested finds: one before it reaches as far,
// or the next starts where it does (and so ends no earlier). A list of separate cuts needs nothing more.
bool anyMayBeNested(const std::vector<Cut>& sorted)
{
    double reach = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (reach >= sorted[i].end) return true;
        if (i + 1 < sorted.size() && sorted[i + 1].start == sorted[i].start) return true;
        reach = std::max(reach, sorted[i].end);
    }
    return false;
}

// Keeps the list sorted and free of cuts lying strictly inside longer ones, and drops trims that trim
// nothing. Nested cuts are judged against the list as it was, so only the outermost remains. inOrder: the
// list is known to be in order, as an edit that keeps it so can say.
void tidy(Take& take, bool inOrder)
{
    if (take.cuts && take.cuts->empty()) {
        take.cuts.reset();
    } else if (take.cuts && (!inOrder || anyMayBeNested(*take.cuts))) {
        const std::vector<Cut>& all = *take.cuts;
        // Judged against the whole list before any is dropped; the rest keep their order.
        std::vector<bool> nested = mayBeNested(all, inOrder);
        bool anyNested = false;
        for (std::size_t i = 0; i < all.size(); ++i) {
            nested[i] = nested[i] && nestedIn(all, all[i]);
            anyNested = anyNested || nested[i];
        }
        std::vector<Cut> kept = std::move(*take.cuts);
        if (anyNested) {
            std::size_t to = 0;
            for (std::size_t i = 0; i < kept.size(); ++i) {
                if (nested[i]) continue;
                if (to != i) kept[to] = std::move(kept[i]);
                ++to;
            }
            kept.resize(to);
        }
        // Dropping cuts from a list in order leaves it in order.
        if (!inOrder) sortCuts(kept);
        if (kept.empty()) {
            take.cuts.reset();
        } else {
            take.cuts = std::move(kept);
        }
    }
    if (take.trimStart && *take.trimStart <= tolerance) take.trimStart.reset();
    if (take.trimEnd && *take.trimEnd >= take.duration - tolerance) take.trimEnd.reset();
}

void tidy(Take& take)
{
    tidy(take, take.cuts && cutsInOrder(*take.cuts));
}

Cut* findCut(std::optional<std::vector<Cut>>& cuts, const Uuid& id)
{
    if (!cuts) return nullptr;
    const auto it = std::find_if(cuts->begin(), cuts->end(), [&](const Cut& c) { return c.id == id; });
    return it == cuts->end() ? nullptr : &*it;
}

} // namespace

bool Take::split(double at)
{
    // Edits keep the cuts in order, so the piece is almost always found in the take's own list.
    static const std::vector<Cut> none;
    const bool inOrder = !cuts || cutsInOrder(*cuts);
    const std::optional<Reel::Piece> p = inOrder ? Reel::holding(kept(), cuts ? *cuts : none, at) : pieceHolding(at);
    if (!p) return false;
    if (!(at - p->from >= shortest && p->to - at >= shortest)) return false;
    if (!cuts) cuts.emplace();
    Cut split{Uuid::random(), at, at, std::nullopt};
    // Where sorting would put it, when the list is in order: tidying then has nothing to sort.
    if (inOrder && !std::isnan(at)) {
        cuts->insert(std::upper_bound(cuts->begin(), cuts->end(), split, cutBefore), std::move(split));
        tidy(*this, true);
    } else {
        cuts->push_back(std::move(split));
        tidy(*this);
    }
    return true;
}

bool Take::remove(int piece)
{
    const Reel r = reel();
    const int count = int(r.pieces().size());
    if (count < 2 || piece < 0 || piece >= count) return false;
    const std::optional<Cut> before = r.pieces()[std::size_t(piece)].after;
    const std::optional<Cut> after =
        piece + 1 < count ? r.pieces()[std::size_t(piece) + 1].after : std::optional<Cut>{};

    std::vector<Cut> list = cuts.value_or(std::vector<Cut>{});
    std::erase_if(list, [&](const Cut& c) { return (before && c.id == before->id) || (after && c.id == after->id); });
    if (piece == 0 && after) {
        trimStart = after->end;
    } else if (piece == count - 1 && before) {
        trimEnd = before->start;
    } else if (before && after) {
        // One cut over the piece and both joints; the later joint's transition wins.
        list.push_back(Cut{Uuid::random(), before->start, after->end,
                           after->transition ? after->transition : before->transition});
    }
    cuts = std::move(list);
    tidy(*this);
    return true;
}

void Take::join(const Uuid& given)
{
    // A copy: the caller may name a cut of this very list, which erasing shifts.
    const Uuid cut = given;
    if (cuts) std::erase_if(*cuts, [&](const Cut& c) { return c.id == cut; });
    tidy(*this);
}

bool Take::cross(const Uuid& cut, std::optional<Transition> transition, std::optional<Uuid> leaving)
{
    Cut* target = findCut(cuts, cut);
    if (!target) return false;
    target->transition = std::move(transition);
    if (leaving && *leaving != cut) {
        if (Cut* other = findCut(cuts, *leaving)) other->transition.reset();
    }
    return true;
}

void Take::move(int piece, bool starts, double to)
{
    const Reel r = reel();
    const int count = int(r.pieces().size());
    if (piece < 0 || piece >= count) return;
    const Reel::Piece p = r.pieces()[std::size_t(piece)];
    if (starts) {
        const double limit = p.to - shortest;
        Cut* cut = p.after ? findCut(cuts, p.after->id) : nullptr;
        if (cut) {
            // Never past the cut's own start, so a cut shrunk to nothing stays as a split point.
            cut->end = std::min(limit, std::max(to, cut->start));
        } else {
            trimStart = std::min(limit, std::max(to, 0.0));
        }
    } else {
        const double limit = p.from + shortest;
        const auto& next = piece + 1 < count ? r.pieces()[std::size_t(piece) + 1].after : std::optional<Cut>{};
        Cut* cut = next ? findCut(cuts, next->id) : nullptr;
        if (cut) {
            cut->start = std::max(limit, std::min(cut->end, to));
        } else {
            trimEnd = std::max(limit, std::min(duration, to));
        }
    }
    tidy(*this);
}

bool Take::applyTransitionToAll(const Transition& transition)
{
    if (!cuts || cuts->empty()) return false;
    for (Cut& cut : *cuts) cut.transition = transition;
    return true;
}

bool Take::rippleTrim(double at, bool fromStart)
{
    const Reel r = reel();
    const auto i = r.index(at);
    if (!i) return false;
    const Reel::Piece& p = r.pieces()[*i];
    if (fromStart) {
        if (!(at - p.from > tolerance && p.to - at >= shortest)) return false;
    } else {
        if (!(p.to - at > tolerance && at - p.from >= shortest)) return false;
    }
    move(int(*i), fromStart, at);
    return true;
}

bool Take::cutRange(double from, double to)
{
    const ClosedRange k = kept();
    const auto inside = [&](double t) { return std::min(std::max(t, k.lower), k.upper); };
    const double s = inside(std::min(from, to));
    const double e = inside(std::max(from, to));
    if (e - s < shortestRange) return false;

    if (s <= k.lower + nearEnd) {
        if (e >= k.upper - nearEnd || k.upper - e < shortest) return false;
        trimStart = e;
    } else if (e >= k.upper - nearEnd) {
        if (s - k.lower < shortest) return false;
        trimEnd = s;
    } else {
        std::vector<Cut> candidate = cuts.value_or(std::vector<Cut>{});
        candidate.push_back(Cut{Uuid::random(), s, e, std::nullopt});
        if (!(Reel(k, candidate).length() >= shortest)) return false;
        cuts = std::move(candidate);
        tidy(*this);
        return true;
    }
    pruneOrphanCuts();
    tidy(*this);
    return true;
}

void Take::pruneOrphanCuts()
{
    if (!cuts) return;
    const ClosedRange k = kept();
    std::erase_if(*cuts, [&](const Cut& c) { return !(c.end > k.lower + tolerance && c.start < k.upper - tolerance); });
    tidy(*this);
}

} // namespace RodeDid
