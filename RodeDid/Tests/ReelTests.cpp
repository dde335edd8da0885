/*
 * Checks how trims and cuts turn a take into a reel, the list of kept pieces with their places in
 * the output. A piece has a range in the recording and a start on the output axis, and the tests
 * follow times across both axes, into the removed stretches and past the ends. Further tests cover
 * the joints between pieces, their transitions and the fades at both ends. The last one uses the
 * full reel as the reference for the shortcuts that look up a single piece.
 */
#include <RodeDid/Take.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>

using namespace RodeDid;
using FoundationKit::Uuid;

namespace {

Take trimmedTake(double duration, std::optional<double> trimStart = {}, std::optional<double> trimEnd = {})
{
    Take take;
    take.duration = duration;
    take.trimStart = trimStart;
    take.trimEnd = trimEnd;
    return take;
}

// Every cut gets its own random id, so comparing a joint with a kept cut also proves which of
// several cuts it came from.
Cut reelCut(double start, double end, std::optional<Transition> transition = {})
{
    return Cut{Uuid::random(), start, end, transition};
}

Transition dissolve(double duration)
{
    Transition t;
    t.duration = duration;
    return t;
}

// An expected piece: the range it takes from the recording, and the output time where it begins.
struct Span {
    double from, to, at;
};

// Besides the times, this checks that the first piece has no cut before it and each later piece
// has one.
void expectPieces(const Reel& reel, const std::vector<Span>& expected)
{
    ASSERT_EQ(reel.pieces().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(reel.pieces()[i].from, expected[i].from);
        EXPECT_DOUBLE_EQ(reel.pieces()[i].to, expected[i].to);
        EXPECT_DOUBLE_EQ(reel.pieces()[i].at, expected[i].at);
        EXPECT_EQ(reel.pieces()[i].after.has_value(), i > 0);
    }
}

} // namespace

TEST(KeptRange, TrimsAreBroughtIntoTheMedia)
{
    struct Case {
        double duration;
        std::optional<double> trimStart, trimEnd;
        double lower, upper;
    };
    // At least 0.2 is kept, or the whole take if that is shorter. A start of 9.9 in a take of 10
    // is pulled back to 9.8, and an end of 0.1 is pushed out to 0.2. For 2 and 2.1 the start stays
    // and the end moves to 2.2.
    const Case cases[] = {
        {10, {}, {}, 0, 10},      {10, 9.9, {}, 9.8, 10},  {10, {}, 0.1, 0, 0.2},   {0.1, 0.05, 0.07, 0, 0.1},
        {10, -3, {}, 0, 10},      {10, {}, 12, 0, 10},     {10, 2, 2.1, 2, 2.2},    {10, 20, {}, 9.8, 10},
    };
    for (const Case& c : cases) {
        const ClosedRange kept = trimmedTake(c.duration, c.trimStart, c.trimEnd).kept();
        EXPECT_DOUBLE_EQ(kept.lower, c.lower) << c.duration;
        EXPECT_DOUBLE_EQ(kept.upper, c.upper) << c.duration;
    }
    EXPECT_FALSE(trimmedTake(10).isTrimmed());
    // A trim of half a thousandth is too small to count as one.
    EXPECT_FALSE(trimmedTake(10, 0.0005).isTrimmed());
    EXPECT_TRUE(trimmedTake(10, 0.5).isTrimmed());
}

TEST(Reel, AWholeTakeIsOnePiece)
{
    Take take = trimmedTake(10);
    const Reel reel = take.reel();
    // Without trims or cuts the recording and output axes coincide.
    expectPieces(reel, {{0, 10, 0}});
    EXPECT_EQ(take.length(), 10);
    EXPECT_TRUE(reel.isWhole());
    EXPECT_FALSE(take.isCut());
    EXPECT_TRUE(reel.cutBreaks().empty());
}

TEST(Reel, ACutLeavesItsStretchOutAndMapsBothAxes)
{
    const Cut c = reelCut(4, 6);
    const Reel reel({0, 10}, {c});
    expectPieces(reel, {{0, 4, 0}, {6, 10, 4}});
    EXPECT_EQ(reel.pieces()[1].after, c);
    // A piece owns its end as well as its start, so 4 belongs to the first piece and 6 to the
    // second, while 5 lies in neither.
    EXPECT_EQ(reel.index(4), 0u);
    EXPECT_EQ(reel.index(5), std::nullopt);
    EXPECT_EQ(reel.index(6), 1u);
    EXPECT_EQ(reel.index(-1), std::nullopt);
    EXPECT_EQ(reel.index(10.5), std::nullopt);
    EXPECT_FALSE(reel.holds(5));
    // A removed time maps to the joint, which is 4 in the output. A kept time counts from its own
    // piece: 8 is 2 past 6, so it lands on 4 + 2 = 6. Times past the end stop at 8, the length of
    // the output.
    EXPECT_EQ(reel.output(5), 4);
    EXPECT_EQ(reel.output(6), 4);
    EXPECT_EQ(reel.output(8), 6);
    EXPECT_EQ(reel.output(12), 8);
    // At the joint the output time 4 could mean 4 or 6 in the recording; the incoming piece wins.
    EXPECT_EQ(reel.source(4), 6);
    EXPECT_EQ(reel.source(8), 10);
    EXPECT_EQ(reel.source(9), 10);
    EXPECT_EQ(reel.source(-1), 0);
    // A time inside a cut moves forward to the next kept moment, and one outside the range moves
    // to the nearer end.
    EXPECT_EQ(reel.kept(5), 6);
    EXPECT_EQ(reel.kept(-2), 0);
    EXPECT_EQ(reel.kept(11), 10);
    EXPECT_EQ(reel.cutBreaks(), (std::vector<double>{4, 6}));
    // The held time lies 0.01 before the end of the outgoing piece, 4 − 0.01 = 3.99, so it still
    // shows a kept picture. The first piece has nothing before it and index 2 does not exist; both
    // give 0.
    EXPECT_DOUBLE_EQ(reel.held(1), 3.99);
    EXPECT_EQ(reel.held(0), 0);
    EXPECT_EQ(reel.held(2), 0);
}

TEST(Reel, ASplitPointMakesTouchingPieces)
{
    const Reel reel({0, 10}, {reelCut(5, 5)});
    expectPieces(reel, {{0, 5, 0}, {5, 10, 5}});
    // Where pieces touch, the shared time belongs to the later one.
    EXPECT_EQ(reel.index(5), 1u);
    EXPECT_EQ(reel.cutBreaks(), (std::vector<double>{5}));
}

TEST(Reel, CutsCloseTogetherFormOneJoint)
{
    // The 0.01 left between the two cuts is too short to be a piece, so it goes with them and a
    // single joint runs from 2 to 4.
    expectPieces(Reel({0, 10}, {reelCut(2, 3), reelCut(3.01, 4)}), {{0, 2, 0}, {4, 10, 2}});

    // The opening cut has no transition, the inner one does: a later cut counts only when it reaches past.
    const Cut outer = reelCut(2, 3);
    const Reel inner({0, 10}, {outer, reelCut(2.5, 2.8, dissolve(0.5))});
    expectPieces(inner, {{0, 2, 0}, {3, 10, 2}});
    EXPECT_EQ(inner.pieces()[1].after, outer);

    // A later cut reaching past lends the joint its transition.
    const Cut reaching = reelCut(2.5, 3.5, dissolve(0.5));
    const Reel lent({0, 10}, {reelCut(2, 3), reaching});
    expectPieces(lent, {{0, 2, 0}, {3.5, 10, 2}});
    EXPECT_EQ(lent.pieces()[1].after, reaching);
}

TEST(Reel, CutsAtTheKeptEndsMakeNoJoint)
{
    // With nothing kept before it, a cut at the start just moves the beginning, and its transition
    // has no outgoing piece to work with. The 0.01 left over in the next case is dropped too.
    expectPieces(Reel({0, 10}, {reelCut(0, 1, dissolve(0.5))}), {{1, 10, 0}});
    expectPieces(Reel({0, 10}, {reelCut(0.01, 1, dissolve(0.5))}), {{1, 10, 0}});
    expectPieces(Reel({0, 10}, {reelCut(9.99, 12)}), {{0, 9.99, 0}});
    // Cuts wholly outside the kept range leave no trace.
    expectPieces(Reel({2, 8}, {reelCut(0, 1), reelCut(9, 10)}), {{2, 8, 0}});
    // A backwards cut is a split point at its start.
    expectPieces(Reel({0, 10}, {reelCut(5, 3)}), {{0, 5, 0}, {5, 10, 5}});
}

TEST(Reel, CutsLeavingNothingAreDisregardedWhatEverTheirOrder)
{
    // Together the two cuts would remove the entire take, so the reel keeps it whole, even with
    // the cuts given in reverse order.
    expectPieces(Reel({0, 10}, {reelCut(5, 10), reelCut(0, 5)}), {{0, 10, 0}});

    std::vector<Cut> cuts{reelCut(1, 2), reelCut(1.5, 3, dissolve(1)), reelCut(5, 5), reelCut(7, 7.01), reelCut(0, 0.5), reelCut(9, 9.5)};
    std::vector<Cut> sorted = cuts;
    // Ordering by start and then by end gives the reference that each shuffled order has to
    // reproduce, joint cuts and their ids included.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Cut& a, const Cut& b) {
        return a.start < b.start || (a.start == b.start && a.end < b.end);
    });
    // A fixed seed repeats the same shuffles on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        std::shuffle(cuts.begin(), cuts.end(), random);
        EXPECT_EQ(Reel({0, 10}, cuts), Reel({0, 10}, sorted));
    }
}

TEST(Reel, CrossingTakesTheStartOfTheIncomingPiece)
{
    // The transition plays over the start of the incoming piece, from 6 up to but not including
    // 6.5. At 6.25 it has run 0.25 of 0.5, so progress is 0.5. The outgoing side stands still at
    // the held time.
    const Cut joint = reelCut(4, 6, dissolve(0.5));
    const Reel reel({0, 10}, {joint});
    const auto start = reel.crossing(6);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->progress, 0);
    EXPECT_EQ(start->cut, joint.id);
    EXPECT_EQ(start->transition, dissolve(0.5));
    EXPECT_DOUBLE_EQ(start->held, 3.99);
    EXPECT_DOUBLE_EQ(reel.crossing(6.25)->progress, 0.5);
    EXPECT_FALSE(reel.crossing(6.5));
    EXPECT_FALSE(reel.crossing(2));
    EXPECT_FALSE(reel.crossing(5));
    EXPECT_FALSE(Reel({0, 10}, {reelCut(4, 6)}).crossing(6));

    // Window by piece length and duration.
    struct Case {
        double duration, pieceLength, window;
    };
    // The window is at least 0.2 and at most 0.9 of the piece it plays over. A piece of 0.3 allows
    // 0.27 although 0.5 was asked for, and a duration of 0.1 is raised to 0.2.
    for (const Case c : {Case{0.5, 0.3, 0.27}, Case{0.1, 4, 0.2}, Case{0.5, 4, 0.5}, Case{1.5, 1, 0.9}}) {
        EXPECT_DOUBLE_EQ(dissolve(c.duration).length(c.pieceLength), c.window) << c.duration << " " << c.pieceLength;
    }
    const Reel shortPiece({0, 10}, {reelCut(2, 3, dissolve(0.5)), reelCut(3.3, 4)});
    // The piece from 3 to 3.3 has a window of 0.27, so its middle is at 3 + 0.135.
    EXPECT_NEAR(shortPiece.crossing(3.135)->progress, 0.5, 1e-12);
}

TEST(Reel, EdgeFadeDarkensBothEnds)
{
    const Reel reel({0, 10}, {});
    struct Case {
        double at;
        std::optional<double> intro, outro;
        double fade;
    };
    // A fade value of 1 is fully dark and 0 is clear. An intro of 10 is cut down to 4.5 on this
    // reel, so 2.25 is half way through it. One of 0.01 is too short to show, and times before the
    // start count as the start.
    const Case cases[] = {
        {0, 1, {}, 1},       {0.5, 1, {}, 0.5},     {1, 1, {}, 0},        {5, 1, {}, 0},
        {0, 0.01, {}, 0},    {2.25, 10, {}, 0.5},   {10, {}, 1, 1},       {9.5, {}, 1, 0.5},
        {9, {}, 1, 0},       {-1, 1, {}, 1},        {0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(reel.edgeFade(c.at, c.intro, c.outro), c.fade, 1e-12) << c.at;
    }
    // Both fades asked for at once: the larger one wins at every time.
    const Reel shortReel({0, 1}, {});
    for (double at : {0.0, 0.1, 0.44, 0.5, 0.56, 0.9, 1.0}) {
        EXPECT_EQ(shortReel.edgeFade(at, 5, 5), std::max(shortReel.edgeFade(at, 5, {}), shortReel.edgeFade(at, {}, 5)));
    }
}

// Edits ask for one piece and stop laying out the reel there; the piece must be the very one the whole reel
// holds, on takes in and out of order, with joints merging, cuts outside the kept range and times not numbers.
TEST(Reel, APieceFoundAloneIsTheOneTheWholeReelHolds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Two cuts share this id, so a lookup by id has to settle on the same joint as the search
    // through the whole reel, the first that matches.
    const Uuid shared = Uuid::random();
    Cut sharedA = reelCut(3, 4);
    Cut sharedB = reelCut(6, 6, dissolve(0.5));
    sharedA.id = shared;
    sharedB.id = shared;
    struct Case {
        double duration;
        std::optional<double> trimStart, trimEnd;
        std::vector<Cut> cuts;
    };
    std::vector<Case> cases = {
        {10, {}, {}, {}},
        {10, {}, {}, {reelCut(4, 6, dissolve(0.5))}},
        {10, 1, 9, {reelCut(0, 0.5), reelCut(2, 3), reelCut(3.01, 4, dissolve(1)), reelCut(5, 5), reelCut(9.5, 10)}},
        {10, {}, {}, {reelCut(2, 3), reelCut(2.5, 2.8, dissolve(0.5)), reelCut(2.9, 3.5, dissolve(1))}},
        {10, {}, {}, {reelCut(7, 8), reelCut(1, 2), reelCut(5, 3), reelCut(4, 4.01), reelCut(4, 6)}},
        {10, {}, {}, {reelCut(5, 10), reelCut(0, 5)}},
        {10, 2, {}, {reelCut(0, 3, dissolve(0.5)), reelCut(3.01, 3.02), reelCut(8, 8)}},
        {10, {}, {}, {sharedA, sharedB}},
        {10, {}, {}, {reelCut(2, nan), reelCut(nan, 5), reelCut(7, 7)}},
        {0.1, {}, {}, {reelCut(0.05, 0.05)}},
    };
    std::mt19937 random(11);
    // Gives a whole number from 0 to n − 1, so pick(3) == 0 holds about one time in three.
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int round = 0; round < 300; ++round) {
        Case c{20, {}, {}, {}};
        if (pick(3) == 0) c.trimStart = pick(10) * 0.5;
        if (pick(3) == 0) c.trimEnd = 20 - pick(10) * 0.5;
        for (int i = pick(10); i > 0; --i) {
            // Starts lie on half steps, shifted by 0, 0.01 or 0.02. This makes equal starts,
            // touching cuts and leftovers too short for a piece frequent, where free random times
            // would seldom meet.
            const double start = pick(40) * 0.5 + pick(3) * 0.01;
            c.cuts.push_back(reelCut(start, start + pick(4) * 0.5 + pick(3) * 0.01, pick(2) ? dissolve(0.5) : Transition{}));
            if (pick(4) == 0) c.cuts.back().transition.reset();
        }
        // About half of the rounds are sorted, so takes with cuts in order and out of order are
        // both covered.
        if (pick(2)) std::stable_sort(c.cuts.begin(), c.cuts.end(), cutBefore);
        cases.push_back(c);
    }

    // A cut holding a time that is not a number equals nothing, itself included: its identity stands for it.
    using Seen = std::optional<std::tuple<double, double, double, std::optional<Uuid>, std::optional<Transition>>>;
    // The return type is spelled out because the branches return different types: no value, or a
    // tuple.
    auto seen = [](const std::optional<Reel::Piece>& p) -> Seen {
        if (!p) return std::nullopt;
        if (!p->after) return std::tuple{p->from, p->to, p->at, std::optional<Uuid>{}, std::optional<Transition>{}};
        return std::tuple{p->from, p->to, p->at, std::optional(p->after->id), p->after->transition};
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(n);
        Take take = trimmedTake(cases[n].duration, cases[n].trimStart, cases[n].trimEnd);
        // Without cuts the take's list stays absent instead of becoming empty, which covers a take
        // that was never edited.
        if (!cases[n].cuts.empty()) take.cuts = cases[n].cuts;
        const Reel reel = take.reel();
        std::vector<double> times{-1, nan, take.duration + 1};
        for (const Reel::Piece& p : reel.pieces()) {
            for (double t : {p.from, p.to, (p.from + p.to) / 2}) {
                // The nearest representable number on either side of each edge catches a
                // comparison that includes or excludes the wrong end.
                times.insert(times.end(), {t, std::nextafter(t, -1e9), std::nextafter(t, 1e9)});
            }
        }
        // The ends of the cuts add times that merging or trimming has taken out of the reel's own
        // edges.
        for (const Cut& c : cases[n].cuts) times.insert(times.end(), {c.start, c.end});
        for (double t : times) {
            const auto i = reel.index(t);
            // Both sides have to agree on finding nothing too, as for −1, the time past the end
            // and the one that is not a number.
            EXPECT_EQ(seen(take.pieceHolding(t)), seen(i ? std::optional(reel.pieces()[*i]) : std::nullopt)) << t;
        }
        // The first id belongs to no cut. Others belong to cuts that were merged into a neighbour
        // or lie outside the kept range, and neither lookup may find a piece for those.
        std::vector<Uuid> ids{Uuid::random()};
        for (const Cut& c : cases[n].cuts) ids.push_back(c.id);
        for (const Uuid& id : ids) {
            const auto found = std::find_if(reel.pieces().begin(), reel.pieces().end(),
                                            [&](const Reel::Piece& p) { return p.after && p.after->id == id; });
            EXPECT_EQ(seen(take.pieceAfter(id)), seen(found == reel.pieces().end() ? std::nullopt : std::optional(*found)));
        }
    }
}
