/*
 * Checks the shape of the motion curves by sampling them: the damped springs for their end points,
 * overshoot and settling time, and the slide curve for rising steadily from 0 to 1.
 */
#include <DesignKit/Spring.h>

#include <gtest/gtest.h>

#include <algorithm>

using DesignKit::Spring::Damped;

TEST(SpringTest, ASpringStartsAtZeroOvershootsOnlyWhenUnderdampedAndEndsExactlyAtOne)
{
    struct Case {
        Damped spring;
        bool overshoots;
    };
    for (const Case& c : {Case{{0.36, 0.78}, true}, Case{{0.55, 0.72}, true}, Case{{0.32, 1}, false}}) {
        SCOPED_TRACE(c.spring.response);
        const double end = c.spring.settlesAfter();
        // Exact comparisons on purpose: an animation has to begin and rest on its true end values,
        // not a hair beside them.
        EXPECT_EQ(c.spring.at(0), 0);
        EXPECT_EQ(c.spring.at(end), 1);
        double highest = 0;
        double lastMiss = 0;
        // Samples strictly between the two ends. lastMiss keeps the latest share of the time at
        // which the value was still more than a thousandth from 1.
        for (int i = 1; i < 1000; ++i) {
            const double value = c.spring.at(end * i / 1000);
            highest = std::max(highest, value);
            if (std::abs(value - 1) > 0.001) lastMiss = double(i) / 1000;
        }
        EXPECT_EQ(highest > 1, c.overshoots);
        // Settled within a thousandth only near the end, not long before: the time is not padded.
        EXPECT_GT(lastMiss, 0.3);
    }
    // Slower and softer settles later.
    EXPECT_LT((Damped{0.36, 0.78}.settlesAfter()), (Damped{0.55, 0.72}.settlesAfter()));
}

TEST(SpringTest, TheSlideCurveRunsFromZeroToOneWithoutPassingIt)
{
    const QEasingCurve curve = DesignKit::Spring::curve();
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0), 0);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(1), 1);
    double last = 0;
    for (int i = 1; i <= 100; ++i) {
        const double value = curve.valueForProgress(i / 100.0);
        EXPECT_GE(value, last);
        // The slack allows for floating-point rounding only, not for a visible overshoot.
        EXPECT_LE(value, 1 + 1e-12);
        last = value;
    }
}
