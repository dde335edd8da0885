/*
 * Tests the path a recorded pointer takes once it is put on an even grid and smoothed.
 * CursorPath::Base does the work that does not depend on smoothing: it resamples the track at 240
 * steps a second and sorts clicks, looks, breaks and moments of activity. A CursorPath adds the
 * smoothing with a spring and answers questions about a moment: position, look, press, ripples and
 * presence. One Base can serve several paths with different smoothing, as the tests use it. A grid
 * index divided by 240 is the time in seconds.
 */
#include <RodeDid/CursorPath.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace RodeDid;
using FoundationKit::Point;

namespace {

// Missing y values become 0.5, as many as there are x values. This has to happen before x is moved
// from, or its size could no longer be relied on.
CursorTrack trackOf(std::vector<double> t, std::vector<double> x, std::vector<double> y = {})
{
    CursorTrack track;
    if (y.empty()) y.assign(x.size(), 0.5);
    track.t = std::move(t);
    track.x = std::move(x);
    track.y = std::move(y);
    return track;
}

// A pointer moving steadily left to right over ten seconds, sampled 120 times a second.
CursorTrack sweep(double duration = 10)
{
    CursorTrack track;
    for (int i = 0; i <= static_cast<int>(duration * 120); ++i) {
        const double t = i / 120.0;
        track.t.push_back(t);
        track.x.push_back(t / duration);
        track.y.push_back(0.5 + 0.2 * std::sin(t));
    }
    return track;
}

} // namespace

TEST(CursorPathBase, GridCoversTheDurationExactly)
{
    // One sample at 0 and one for each step up to the end. A part step is rounded up: 1.001 s is
    // 240.24 steps, so 241 steps and 242 samples.
    const std::pair<double, std::size_t> cases[] = {{1, 241}, {1.001, 242}, {0.5, 121}};
    for (auto [duration, length] : cases) {
        CursorPath::Base base(trackOf({0}, {0.3}), duration, {}, true, true);
        EXPECT_EQ(base.rawX.size(), length) << duration;
        EXPECT_EQ(base.rawY.size(), length) << duration;
        EXPECT_TRUE(base.held.empty()) << "no clicks, no hold";
    }
}

TEST(CursorPathBase, EmptyTrackOrNoDurationGivesAnEmptyPathThatStillAnswersFromClicks)
{
    CursorTrack clicksOnly;
    clicksOnly.clicks = {{1, 1.02, 0, 0.5, 0.5}};
    clicksOnly.looks = {{0, CursorKind::text, std::nullopt}};
    CursorTrack zeroLength = sweep();
    zeroLength.clicks = clicksOnly.clicks;
    zeroLength.looks = clicksOnly.looks;
    // The first track has clicks and no positions; the others have positions but a zero, negative
    // or NaN duration. All four must end in the same empty path.
    const std::pair<CursorTrack, double> cases[] = {{clicksOnly, 10}, {zeroLength, 0}, {zeroLength, -1},
                                                    {zeroLength, std::nan("")}};
    for (const auto& [track, duration] : cases) {
        CursorPath path(track, duration, 0.45, true, {});
        EXPECT_TRUE(path.isEmpty());
        EXPECT_TRUE(path.activity.empty());
        EXPECT_EQ(path.position(1), (Point{0, 0}));
        EXPECT_EQ(path.look(5)->kind, CursorKind::text);
        // The click lasts 0.02 s, but a press is held down for at least 0.09 s, and that is the
        // span counted.
        EXPECT_EQ(path.maxClickSpan, 0.09);
        EXPECT_EQ(path.ripples(1.1).size(), 1u);
        // Presence needs collected activity, which an empty path lacks, so it is 0 even at the
        // click.
        EXPECT_EQ(path.presence(1), 0);
    }
    // The press needs no positions; a zero duration still presses (the clicks are kept).
    EXPECT_EQ(CursorPath(clicksOnly, 10, 0.45, true, {}).press(1.06), 1);
}

TEST(CursorPathBase, ResamplesTheTrackOntoTheGrid)
{
    CursorPath::Base line(trackOf({0, 1}, {0, 1}), 1, {}, false, false);
    EXPECT_EQ(line.rawX[120], 0.5f);
    EXPECT_EQ(line.rawX[240], 1.0f);
    CursorPath::Base late(trackOf({0.5, 0.75}, {0.2, 0.4}), 1, {}, false, false);
    EXPECT_EQ(late.rawX[0], 0.2f);   // before the first sample
    // Index 150 is half way between the samples at 0.5 s and 0.75 s, so it gets the mean of 0.2
    // and 0.4. Outside the samples the nearest one is repeated.
    EXPECT_EQ(late.rawX[150], 0.3f); // 0.625 s
    EXPECT_EQ(late.rawX[240], 0.4f); // after the last
}

TEST(CursorPathBase, BreaksAreTheTracksAndTheCutsInsideTheDurationOnceEach)
{
    CursorTrack track = sweep();
    track.breaks = std::vector<double>{2.0, 10, 0, 7.5, 2.0};
    CursorPath::Base base(track, 10, {2.0, 12, -1, 3.25}, false, false);
    // Both lists are merged, sorted and freed of repeats. The values 0 and 10 go too, since a
    // break on an end of the take separates nothing.
    EXPECT_EQ(base.breaks, (std::vector<double>{2.0, 3.25, 7.5}));
}

TEST(CursorPathBase, ClicksAndLooksAreSortedStablyAndActivityCollectsEveryMoment)
{
    CursorTrack track = trackOf({0.5, 1}, {0.1, 0.2});
    track.clicks = {{3, 3.5, 0, 0.1, 0.1}, {2, 2.05, 1, 0.2, 0.2}, {3, 3.1, 2, 0.3, 0.3}};
    track.looks = {{4, CursorKind::link, std::nullopt}, {0, CursorKind::arrow, std::nullopt}};
    CursorPath::Base base(track, 5, {}, true, true);
    ASSERT_EQ(base.clicks.size(), 3u);
    EXPECT_EQ(base.clicks[0].down, 2);
    // Both clicks at 3 keep their recorded order, button 0 before button 2, which an unstable sort
    // would not promise.
    EXPECT_EQ(base.clicks[1].button, 0);
    EXPECT_EQ(base.clicks[2].button, 2);
    EXPECT_EQ(base.looks[0].kind, CursorKind::arrow);
    // Two samples and the down and up times of three clicks, sorted with the repeated 3 kept. The
    // times of the looks do not count as activity.
    EXPECT_EQ(base.activity, (std::vector<double>{0.5, 1, 2, 2.05, 3, 3, 3.1, 3.5}));
    EXPECT_EQ(base.maxClickSpan, 0.5);
    // Without the two flags the Base leaves out the activity and hold lists, for paths that need
    // neither.
    CursorPath::Base lean(track, 5, {}, false, false);
    EXPECT_TRUE(lean.activity.empty());
    EXPECT_TRUE(lean.held.empty());
}

TEST(CursorPathSmoothing, SmallSmoothingKeepsTheRawGridAndLargeSmoothingIsCapped)
{
    CursorTrack track = sweep();
    track.clicks = {{5, 5.5, 0, 0.5, 0.5}};
    CursorPath::Base base(track, 10, {}, true, true);
    CursorPath raw(base, 0.01, true);
    // Up to and including 0.01 the grid is taken over untouched; just above it the spring already
    // changes the values.
    EXPECT_EQ(raw.xs, base.rawX);
    EXPECT_EQ(raw.ys, base.rawY);
    EXPECT_NE(CursorPath(base, 0.0100001, true).xs, base.rawX);
    // Smoothing above 1 behaves exactly like 1.
    EXPECT_EQ(CursorPath(base, 1.5, false).xs, CursorPath(base, 1, false).xs);
}

TEST(CursorPathSmoothing, SpringLeadsTheMotionSoASteadySweepIsNotLate)
{
    CursorPath::Base base(sweep(), 10, {}, false, false);
    CursorPath path(base, 0.45, false);
    // Well after the start the smoothed pointer sits on the recorded one within a small fraction.
    for (double t : {3.0, 5.0, 8.0}) EXPECT_NEAR(path.position(t).x, t / 10, 0.002) << t;
    // A path without a lead would lag 2/ω ≈ 88 ms, almost 0.009 of the width here.
}

TEST(CursorPathSmoothing, SingleSampleStaysPut)
{
    CursorPath path(trackOf({2}, {0.3}), 3, 0.8, false, {});
    // A lone sample fills the grid, and the spring starts at rest on it, so neither the lead nor
    // the start may cause a drift.
    for (float x : path.xs) EXPECT_FLOAT_EQ(x, 0.3f);
}

TEST(CursorPathSmoothing, BreakRestartsTheSpringAtRestAndHidesWhatLiesBeyond)
{
    // Still at 0.2 until the break at 5 s, then still at 0.8.
    CursorTrack track = trackOf({0, 4.999, 5, 10}, {0.2, 0.2, 0.8, 0.8});
    CursorPath cut(track, 10, 0.6, false, {5.0});
    EXPECT_FLOAT_EQ(cut.xs[1200], 0.8f); // restarted at rest on the raw position at 5 s
    // The spring looks ahead to make up for its lag, and this look must not pass the break, or the
    // pointer would start towards 0.8 too soon.
    for (std::size_t i = 0; i < 1200; ++i) ASSERT_NEAR(cut.xs[i], 0.2f, 1e-6) << i;
    CursorPath whole(track, 10, 0.6, false, {});
    EXPECT_GT(whole.xs[1190], 0.21f); // without the break the spring sets off early
    track.breaks = std::vector<double>{5.0};
    // A break in the track has the same effect as one handed in as a cut.
    EXPECT_EQ(CursorPath(track, 10, 0.6, false, {}).xs, cut.xs);
}

TEST(CursorPathSmoothing, HoldingKeepsThePointerOnItsRecordedPositionAroundAPress)
{
    CursorTrack track = sweep();
    track.clicks = {{2.07, 2.5, 0, 0.2, 0.5}};
    CursorPath::Base base(track, 10, {}, true, true);
    // The hold builds up before the press, so the pointer glides to its recorded place: 0.07 s
    // ahead it is half way.
    EXPECT_NEAR(base.held[480], 0.5f, 1e-5); // 2 s, half way up
    for (int j = 497; j <= 600; ++j) ASSERT_EQ(base.held[j], 1.0f) << j; // 2.0708 s to 2.5 s
    EXPECT_EQ(base.held[400], 0.0f);
    EXPECT_EQ(base.held[700], 0.0f);
    CursorPath held(base, 0.9, true);
    CursorPath free(base, 0.9, false);
    // Where the hold is 1 the path is the recorded position, even under strong smoothing. The path
    // without holding differs there, and both agree well before the press.
    for (int j = 497; j <= 600; ++j) ASSERT_FLOAT_EQ(held.xs[j], base.rawX[j]) << j;
    EXPECT_NE(free.xs[550], base.rawX[550]);
    EXPECT_EQ(held.xs[300], free.xs[300]);
}

TEST(CursorPathQueries, PositionInterpolatesTheGridAndClampsTime)
{
    CursorPath path(trackOf({0, 1}, {0, 1}), 1, 0, false, {});
    // Half a step between two grid points, so the value must be interpolated and not taken from
    // the nearest one.
    EXPECT_NEAR(path.position(0.5 + 0.5 / 240).x, 0.5 + 0.5 / 240, 1e-6);
    EXPECT_EQ(path.position(-3).x, 0);
    EXPECT_EQ(path.position(7).x, 1);
    // NaN slips through ordinary comparisons and would give a meaningless index, so it has to be
    // turned into the start.
    EXPECT_EQ(path.position(std::nan("")).x, 0);
}

TEST(CursorPathQueries, LookIsTheLastOneStartedOrElseTheFirst)
{
    CursorTrack track = sweep();
    track.looks = {{3, CursorKind::text, std::nullopt}, {0.5, CursorKind::arrow, std::nullopt}};
    CursorPath path(track, 10, 0.45, true, {});
    // No look has started at 0, so the earliest one is used although it begins at 0.5. A look
    // counts from its very start, as at 3.
    EXPECT_EQ(path.look(0)->kind, CursorKind::arrow);
    EXPECT_EQ(path.look(2.99)->kind, CursorKind::arrow);
    EXPECT_EQ(path.look(3)->kind, CursorKind::text);
    EXPECT_FALSE(CursorPath(sweep(), 10, 0.45, true, {}).look(1));
}

TEST(CursorPathQueries, PressEasesInHoldsAndEasesOut)
{
    CursorTrack track = sweep();
    track.clicks = {{1, 1.02, 0, 0.5, 0.5}};
    CursorPath path(track, 10, 0.45, true, {});
    // Easing in takes 0.045 s, so 0.03 s gives 2/3. The click is up at 1.02 but is held to 1.09,
    // and easing out takes 0.18 s, which makes 1.18 the half way point.
    const std::pair<double, double> cases[] = {{0.99, 0}, {1, 0},    {1.03, 2.0 / 3}, {1.05, 1}, {1.09, 1},
                                               {1.18, 0.5}, {1.27, 0}, {1.5, 0}};
    for (auto [time, press] : cases) EXPECT_NEAR(path.press(time), press, 1e-9) << time;
    EXPECT_EQ(CursorPath(sweep(), 10, 0.45, true, {}).press(1.05), 0);
}

TEST(CursorPathQueries, RipplesLastHalfASecondFromTheSmoothedPosition)
{
    CursorTrack track = sweep();
    track.clicks = {{1, 1.1, 0, 0.9, 0.9}, {1.3, 1.4, 0, 0.9, 0.9}};
    CursorPath path(track, 10, 0.45, true, {});
    auto both = path.ripples(1.4);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NEAR(both[0].progress, 0.4 / 0.55, 1e-9);
    // The ripple sits where the smoothed pointer was at the press, not at the click's recorded
    // 0.9, so it matches the pointer that is drawn.
    EXPECT_EQ(both[0].centre, path.position(1));
    EXPECT_NEAR(both[1].progress, 0.1 / 0.55, 1e-9);
    // A ripple lasts 0.55 s and its last moment is included, so the one from 1 is still there with
    // progress 1 and is gone at 1.56.
    auto last = path.ripples(1.55);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].progress, 1);
    EXPECT_EQ(path.ripples(1.56).size(), 1u);
    EXPECT_TRUE(path.ripples(0.99).empty());
}

TEST(CursorPathQueries, NoPressOrRippleReachesAcrossABreak)
{
    CursorTrack track = sweep();
    track.clicks = {{4.9, 5.3, 0, 0.5, 0.5}};
    CursorPath path(track, 10, 0.45, true, {5.0});
    // The button is still down at 5.1, but the press began before the break at 5. Just before the
    // break both effects are there as usual.
    EXPECT_EQ(path.press(5.1), 0);
    EXPECT_TRUE(path.ripples(5.1).empty());
    EXPECT_EQ(path.press(4.99), 1);
    EXPECT_EQ(path.ripples(4.99).size(), 1u);
}

TEST(CursorPathQueries, PresenceFadesAroundActivity)
{
    CursorTrack track = trackOf({1, 10}, {0.5, 0.5});
    CursorPath path(track, 12, 0.45, true, {});
    // Presence fades in over the 0.18 s before a moment of activity, stays full for 1.6 s after it
    // and fades out over 0.35 s. From the sample at 1 that gives half at 0.91 and at 2.775.
    const std::pair<double, double> cases[] = {{0.5, 0},   {0.82, 0},  {0.91, 0.5}, {1, 1},    {2.6, 1},
                                               {2.775, 0.5}, {3, 0},   {9.91, 0.5}, {10.5, 1}, {11.775, 0.5}};
    for (auto [time, presence] : cases) EXPECT_NEAR(path.presence(time), presence, 1e-9) << time;
    CursorPath lean(track, 12, 0.45, false, {});
    // Built without holding, the path collects no activity, so presence is 0 even right on a
    // sample.
    EXPECT_EQ(lean.presence(1), 0);
    EXPECT_EQ(lean.presence(5), 0);
}
