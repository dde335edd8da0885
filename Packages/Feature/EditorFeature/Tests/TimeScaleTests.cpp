/*
 * Checks TimeScale, which maps seconds to horizontal points with x() and back with time(). The
 * expected numbers rest on a margin of 14 points at either side, so a width of 1028 leaves 1000 to
 * use. Folds take no width, a squeeze scales the width of one range, and zoom, offset and `taken`
 * act on top of the fitted scale. Worked examples come first; the last test then draws random
 * scales and checks that x() never goes backwards and that time() undoes it.
 */
#include <EditorFeature/Domain/Model/TimeScale.h>

#include <gtest/gtest.h>

#include <random>

using namespace EditorFeature;
using RodeDid::ClosedRange;

TEST(TimeScale, DurationZeroHasNoStretches)
{
    // The duration is taken as at least 0.001 s when dividing, so the scale stays finite: 1000 /
    // 0.001. Times are still held to 0, so 50 s lands on the left margin as well.
    const TimeScale scale(0, 1028);
    EXPECT_EQ(scale.pointsPerSecond(), 1000 / 0.001);
    EXPECT_EQ(scale.x(0), 14);
    EXPECT_EQ(scale.x(50), 14);
    EXPECT_EQ(scale.time(500), 0);
}

TEST(TimeScale, FittedScaleWithoutFolds)
{
    const TimeScale scale(1000, 1028);
    EXPECT_EQ(scale.pointsPerSecond(), 1);
    EXPECT_EQ(scale.x(0), 14);
    EXPECT_EQ(scale.x(1000), 1014);
    // Times outside 0 to 1000 are held to the ends, and so are points outside the margins when
    // going back.
    EXPECT_EQ(scale.x(-5), 14);
    EXPECT_EQ(scale.x(2000), 1014);
    EXPECT_EQ(scale.reach(), 0);
    EXPECT_EQ(scale.time(514), 500);
    EXPECT_EQ(scale.time(0), 0);
    EXPECT_EQ(scale.time(5000), 1000);

    TimeScale zoomed = scale;
    zoomed.zoom = 2;
    zoomed.offset = 100;
    EXPECT_EQ(zoomed.pointsPerSecond(), 2);
    // 500 s at 2 points each are 1000, plus the margin of 14, less the 100 scrolled away: 914.
    EXPECT_EQ(zoomed.x(500), 14 + 1000 - 100);
    // How far the offset can go: 2000 points of content less the 1000 in view.
    EXPECT_EQ(zoomed.reach(), 1000);
    zoomed.taken = 50;
    // The 50 points come off the zoomed width: (2000 - 50) / 1000 = 1.95. The reach stays at 1000,
    // so taking width does not change how far one can scroll.
    EXPECT_EQ(zoomed.pointsPerSecond(), 1.95);
    EXPECT_DOUBLE_EQ(zoomed.reach(), 1000);
}

TEST(TimeScale, FoldTakesNoWidth)
{
    // One point a second, so x - 14 is the laid time.
    const TimeScale scale(30, 1028, 1, 0, {ClosedRange{10, 20}}, 1.0);
    // Any time inside the fold lands on its start, 10. After it, the 10 folded seconds drop out:
    // 25 becomes 15 and 30 becomes 20.
    EXPECT_EQ(scale.x(15) - 14, 10);
    EXPECT_EQ(scale.x(25) - 14, 15);
    EXPECT_EQ(scale.x(30) - 14, 20);
    // The fold is a single point, so going back must choose a side: exactly on it gives the start,
    // and a hair beyond gives a time just past the end, 20.
    EXPECT_EQ(scale.time(14 + 10), 10);
    const double past = scale.time(14 + 10 + 1e-6);
    EXPECT_GT(past, 20);
    EXPECT_NEAR(past, 20, 1e-5);
    EXPECT_EQ(scale.time(14 + 15), 25);

    // Fitted: the 20 laid seconds fill the usable width.
    const TimeScale fitted(30, 1028, 1, 0, {ClosedRange{10, 20}});
    EXPECT_EQ(fitted.pointsPerSecond(), 50);
    EXPECT_EQ(fitted.x(30), 1014);
}

TEST(TimeScale, FoldsAtEitherEnd)
{
    const TimeScale start(30, 1028, 1, 0, {ClosedRange{0, 5}}, 1.0);
    EXPECT_EQ(start.x(0) - 14, 0);
    EXPECT_EQ(start.x(5) - 14, 0);
    EXPECT_EQ(start.x(30) - 14, 25);
    // A time at the very start lands past the fold.
    EXPECT_EQ(start.time(14), 5);
    // Left of the margin is held to the start too, and so gives 5 and not 0.
    EXPECT_EQ(start.time(0), 5);

    const TimeScale end(30, 1028, 1, 0, {ClosedRange{25, 30}}, 1.0);
    EXPECT_EQ(end.x(25) - 14, 25);
    EXPECT_EQ(end.x(30) - 14, 25);
    // A fold at the end gives its start, so no point leads to a time in the folded 25 to 30.
    EXPECT_EQ(end.time(14 + 25), 25);
    EXPECT_EQ(end.time(14 + 100), 25);

    // Everything folded: laid length 0, every x past the last fold is the end.
    const TimeScale all(30, 1028, 1, 0, {ClosedRange{0, 30}}, 1.0);
    EXPECT_EQ(all.x(12), 14);
    EXPECT_EQ(all.time(100), 30);
}

TEST(TimeScale, OpeningSqueezesTheRange)
{
    const TimeScale scale(1000, 1028);
    const ClosedRange range{400, 500};

    const TimeScale closed = scale.opening(range, 0, 0);
    ASSERT_TRUE(closed.squeeze());
    // 0.01 is the least factor, so a range opened from no width still has some; fraction 1 gives
    // the natural width, factor 1.
    EXPECT_EQ(closed.squeeze()->by, 0.01);
    EXPECT_EQ(closed.squeeze()->range, range);
    EXPECT_EQ(scale.opening(range, 0, 1).squeeze()->by, 1);

    // At fraction 0 the range takes about the starting width of the fitted scale.
    const TimeScale started = scale.opening(range, 100, 0);
    EXPECT_NEAR(started.x(500) - started.x(400), 100, 1e-9);
    const double u = started.squeeze()->by;
    // The factor goes in a straight line from its starting value u to 1, so half way adds half of
    // what is left.
    EXPECT_DOUBLE_EQ(scale.opening(range, 100, 0.5).squeeze()->by, u + 0.5 * (1 - u));

    // The whole zoomed width or more: the natural width before easing.
    EXPECT_EQ(scale.opening(range, 1000, 0).squeeze()->by, 1);
    // A starting width of 1000 or more would leave no room for the 900 s outside the range, so the
    // factor is held at 1.
    EXPECT_EQ(scale.opening(range, 1200, 0).squeeze()->by, 1);

    // Everything else is kept.
    TimeScale moved = scale;
    moved.offset = 30;
    moved.taken = 12;
    const TimeScale opened = moved.opening(range, 100, 0);
    EXPECT_EQ(opened.offset, 30);
    EXPECT_EQ(opened.taken, 12);
    EXPECT_EQ(opened.duration(), 1000);
}

TEST(TimeScale, EqualityComparesTheSettableFieldsOnly)
{
    const TimeScale base(100, 500, 1, 0, {ClosedRange{10, 20}}, std::nullopt, 0, TimeScale::Squeeze{{40, 50}, 0.5});
    EXPECT_EQ(base, TimeScale(100, 500, 1, 0, {ClosedRange{10, 20}}, std::nullopt, 0,
                              TimeScale::Squeeze{{40, 50}, 0.5}));
    // The same fields reached through opening and through making: equal, whatever the stretches hold.
    const TimeScale opened = TimeScale(100, 500, 1, 0, {ClosedRange{10, 20}}).opening({40, 50}, 0, 0);
    // Opening from width 0 at fraction 0 gives the least factor, 0.01, so the squeeze written out
    // here is the same.
    EXPECT_EQ(opened, TimeScale(100, 500, 1, 0, {ClosedRange{10, 20}}, std::nullopt, 0,
                                TimeScale::Squeeze{{40, 50}, 0.01}));

    TimeScale copy = base;
    // Changed and set back: a scale must not remember that it once had another zoom.
    copy.zoom = 3;
    copy.zoom = 1;
    EXPECT_EQ(copy, base);

    // Each entry differs from `base` in exactly one field, so a field left out of the comparison
    // fails on its own entry.
    std::vector<TimeScale> different;
    different.emplace_back(101, 500, 1, 0, std::vector{ClosedRange{10, 20}}, std::nullopt, 0,
                           TimeScale::Squeeze{{40, 50}, 0.5});
    different.emplace_back(100, 501, 1, 0, std::vector{ClosedRange{10, 20}}, std::nullopt, 0,
                           TimeScale::Squeeze{{40, 50}, 0.5});
    different.emplace_back(100, 500, 1, 0, std::vector{ClosedRange{10, 21}}, std::nullopt, 0,
                           TimeScale::Squeeze{{40, 50}, 0.5});
    different.emplace_back(100, 500, 1, 0, std::vector{ClosedRange{10, 20}}, std::nullopt, 0,
                           TimeScale::Squeeze{{40, 50}, 0.6});
    different.emplace_back(100, 500, 1, 0, std::vector{ClosedRange{10, 20}}, std::nullopt, 0, std::nullopt);
    // The unary plus turns each lambda into a function pointer; without it their types differ and
    // the list could not be deduced.
    for (auto change : {+[](TimeScale& s) { s.zoom = 2; }, +[](TimeScale& s) { s.offset = 1; },
                        +[](TimeScale& s) { s.pace = 1.0; }, +[](TimeScale& s) { s.taken = 1; }}) {
        TimeScale s = base;
        change(s);
        different.push_back(s);
    }
    for (const TimeScale& other : different) EXPECT_NE(other, base);
}

TEST(TimeScale, MonotoneAndInvertibleOverRandomFolds)
{
    // A fixed seed, so a failing round comes back with the same numbers on the next run.
    std::mt19937 random(1062);
    auto uniform = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int round = 0; round < 200; ++round) {
        const double duration = uniform(1, 3600);
        std::vector<double> bounds;
        const int foldCount = std::uniform_int_distribution<int>(0, 20)(random);
        for (int i = 0; i < 2 * foldCount; ++i) bounds.push_back(uniform(0, duration));
        std::sort(bounds.begin(), bounds.end());
        std::vector<ClosedRange> folds;
        // Neighbours of the sorted bounds are paired, so the folds come out in order and do not
        // overlap.
        for (std::size_t i = 0; i + 1 < bounds.size(); i += 2) folds.push_back({bounds[i], bounds[i + 1]});
        std::optional<TimeScale::Squeeze> squeeze;
        // Every third round goes without a squeeze. In the others the range may begin before 0 or
        // run past the end, and a factor above 1 widens it instead.
        if (round % 3 != 0) {
            const double a = uniform(-10, duration);
            squeeze = TimeScale::Squeeze{{a, a + uniform(0, duration / 4)}, uniform(0.01, 3)};
        }
        TimeScale scale(duration, uniform(30, 3000), uniform(1, 20), 0, folds, std::nullopt, uniform(0, 20), squeeze);
        // Drawn only now, because reach() depends on all the values the scale was made with.
        scale.offset = uniform(0, scale.reach());

        auto folded = [&folds](double t) {
            for (const ClosedRange& f : folds) {
                if (f.lower - 1e-6 <= t && t <= f.upper + 1e-6) return true;
            }
            return false;
        };
        auto nearSqueezeBound = [&squeeze](double t) {
            return squeeze && (std::abs(t - squeeze->range.lower) < 1e-6 || std::abs(t - squeeze->range.upper) < 1e-6);
        };
        std::vector<double> times;
        // A second beyond either end, so the holding to the ends is covered as well.
        for (int i = 0; i < 300; ++i) times.push_back(uniform(-1, duration + 1));
        std::sort(times.begin(), times.end());
        double last = scale.x(times.front());
        for (double t : times) {
            const double x = scale.x(t);
            // Equal is allowed, because times within a fold or beyond an end share one x.
            EXPECT_GE(x, last) << "round " << round << " t " << t;
            last = x;
            // Left out are times that x() cannot give back: with a fold from 10 to 20, 15 goes to
            // the fold's point and returns as 10. Times within 1e-6 of an end or of a squeeze
            // bound, where the slope changes, are skipped too.
            if (t <= 1e-6 || t >= duration - 1e-6 || folded(t) || nearSqueezeBound(t)) continue;
            EXPECT_NEAR(scale.time(x), t, 1e-9) << "round " << round << " t " << t;
        }
    }
}
