#pragma once

// The promises every edited take keeps, checked after each step of the random edit runs of RodeDid and of
// the editor's change computation.
#include <RodeDid/Take.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace TakeInvariants {

using namespace RodeDid;

inline constexpr double slack = 1e-9;

// Cuts sorted, none lying strictly inside a longer one, and no trim that trims nothing.
inline void expectTidy(const Take& take)
{
    if (take.cuts) {
        const auto& cuts = *take.cuts;
        EXPECT_FALSE(cuts.empty());
        for (std::size_t i = 1; i < cuts.size(); ++i) {
            EXPECT_TRUE(cuts[i - 1].start < cuts[i].start ||
                        (cuts[i - 1].start == cuts[i].start && cuts[i - 1].end <= cuts[i].end));
        }
        for (const Cut& d : cuts) {
            for (const Cut& p : cuts) {
                EXPECT_FALSE(p.id != d.id && p.start <= d.start && d.end <= p.end && d.end - d.start < p.end - p.start);
            }
        }
    }
    if (take.trimStart) EXPECT_GT(*take.trimStart, 0.01);
    if (take.trimEnd) EXPECT_LT(*take.trimEnd, take.duration - 0.01);
}

// The kept range and the reel laid from it: pieces in order, end to end, and time mapped both ways; probed at
// times drawn from `random`.
inline void expectSoundReel(const Take& take, std::mt19937& random)
{
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    const ClosedRange kept = take.kept();
    EXPECT_LE(0, kept.lower);
    EXPECT_LE(kept.upper, take.duration);
    EXPECT_GE(kept.upper - kept.lower, std::min(Take::shortest, take.duration) - slack);

    const Reel reel = take.reel();
    const auto& pieces = reel.pieces();
    ASSERT_FALSE(pieces.empty());
    const bool fallback = pieces.size() == 1 && pieces[0].from == kept.lower && pieces[0].to == kept.upper;
    double at = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Reel::Piece& p = pieces[i];
        EXPECT_EQ(p.at, at) << i;
        at += p.to - p.from;
        EXPECT_LE(kept.lower, p.from);
        EXPECT_LE(p.to, kept.upper);
        if (!fallback) EXPECT_GE(p.length(), Reel::shortestPiece) << i;
        EXPECT_EQ(p.after.has_value(), i > 0) << i;
        if (i > 0) EXPECT_GE(p.from, pieces[i - 1].to) << i;
    }
    EXPECT_EQ(reel.length(), at);

    const auto breaks = reel.cutBreaks();
    EXPECT_TRUE(std::is_sorted(breaks.begin(), breaks.end()));
    EXPECT_GE(breaks.size(), pieces.size() - 1);

    for (int n = 0; n < 8; ++n) {
        const auto& p = pieces[std::size_t(below(int(pieces.size())))];
        const double t = p.from + uniform(0, 1) * (p.to - p.from);
        if (t >= p.to) continue;
        ASSERT_TRUE(reel.index(t)) << t;
        EXPECT_EQ(pieces[*reel.index(t)].from, p.from) << t;
        EXPECT_NEAR(reel.source(reel.output(t)), t, slack) << t;
        EXPECT_EQ(reel.kept(t), t);
        if (const auto crossing = reel.crossing(t)) {
            EXPECT_GE(crossing->progress, 0);
            EXPECT_LT(crossing->progress, 1);
        }
        const double fade = reel.edgeFade(t, uniform(-1, 5), uniform(-1, 5));
        EXPECT_GE(fade, 0);
        EXPECT_LE(fade, 1);
    }
    for (int n = 0; n < 8; ++n) {
        const double u = uniform(0, reel.length());
        EXPECT_NEAR(reel.output(reel.source(u)), u, slack) << u;
        EXPECT_TRUE(reel.holds(reel.kept(uniform(-1, take.duration + 1))));
    }
}

// A level's volume and gains within 0 ... 1, and its parts apart and no shorter than the shortest part.
inline void expectSoundLevel(const Mix::Level& level, double lasting)
{
    EXPECT_GE(level.volume, 0);
    EXPECT_LE(level.volume, 1);
    const auto parts = level.pieces(lasting);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_GE(parts[i].end - parts[i].start, Mix::Level::shortest - slack) << i;
        if (i > 0) EXPECT_GE(parts[i].start, parts[i - 1].end - slack) << i;
    }
    for (const auto& s : level.steps(lasting)) {
        EXPECT_GE(s.gain, 0);
        EXPECT_LE(s.gain, 1);
    }
}

// Each angle's pieces in order, apart, no shorter than the shortest, and inside the angle's reaches.
inline void expectAnglePieces(const std::vector<Angle>& angles, double lasting)
{
    for (const Angle& a : angles) {
        const auto reaches = a.reaches(lasting);
        for (std::size_t i = 0; i < a.pieces.size(); ++i) {
            const Angle::Piece& p = a.pieces[i];
            EXPECT_GE(p.end - p.start, Angle::shortest - 1e-6) << a.file;
            if (i > 0) EXPECT_GE(p.start, a.pieces[i - 1].end - 1e-6) << a.file;
            EXPECT_TRUE(std::any_of(reaches.begin(), reaches.end(), [&](const ClosedRange& r) {
                return r.lower - 0.001 <= p.start && p.end <= r.upper + 0.001;
            })) << a.file << " " << p.start << " " << p.end;
        }
    }
}

} // namespace TakeInvariants
