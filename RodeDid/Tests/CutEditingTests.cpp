/*
 * Checks the edits that shorten, split and rejoin a take. A take keeps its full duration and
 * describes what is left out by an optional trim at each end and an optional list of cuts, and its
 * reel turns these into the pieces that remain. Each test builds a small take, applies an edit and
 * looks at the trims, the cuts or the piece ranges. Edits that can be refused return false and
 * must then leave the take equal to what it was. The last test compares tidying with a slow
 * reference on random cuts.
 */
#include <RodeDid/Take.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace RodeDid;
using FoundationKit::Uuid;

namespace {

// Leaves cuts unset for an empty list, because a take without cuts holds no list at all, and the
// tests check for that.
Take takeOf(double duration, std::vector<Cut> cuts = {})
{
    Take take;
    take.duration = duration;
    if (!cuts.empty()) take.cuts = std::move(cuts);
    return take;
}

// Each cut gets an identifier of its own, so join and cross can address it alone.
Cut cut(double start, double end, std::optional<Transition> transition = {})
{
    return Cut{Uuid::random(), start, end, transition};
}

Transition kind(Transition::Kind k)
{
    Transition t;
    t.kind = k;
    return t;
}

// Gives the remaining pieces as from and to in the time of the uncut take, so trims and cuts can
// be judged together by their effect.
std::vector<std::pair<double, double>> ranges(const Take& take)
{
    std::vector<std::pair<double, double>> found;
    for (const Reel::Piece& p : take.reel().pieces()) found.emplace_back(p.from, p.to);
    return found;
}

using Ranges = std::vector<std::pair<double, double>>;

} // namespace

TEST(CutEditing, SplitNeedsRoomOnBothSidesAndJoinUndoesIt)
{
    Take take = takeOf(10);
    ASSERT_TRUE(take.split(5));
    EXPECT_EQ(ranges(take), (Ranges{{0, 5}, {5, 10}}));
    // The second piece points back to the cut it follows, and that cut's identifier is what join
    // needs. A split is thus a cut without length.
    const Uuid point = take.reel().pieces()[1].after->id;
    take.join(point);
    EXPECT_EQ(ranges(take), (Ranges{{0, 10}}));
    // Joining the last cut has to unset the list, not leave it empty.
    EXPECT_FALSE(take.cuts);

    // Exactly the shortest piece on each side (0.4 − 0.2 is exact in binary).
    Take shortest = takeOf(0.4);
    EXPECT_TRUE(shortest.split(0.2));
    const Take cutTake = takeOf(10, {cut(4, 6)});
    // The cut leaves the pieces 0 to 4 and 6 to 10, and each time fails in its own way. 0.19 and
    // 9.81 are too near the ends, 3.9 and 6.1 leave only 0.1 beside the cut, 5 lies in the part
    // already removed, and -1 and 11 are outside the take.
    for (double at : {0.19, 9.81, 5.0, 3.9, 6.1, -1.0, 11.0}) {
        Take refused = cutTake;
        EXPECT_FALSE(refused.split(at)) << at;
        EXPECT_EQ(refused, cutTake) << at;
    }
}

TEST(CutEditing, RemovingAPieceMovesATrimOrMergesItsCuts)
{
    Take first = takeOf(10, {cut(4, 6)});
    // With piece 0 to 4 gone, the cut behind it has nothing left to separate. It is dropped and
    // the trim moves to 6, where the next piece starts.
    ASSERT_TRUE(first.remove(0));
    EXPECT_FALSE(first.cuts);
    EXPECT_EQ(first.trimStart, 6);

    Take last = takeOf(10, {cut(4, 6)});
    ASSERT_TRUE(last.remove(1));
    EXPECT_EQ(last.trimEnd, 4);

    const Transition x = kind(Transition::Kind::wipe);
    // Removing the piece from 3 to 5 merges the cuts on both sides into one from 2 to 6, which
    // keeps the transition of the first.
    Take middle = takeOf(10, {cut(2, 3, x), cut(5, 6)});
    ASSERT_TRUE(middle.remove(1));
    ASSERT_TRUE(middle.cuts);
    ASSERT_EQ(middle.cuts->size(), 1u);
    EXPECT_EQ(middle.cuts->front().start, 2);
    EXPECT_EQ(middle.cuts->front().end, 6);
    EXPECT_EQ(middle.cuts->front().transition, x);
    EXPECT_EQ(ranges(middle), (Ranges{{0, 2}, {6, 10}}));

    const Take whole = takeOf(10);
    // Index 0 is the only piece, and removing it would leave nothing. The other two are out of
    // range.
    for (int index : {0, -1, 1}) {
        Take refused = whole;
        EXPECT_FALSE(refused.remove(index));
        EXPECT_EQ(refused, whole);
    }
    Take outOfRange = takeOf(10, {cut(4, 6)});
    EXPECT_FALSE(outOfRange.remove(2));
}

TEST(CutEditing, CrossSetsMovesAndRemovesTransitions)
{
    const Cut a = cut(2, 3);
    const Cut b = cut(5, 6, kind(Transition::Kind::fade));
    Take take = takeOf(10, {a, b});
    const Transition zoom = kind(Transition::Kind::zoom);
    // The third argument names the cut the transition comes from, so setting it on a also clears
    // it on b.
    ASSERT_TRUE(take.cross(a.id, zoom, b.id));
    EXPECT_EQ((*take.cuts)[0].transition, zoom);
    EXPECT_FALSE((*take.cuts)[1].transition);

    // Source and target are the same cut here. Clearing the source after setting the target would
    // lose the new transition.
    ASSERT_TRUE(take.cross(a.id, kind(Transition::Kind::slide), a.id));
    EXPECT_EQ((*take.cuts)[0].transition, kind(Transition::Kind::slide));

    ASSERT_TRUE(take.cross(a.id, std::nullopt, std::nullopt));
    EXPECT_FALSE((*take.cuts)[0].transition);

    const Take before = take;
    EXPECT_FALSE(take.cross(Uuid::random(), zoom, std::nullopt));
    EXPECT_EQ(take, before);
    Take bare = takeOf(10);
    EXPECT_FALSE(bare.cross(a.id, zoom, std::nullopt));
}

TEST(CutEditing, TransitionForAllReachesEveryCut)
{
    const Take whole = takeOf(10);
    Take bare = whole;
    EXPECT_FALSE(bare.applyTransitionToAll(kind(Transition::Kind::fade)));
    EXPECT_EQ(bare, whole);

    // The list includes a split point without length and a cut beyond the end of the take, and
    // both must get the transition as well.
    Take take = takeOf(10, {cut(2, 2), cut(5, 6), cut(12, 13)});
    ASSERT_TRUE(take.applyTransitionToAll(kind(Transition::Kind::fade)));
    for (const Cut& c : *take.cuts) EXPECT_EQ(c.transition, kind(Transition::Kind::fade));
}

TEST(CutEditing, MovingAnEdgeKeepsThePieceAndMovesCutsOrTrims)
{
    // The piece index and the starts flag pick the edge to drag, and to is the time it is dragged
    // to.
    struct Case {
        const char* name;
        int piece;
        bool starts;
        double to;
        Ranges expected;
    };
    // A dragged edge stops where its piece would become shorter than 0.2: the first start, pulled
    // to 5, halts at 3.8 because the piece ends at 4. An end also stops where the next piece
    // starts, so pulling it to 7 closes the cut at 6 and still leaves two pieces.
    const Case cases[] = {
        {"first start moves the trim", 0, true, 1, {{1, 4}, {6, 10}}},
        {"first start stops short of its end", 0, true, 5, {{3.8, 4}, {6, 10}}},
        {"first end grows into the cut", 0, false, 5, {{0, 5}, {6, 10}}},
        {"a cut shrunk to nothing stays a split point", 0, false, 7, {{0, 6}, {6, 10}}},
        {"second start grows back into the cut", 1, true, 5, {{0, 4}, {5, 10}}},
        {"second start stops short of its end", 1, true, 11, {{0, 4}, {9.8, 10}}},
        {"last end moves the trim", 1, false, 8, {{0, 4}, {6, 8}}},
        {"last end stays inside the media", 1, false, 12, {{0, 4}, {6, 10}}},
        {"an index out of range does nothing", 2, true, 1, {{0, 4}, {6, 10}}},
    };
    for (const Case& c : cases) {
        Take take = takeOf(10, {cut(4, 6)});
        take.move(c.piece, c.starts, c.to);
        const Ranges got = ranges(take);
        // The loop below reads both lists by the same index, so a different count has to end the
        // test here.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-12) << c.name;
            EXPECT_NEAR(got[i].second, c.expected[i].second, 1e-12) << c.name;
        }
    }
}

TEST(CutEditing, RippleTrimLeavesOutTheHeadOrTail)
{
    Take head = takeOf(10);
    ASSERT_TRUE(head.rippleTrim(3, true));
    EXPECT_EQ(head.trimStart, 3);
    Take tail = takeOf(10);
    ASSERT_TRUE(tail.rippleTrim(7, false));
    EXPECT_EQ(tail.trimEnd, 7);

    const Take whole = takeOf(10, {cut(4, 6)});
    // Pieces are 0 to 4 and 6 to 10. Trims at 0.005 and 9.995 would take off next to nothing,
    // those at 3.9 and 0.1 would leave a piece of only 0.1, and 5 lies inside the cut.
    const std::pair<double, bool> refused[] = {{0.005, true}, {3.9, true}, {9.995, false}, {0.1, false}, {5, true}};
    for (const auto& [at, fromStart] : refused) {
        Take take = whole;
        EXPECT_FALSE(take.rippleTrim(at, fromStart)) << at;
        EXPECT_EQ(take, whole) << at;
    }
    Take second = whole;
    // Only the piece that holds the time loses its head. The first piece stays whole, and the cut
    // grows from 4 to 6 into 4 to 7.
    ASSERT_TRUE(second.rippleTrim(7, true));
    EXPECT_EQ(ranges(second), (Ranges{{0, 4}, {7, 10}}));
}

TEST(CutEditing, CutRangeTrimsAtTheEndsAndCutsInside)
{
    struct Case {
        double from, to;
        bool done;
        std::optional<double> trimStart, trimEnd;
        Ranges expected;
    };
    // The limit of 0.2 applies to all that remains, not to each piece: 0.1 to 9.8 leaves 0.1 and
    // 0.2 and is done, while 0.05 to 9.9 leaves 0.15 in all and is refused. An end within 0.01 of
    // the take's own end becomes a trim, so no sliver stays behind. Swapped ends mean the same
    // range, and 2 to 2.04 is too short to cut.
    const Case cases[] = {
        {2, 2.04, false, {}, {}, {{0, 10}}},
        {0.01, 3, true, 3, {}, {{3, 10}}},
        {7, 9.99, true, {}, 7, {{0, 7}}},
        {0, 10, false, {}, {}, {{0, 10}}},
        {0, 9.9, false, {}, {}, {{0, 10}}},
        {0.1, 9.8, true, {}, {}, {{0, 0.1}, {9.8, 10}}},
        {9.8, 0.1, true, {}, {}, {{0, 0.1}, {9.8, 10}}},
        {0.05, 9.9, false, {}, {}, {{0, 10}}},
        {6, 3, true, {}, {}, {{0, 3}, {6, 10}}},
        {-5, 3, true, 3, {}, {{3, 10}}},
        {0.1, 10, false, {}, {}, {{0, 10}}},
    };
    for (const Case& c : cases) {
        Take take = takeOf(10);
        EXPECT_EQ(take.cutRange(c.from, c.to), c.done) << c.from << " " << c.to;
        EXPECT_EQ(take.trimStart, c.trimStart) << c.from << " " << c.to;
        EXPECT_EQ(take.trimEnd, c.trimEnd) << c.from << " " << c.to;
        EXPECT_EQ(ranges(take), c.expected) << c.from << " " << c.to;
    }

    // A cut that would leave less than the shortest piece in all is refused.
    const Take tight = takeOf(1, {cut(0.3, 0.6)});
    // What would remain is 0 to 0.05 and 0.9 to 1, together 0.15.
    Take refused = tight;
    EXPECT_FALSE(refused.cutRange(0.05, 0.9));
    EXPECT_EQ(refused, tight);
}

TEST(CutEditing, TrimmingPrunesCutsLeftOutside)
{
    Take take = takeOf(10, {cut(1, 2), cut(5, 6)});
    // The trim now starts at 3, so the cut from 1 to 2 lies wholly outside and must go, while the
    // one from 5 to 6 stays.
    ASSERT_TRUE(take.cutRange(0, 3));
    EXPECT_EQ(take.trimStart, 3);
    ASSERT_TRUE(take.cuts);
    ASSERT_EQ(take.cuts->size(), 1u);
    EXPECT_EQ(take.cuts->front().start, 5);
}

TEST(CutEditing, TidyingSortsDropsNestedCutsAndIdleTrims)
{
    Take bare = takeOf(10);
    // Without cuts, pruning leaves even a trim of 0.005 alone. The take below has cuts, and there
    // the same trim is removed as idle.
    bare.trimStart = 0.005;
    bare.pruneOrphanCuts();
    EXPECT_EQ(bare.trimStart, 0.005);

    // The cut from 6 to 7 lies inside 5 to 8 and is dropped. Equal cuts do not count as nested in
    // each other, so both copies of 1 to 2 and of 5 to 8 remain.
    Take take = takeOf(10, {cut(5, 8), cut(6, 7), cut(1, 2), cut(1, 2), cut(5, 8)});
    take.trimStart = 0.005;
    take.trimEnd = 9.995;
    take.pruneOrphanCuts();
    EXPECT_FALSE(take.trimStart);
    EXPECT_FALSE(take.trimEnd);
    ASSERT_TRUE(take.cuts);
    ASSERT_EQ(take.cuts->size(), 4u);
    EXPECT_EQ((*take.cuts)[0].start, 1);
    EXPECT_EQ((*take.cuts)[1].start, 1);
    EXPECT_EQ((*take.cuts)[2].start, 5);
    EXPECT_EQ((*take.cuts)[3].start, 5);

    Take orphans = takeOf(10, {cut(0, 0.005), cut(9.995, 10)});
    orphans.pruneOrphanCuts();
    EXPECT_FALSE(orphans.cuts);
}

// Tidying judges nesting against every other cut; the quick pass that skips cuts no other cut could hold must
// keep exactly what that full check keeps, ties of start and end and shared identifiers included.
TEST(CutEditing, TidyingKeepsWhatTheFullNestingCheckKeeps)
{
    // The slow but plain yardstick: a cut goes if a strictly longer one with another identifier
    // covers it. Without the strict length, two equal cuts would remove each other and both be
    // lost.
    auto reference = [](const std::vector<Cut>& all) {
        std::vector<Cut> kept;
        for (const Cut& d : all) {
            const bool nested = std::any_of(all.begin(), all.end(), [&](const Cut& p) {
                return p.id != d.id && p.start <= d.start && d.end <= p.end && d.end - d.start < p.end - p.start;
            });
            if (!nested) kept.push_back(d);
        }
        // The sort must be stable, since cuts with the same start and end are expected in the
        // order they were given.
        std::stable_sort(kept.begin(), kept.end(), [](const Cut& a, const Cut& b) {
            return a.start < b.start || (a.start == b.start && a.end < b.end);
        });
        return kept;
    };
    std::mt19937 random(7);
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const Uuid shared = Uuid::random();
    int nestedSeen = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<Cut> cuts;
        const int count = 1 + pick(12);
        for (int i = 0; i < count; ++i) {
            // Few places, so starts and ends meet often.
            const double start = pick(8) * 0.5;
            const double end = start + pick(5) * 0.5;
            Cut c = cut(start, end);
            // About one cut in six shares an identifier, so a cut nested in another of the same
            // identifier, which has to stay, comes up too.
            if (pick(6) == 0) c.id = shared;
            cuts.push_back(c);
        }
        std::vector<Cut> expected = reference(cuts);
        nestedSeen += expected.size() < cuts.size();
        Take take = takeOf(100, cuts);
        // No cut carries this identifier, so join removes none and only tidies the list.
        take.join(Uuid{});
        ASSERT_EQ(take.cuts.value_or(std::vector<Cut>{}), expected) << "round " << round;

        // A split puts its new cut where sorting would, in a tidy list, in one read out of order and in one read
        // in order but untidy alike.
        std::vector<Cut> sorted = cuts;
        std::stable_sort(sorted.begin(), sorted.end(), cutBefore);
        for (Take splitting : {take, takeOf(100, cuts), takeOf(100, sorted)}) {
            // Cut edges lie on multiples of 0.5, and a quarter step plus 0.1 never meets one. A
            // cut that starts and ends at this time can therefore only be the one the split adds.
            const double at = pick(20) * 0.25 + 0.1;
            const std::vector<Cut> before = splitting.cuts.value_or(std::vector<Cut>{});
            if (!splitting.split(at)) continue;
            const auto added = std::find_if(splitting.cuts->begin(), splitting.cuts->end(), [&](const Cut& c) {
                return c.start == at && c.end == at &&
                       std::none_of(before.begin(), before.end(), [&](const Cut& b) { return b.id == c.id; });
            });
            ASSERT_NE(added, splitting.cuts->end());
            // Putting the new cut last and running the reference gives the expected place, and
            // also shows that a split tidies a list that was untidy.
            std::vector<Cut> pushed = before;
            pushed.push_back(*added);
            ASSERT_EQ(*splitting.cuts, reference(pushed)) << "round " << round;
        }
    }
    // Without enough rounds that drop a cut, the comparison would pass without trying the nesting
    // rule.
    EXPECT_GT(nestedSeen, 500) << "the rounds hold nested cuts";
}
