// Random edits with fixed seeds; after each edit the take must still keep the promises of its reel,
// and a refused edit must leave it exactly as it was.
#include <RodeDid/AngleList.h>
#include <RodeDid/Take.h>

#include "TakeInvariants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>

using namespace RodeDid;
using FoundationKit::Uuid;

namespace {

// Draws the choices of a run from one seeded generator, so the seed and step in a failure message
// lead back to the same edits in the same build. Each draw shifts all that follow: adding or
// removing one gives every later step other edits.
class Fuzzer {
public:
    explicit Fuzzer(unsigned seed) : random_(seed) {}

    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    // Gives 0 to n - 1, so n must be at least 1. Callers check for empty lists before they draw an
    // index.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool coin() { return below(2) == 0; }
    std::mt19937& random() { return random_; }

    // Mostly anywhere, often just around an existing edge, where the thresholds bite.
    double timeNear(const std::vector<double>& edges, double low, double high)
    {
        // The empty list is tested first, since there would be no edge to pick. With edges, two
        // draws in three land on or beside one, and the nudge may carry the time past low or high.
        if (edges.empty() || below(3) == 0) return uniform(low, high);
        static constexpr double nudges[] = {0,    0.005, -0.005, 0.01, -0.01, 0.019, 0.02,
                                            0.05, -0.05, 0.1,    0.2,  -0.2,  0.21};
        return edges[std::size_t(below(int(edges.size())))] + nudges[below(int(std::size(nudges)))];
    }

    Transition transition()
    {
        Transition t;
        t.kind = allCases<Transition::Kind>[std::size_t(below(int(allCases<Transition::Kind>.size())))];
        t.duration = uniform(0, 2);
        return t;
    }

private:
    std::mt19937 random_;
};

// Collects the bounds of the cuts besides those of the pieces, so times also fall near cuts that
// the reel does not show as a gap.
std::vector<double> edgesOf(const Take& take)
{
    std::vector<double> edges;
    for (const Reel::Piece& p : take.reel().pieces()) {
        edges.push_back(p.from);
        edges.push_back(p.to);
    }
    for (const Cut& c : take.cuts.value_or(std::vector<Cut>{})) {
        edges.push_back(c.start);
        edges.push_back(c.end);
    }
    return edges;
}

std::optional<Uuid> someCut(Fuzzer& fuzz, const Take& take)
{
    // Without cuts, and otherwise one time in five, the answer is an unknown identifier or none at
    // all, so edits also meet targets they have to turn down.
    if (!take.cuts || take.cuts->empty() || fuzz.below(5) == 0) {
        return fuzz.coin() ? std::optional(Uuid::random()) : std::nullopt;
    }
    return (*take.cuts)[std::size_t(fuzz.below(int(take.cuts->size())))].id;
}

} // namespace

TEST(EditFuzz, RandomCutAndTrimEditsKeepTheReelSound)
{
    // These two record how far the random edits got and are checked after the last seed.
    std::size_t mostPieces = 0;
    int crossings = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Fuzzer fuzz(seed);
        Take take;
        take.duration = fuzz.uniform(0.5, 60);
        for (int step = 0; step < 1000; ++step) {
            const Take before = take;
            const std::vector<double> edges = edgesOf(take);
            const double low = -1;
            const double high = take.duration + 1;
            const int count = int(take.reel().pieces().size());
            // Switched off for the two edits that only set transitions, which are not required to
            // leave the cuts tidy.
            bool tidies = true;
            // Stays unset for join, move and pruning, which report nothing. The checks below must
            // not take such an edit for a refused one.
            std::optional<bool> done;
            // Splits and cuts weigh more, so the reel grows against the edits that shrink it.
            const int pick = fuzz.below(13);
            // Draws from 9 to 12 are folded back: 10 and 12 become a split, 9 and 11 a cut range.
            // Each of these two thus has three chances in thirteen, and every other edit one.
            switch (pick >= 9 ? (pick % 2 == 0 ? 0 : 7) : pick) {
            case 0: done = take.split(fuzz.timeNear(edges, low, high)); break;
            // The index runs from -1 to count, one too low up to one too high, so refusals are
            // tried as well.
            case 1: done = take.remove(fuzz.below(count + 2) - 1); break;
            case 2:
                if (const auto id = someCut(fuzz, take)) take.join(*id);
                break;
            case 3: {
                const auto id = someCut(fuzz, take);
                tidies = false;
                const auto transition = fuzz.coin() ? std::optional(fuzz.transition()) : std::nullopt;
                // The target has to be an identifier, so a missing one is replaced by an unknown
                // one. The source may stay empty.
                done = take.cross(id.value_or(Uuid::random()), transition, someCut(fuzz, take));
                break;
            }
            case 4: take.move(fuzz.below(count + 2) - 1, fuzz.coin(), fuzz.timeNear(edges, low, high)); break;
            case 5:
                tidies = false;
                done = take.applyTransitionToAll(fuzz.transition());
                break;
            case 6: done = take.rippleTrim(fuzz.timeNear(edges, low, high), fuzz.coin()); break;
            case 7: done = take.cutRange(fuzz.timeNear(edges, low, high), fuzz.timeNear(edges, low, high)); break;
            case 8: take.pruneOrphanCuts(); break;
            }
            // A refusal must change nothing. Otherwise the cuts must be tidy, except when the edit
            // reported nothing and there were no cuts before or after, because tidying leaves a
            // take without cuts as it is, small trims included.
            if (done && !*done) {
                ASSERT_EQ(take, before) << "step " << step;
            } else if (tidies && (take.cuts || before.cuts || done)) {
                TakeInvariants::expectTidy(take);
            }
            TakeInvariants::expectSoundReel(take, fuzz.random());
            const Reel reel = take.reel();
            mostPieces = std::max(mostPieces, reel.pieces().size());
            for (const Reel::Piece& p : reel.pieces()) crossings += reel.crossing(p.from).has_value();
            // Stops at the first bad step, since later ones would build on a broken take and hide
            // where it began.
            if (HasFatalFailure() || HasFailure()) {
                FAIL() << "step " << step;
            }
            // Start over now and then, so long edit runs and fresh takes both get their share.
            if (fuzz.below(150) == 0) {
                take = Take{};
                // The new duration can be as short as 0.1, too little for any split, so the edits
                // also face takes they can hardly change.
                take.duration = fuzz.uniform(0.1, 60);
            }
        }
    }
    // The edits must have reached many-piece reels with transitions, or the run proves little.
    EXPECT_GE(mostPieces, 5u);
    EXPECT_GT(crossings, 0);
}

TEST(EditFuzz, RandomVolumePartEditsKeepPartsApartAndLongEnough)
{
    std::size_t mostParts = 0;
    for (unsigned seed = 11; seed < 15; ++seed) {
        SCOPED_TRACE(seed);
        Fuzzer fuzz(seed);
        const double lasting = 20;
        Mix::Level level;
        for (int step = 0; step < 1000; ++step) {
            const Mix::Level before = level;
            std::vector<double> edges;
            for (const Mix::Part& p : level.pieces(lasting)) {
                edges.push_back(p.start);
                edges.push_back(p.end);
            }
            // Picks a part of the level as it is now, or an unknown identifier about one time in
            // six and whenever there are no parts.
            const auto pick = [&]() {
                const auto parts = level.pieces(lasting);
                return fuzz.below(6) == 0 || parts.empty() ? Uuid::random()
                                                       : parts[std::size_t(fuzz.below(int(parts.size())))].id;
            };
            std::optional<bool> done;
            // Three of the six draws are splits, two of them anywhere from -1 to 21 and one near
            // an edge. Removals would otherwise keep the level at few parts.
            switch (fuzz.below(6)) {
            case 4:
            case 5: done = level.split(fuzz.uniform(-1, lasting + 1), lasting); break;
            case 0: done = level.split(fuzz.timeNear(edges, -1, lasting + 1), lasting); break;
            case 1: done = level.remove(pick()); break;
            case 2: level.move(pick(), fuzz.coin(), fuzz.timeNear(edges, -1, lasting + 1), lasting); break;
            // The volume is drawn from -0.5 to 1.5, so values below 0 and above 1 reach the level
            // too.
            case 3: level.setVolume(fuzz.uniform(-0.5, 1.5), pick()); break;
            }
            // Equality is asked only if the level already had a list of parts. A refused edit on a
            // level without one is still checked for soundness below, but not for being unchanged.
            if (done && !*done && before.parts) ASSERT_EQ(level, before) << step;
            TakeInvariants::expectSoundLevel(level, lasting);
            if (HasFailure()) FAIL() << "step " << step;
            const auto parts = level.pieces(lasting);
            mostParts = std::max(mostParts, parts.size());
            if (fuzz.below(200) == 0) level = Mix::Level{};
        }
    }
    EXPECT_GE(mostParts, 4u);
}

TEST(EditFuzz, RandomAngleEditsKeepPiecesInOrderAndInsideTheirReach)
{
    std::size_t mostPieces = 0;
    for (unsigned seed = 23; seed < 27; ++seed) {
        SCOPED_TRACE(seed);
        Fuzzer fuzz(seed);
        const double lasting = 30;
        std::vector<Angle> angles;
        for (int n = 0; n < 3; ++n) {
            angles.emplace_back("angle" + std::to_string(n) + ".mov", "Angle", fuzz.uniform(5, 25), 1280, 720,
                                fuzz.uniform(-5, 20), false, false, std::nullopt);
            // The reach is worked out once, before any edit, for the same duration that the edits
            // and checks get later.
            angles.back().activateReach(lasting);
        }
        for (int step = 0; step < 1000; ++step) {
            Angle& angle = angles[std::size_t(fuzz.below(int(angles.size())))];
            std::vector<double> edges;
            for (const Angle::Piece& p : angle.pieces) {
                edges.push_back(p.start);
                edges.push_back(p.end);
            }
            // Looks only at the angle chosen for this step, and gives an unknown identifier when
            // it has no pieces or one time in six.
            const auto pick = [&]() {
                if (fuzz.below(6) == 0 || angle.pieces.empty()) return Uuid::random();
                return angle.pieces[std::size_t(fuzz.below(int(angle.pieces.size())))].id;
            };
            // Drawn even for edits that do not use it, as the failure message prints it whatever
            // the edit was.
            const double t = fuzz.timeNear(edges, -1, lasting + 1);
            const int op = fuzz.below(8);
            // The copy holds all angles, not just the chosen one, because edit 6 is handed the
            // whole list. It is printed on failure to show the state the bad edit started from.
            const auto beforeAll = angles;
            switch (op) {
            case 0: angle.show(t, lasting); break;
            case 1: angle.hide(t); break;
            case 2: angle.split(t); break;
            case 3: angle.move(pick(), fuzz.coin(), t, lasting); break;
            case 4: angle.shiftPiece(pick(), fuzz.uniform(-5, 5), lasting); break;
            case 5: angle.slide(fuzz.uniform(-3, 3), lasting); break;
            case 6: {
                // One time in four no file is named, which asks AngleList::show for no particular
                // angle.
                const auto file =
                    fuzz.below(4) == 0 ? std::nullopt : std::optional(angles[std::size_t(fuzz.below(3))].file);
                const auto before = angles;
                const auto shown = AngleList::show(angles, file, t, lasting);
                // Only a result with neither a change nor a piece promises that all angles are as
                // before. If a piece is returned, this comparison is skipped.
                if (!shown.changed && !shown.piece) ASSERT_EQ(angles, before) << step;
                break;
            }
            // The flag is drawn anew and not toggled, so an angle comes out of this edit hidden
            // one time in four.
            case 7: angle.isHidden = fuzz.below(4) == 0; break;
            }
            TakeInvariants::expectAnglePieces(angles, lasting);
            if (HasFailure()) {
                for (const Angle& a : beforeAll) {
                    std::cerr << a.file << (a.isHidden ? " hidden" : "") << ":";
                    for (const auto& s : a.spans) std::cerr << " span " << s.start << ".." << s.end;
                    for (const auto& p : a.pieces) std::cerr << " piece " << p.start << ".." << p.end;
                    std::cerr << "\n";
                }
                FAIL() << "step " << step << " op " << op << " t " << t << " on " << angle.file;
            }
            for (const Angle& a : angles) mostPieces = std::max(mostPieces, a.pieces.size());
        }
    }
    // At least one angle must have reached four pieces, or the order of pieces was hardly put to
    // the test.
    EXPECT_GE(mostPieces, 4u);
}
