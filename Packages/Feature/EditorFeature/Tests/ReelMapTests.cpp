#include <EditorFeature/Domain/Model/ReelMap.h>

#include <RodeDid/Take.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace EditorFeature;

namespace {

// Kept 2...5, 8...10 and 15...20, laid at 0, 3 and 5.
ReelMap threePieces()
{
    return ReelMap{{ReelPiece{.from = 2, .to = 5, .at = 0},
                    ReelPiece{.from = 8, .to = 10, .at = 3, .cutBefore = FoundationKit::Uuid::random()},
                    ReelPiece{.from = 15, .to = 20, .at = 5, .cutBefore = FoundationKit::Uuid::random()}}};
}

} // namespace

TEST(ReelMap, EmptyMapAnswersNeutrally)
{
    const ReelMap empty;
    EXPECT_EQ(empty.output(3), 0);
    EXPECT_EQ(empty.source(3), 0);
    EXPECT_EQ(empty.index(3), std::nullopt);
    EXPECT_EQ(empty.kept(3.5), 3.5);
    EXPECT_EQ(empty.length(), 0);
}

TEST(ReelMap, QueriesAcrossPiecesAndGaps)
{
    const ReelMap reel = threePieces();
    struct Case {
        double source;
        double output;
        std::optional<std::size_t> index;
        double kept;
    };
    const Case cases[] = {
        {0, 0, std::nullopt, 2},    // before the first piece
        {2, 0, 0, 2},               // at the first start
        {3.5, 1.5, 0, 3.5},         // inside
        {5, 3, 0, 5},               // at a piece's end: that piece, its output end
        {6, 3, std::nullopt, 8},    // in a gap: the next piece's start
        {8, 3, 1, 8},               // at the next start
        {10, 5, 1, 10},             // the end of the middle piece
        {12, 5, std::nullopt, 15},  // the second gap
        {20, 10, 2, 20},            // the last end
        {25, 10, std::nullopt, 20}, // past the end: the output length, back to the last end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reel.output(c.source), c.output) << c.source;
        EXPECT_EQ(reel.index(c.source), c.index) << c.source;
        EXPECT_EQ(reel.kept(c.source), c.kept) << c.source;
    }
}

TEST(ReelMap, OutputToSource)
{
    const ReelMap reel = threePieces();
    struct Case {
        double output;
        double source;
    };
    const Case cases[] = {{-1, 2}, {0, 2}, {1.5, 3.5}, {3, 8}, {4, 9}, {5, 15}, {9.5, 19.5}, {10, 20}, {50, 20}};
    for (const Case& c : cases) EXPECT_EQ(reel.source(c.output), c.source) << c.output;
}

TEST(ReelMap, SplitPointBelongsToTheLaterPiece)
{
    // A split at 5 without a gap: 5 starts the later piece, and both sides lay it at 5.
    const ReelMap reel{{ReelPiece{.from = 0, .to = 5, .at = 0},
                        ReelPiece{.from = 5, .to = 9, .at = 5, .cutBefore = FoundationKit::Uuid::random()}}};
    EXPECT_EQ(reel.index(5), 1u);
    EXPECT_EQ(reel.index(4.9999), 0u);
    EXPECT_EQ(reel.output(5), 5);
    EXPECT_EQ(reel.source(5), 5);
    EXPECT_EQ(reel.source(4.5), 4.5);
    EXPECT_EQ(reel.source(6), 6);
}

TEST(PlayheadStep, StepsInOutputTimeAndHoldsWithin)
{
    const std::optional<ReelMap> reel = threePieces();
    struct Case {
        double from;
        double by;
        double to;
    };
    const Case cases[] = {
        {5, 1, 9},     // from one piece's end, across the gap into the next
        {9, -2, 4},    // backward across the gap
        {20, 1, 20},   // held at the last kept time
        {2, -1, 2},    // held at the first kept time
        {6, 0.5, 8.5}, // from a gap: the gap lays at the next start
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(PlayheadStep::step(c.from, c.by, reel), c.to) << c.from;
}

TEST(PlayheadStep, UnclampedWithOnePieceOrNone)
{
    const ReelMap one{{ReelPiece{.from = 2, .to = 5, .at = 0}}};
    EXPECT_EQ(PlayheadStep::step(5, 1, one), 6);
    EXPECT_EQ(PlayheadStep::step(0, -1, one), -1);
    EXPECT_EQ(PlayheadStep::step(3, 2, ReelMap{}), 5);
    EXPECT_EQ(PlayheadStep::step(3, -4, std::nullopt), -1);
    // A reel laid in no time at all.
    const ReelMap flat{{ReelPiece{.from = 2, .to = 2, .at = 0}, ReelPiece{.from = 4, .to = 4, .at = 0}}};
    EXPECT_EQ(PlayheadStep::step(3, 1, flat), 4);
}

// The timeline's map of a take's reel must agree with the reel the player and the exporter use.
TEST(ReelMap, AgreesWithTheTakesReelOverRandomEdits)
{
    std::mt19937 random(62);
    auto uniform = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    constexpr double slack = 1e-9;
    int cutTakes = 0;
    for (int round = 0; round < 60; ++round) {
        RodeDid::Take take;
        take.duration = uniform(5, 300);
        const int edits = std::uniform_int_distribution<int>(0, 12)(random);
        for (int e = 0; e < edits; ++e) {
            const double a = uniform(-1, take.duration + 1);
            switch (std::uniform_int_distribution<int>(0, 4)(random)) {
            case 0: take.split(a); break;
            case 1: take.cutRange(a, a + uniform(0, take.duration / 5)); break;
            case 2: take.rippleTrim(a, random() % 2 == 0); break;
            case 3: take.remove(std::uniform_int_distribution<int>(0, 4)(random)); break;
            default: take.cutRange(a, a); break;
            }
        }
        const RodeDid::Reel reel = take.reel();
        ReelMap map;
        for (const RodeDid::Reel::Piece& p : reel.pieces()) {
            map.pieces.push_back(ReelPiece{.from = p.from, .to = p.to, .at = p.at,
                                           .cutBefore = p.after ? std::optional(p.after->id) : std::nullopt});
        }
        if (map.pieces.size() > 1) ++cutTakes;
        std::vector<double> probes;
        for (const ReelPiece& p : map.pieces) {
            for (double d : {-0.01, 0.0, 0.01}) {
                probes.push_back(p.from + d);
                probes.push_back(p.to + d);
            }
        }
        for (int i = 0; i < 40; ++i) probes.push_back(uniform(-2, take.duration + 2));
        for (double t : probes) {
            EXPECT_NEAR(map.output(t), reel.output(t), slack) << "round " << round << " t " << t;
            EXPECT_EQ(map.index(t), reel.index(t)) << "round " << round << " t " << t;
            EXPECT_NEAR(map.kept(t), reel.kept(t), slack) << "round " << round << " t " << t;
        }
        for (int i = 0; i < 40; ++i) {
            const double o = uniform(-1, reel.length() + 1);
            EXPECT_NEAR(map.source(o), reel.source(o), slack) << "round " << round << " o " << o;
        }
        for (const ReelPiece& p : map.pieces) {
            EXPECT_NEAR(map.source(p.at), reel.source(p.at), slack) << "round " << round;
        }
    }
    // Most takes end up cut, or the comparison proves little.
    EXPECT_GT(cutTakes, 30);
}
