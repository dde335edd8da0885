/*
 * Pins the arithmetic behind the dot-drawn controls: how many dots fit, which are lit for a share
 * or a running phase, and how pointer positions turn into slider values. Static functions are
 * checked with plain numbers, and real widgets are driven through mouse, timer and accessibility
 * paths to show that they follow the same rules. Slider values outside a range are expected to
 * clamp, and a range without span to give a defined result.
 */
#include <DesignKit/DotGround.h>
#include <DesignKit/DotRow.h>
#include <DesignKit/DotSlider.h>

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

using namespace DesignKit;

namespace {
int litCount(int count, double fraction)
{
    int lit = 0;
    for (int i = 0; i < count; ++i) lit += DotRow::isLit(i, count, fraction) ? 1 : 0;
    return lit;
}

std::vector<int> litRunning(int count, double phase)
{
    std::vector<int> lit;
    for (int i = 0; i < count; ++i) {
        if (DotRow::isLitRunning(i, count, phase)) lit.push_back(i);
    }
    return lit;
}
} // namespace

// The width is divided by seven and rounded down, but not below one dot: 20 / 7 gives 2, 100 / 7
// gives 14, and widths 6 and 0 still give 1.
TEST(DotRow, CountsOneDotPerSevenPoints)
{
    EXPECT_EQ(DotRow::dotCount(20), 2);
    EXPECT_EQ(DotRow::dotCount(6), 1);
    EXPECT_EQ(DotRow::dotCount(0), 1);
    EXPECT_EQ(DotRow::dotCount(100), 14);
}

TEST(DotRow, LightsTheDoneShare)
{
    // 14 × 0.25 is 3.5, and the half-covered fourth dot counts as lit.
    EXPECT_EQ(litCount(14, 0.25), 4);
    EXPECT_EQ(litCount(14, 1), 14);
    EXPECT_EQ(litCount(14, 1.7), 14);
    EXPECT_EQ(litCount(14, 0), 0);
    EXPECT_EQ(litCount(10, 0.5), 5);
    EXPECT_EQ(litCount(10, -0.2), 0);
}

TEST(DotRow, RunningWindowEntersCrossesAndLeaves)
{
    // The window is three dots wide and lights dot i while a <= i < a + 3. The 13 is ten dots plus
    // that width, so a pass starts and ends out of sight. Phase 1/13 gives a = -2 and only dot 0;
    // 5/13 gives a = 2 and dots 2 to 4; 12.5/13 gives a = 9.5, already past dot 9.
    const int n = 10; // a = phase × 13 − 3
    EXPECT_TRUE(litRunning(n, 0).empty());
    EXPECT_EQ(litRunning(n, 1.0 / 13), (std::vector<int>{0}));
    EXPECT_EQ(litRunning(n, 5.0 / 13), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(litRunning(n, 12.5 / 13).empty());
    // One pass takes 1.2 seconds, so 0.6 is half way, and 0.3 after a thousand whole passes is a
    // quarter.
    EXPECT_DOUBLE_EQ(DotRow::phaseAt(0.6), 0.5);
    EXPECT_NEAR(DotRow::phaseAt(1.2 * 1000 + 0.3), 0.25, 1e-9);
}

TEST(DotRow, ReducedMotionStopsTheFrames)
{
    DotRow row;
    row.resize(100, 8);
    row.show();
    auto* timer = row.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    row.setReduceMotion(true);
    EXPECT_FALSE(timer->isActive());
    row.setReduceMotion(false);
    // Reduced motion is off again by now, so it is the known fraction that has to keep the timer
    // idle.
    row.setFraction(0.4);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(row.accessibleDescription(), "40 percent");
}

TEST(DotGround, DotsOnlyWhereTheCentreFits)
{
    EXPECT_EQ(DotGround::dotsPath({14, 14}, 14).toFillPolygons().size(), 1);
    EXPECT_EQ(DotGround::dotsPath({14, 14}, 14).boundingRect().center(), QPointF(7, 7));
    // A centre on the edge does not count: the first one lies at 7, so a 7 by 7 area stays empty,
    // while 140 by 28 holds 10 × 2 centres.
    EXPECT_TRUE(DotGround::dotsPath({7, 7}, 14).isEmpty());
    EXPECT_EQ(DotGround::dotsPath({140, 28}, 14).toFillPolygons().size(), 20);
    EXPECT_TRUE(DotGround::dotsPath({100, 100}, -3).isEmpty());
    EXPECT_TRUE(DotGround::dotsPath({100, 100}, 0).isEmpty());
}

TEST(DotSlider, FractionClampsIntoTheRange)
{
    DotSlider::Range unit{0, 1};
    EXPECT_EQ(DotSlider::fraction(-3, unit), 0);
    EXPECT_EQ(DotSlider::fraction(5, unit), 1);
    EXPECT_EQ(DotSlider::fraction(0.25, unit), 0.25);
    // There is no span to divide by here: the bound itself gives 0 and a value above it gives 1.
    DotSlider::Range flat{2, 2};
    EXPECT_EQ(DotSlider::fraction(2, flat), 0);
    EXPECT_EQ(DotSlider::fraction(2.1, flat), 1);
}

TEST(DotSlider, HalfLightsTheFirstFifteenOfThirtyDots)
{
    int lit = 0;
    // Dot i sits at i / 29 along the track: 14 / 29 is about 0.483 and lit, 15 / 29 is about 0.517
    // and dark.
    for (int i = 0; i < 30; ++i) lit += DotSlider::isLit(i, 30, 0.5) ? 1 : 0;
    EXPECT_EQ(lit, 15);
    EXPECT_TRUE(DotSlider::isLit(14, 30, 0.5));
    EXPECT_FALSE(DotSlider::isLit(15, 30, 0.5));
    EXPECT_TRUE(DotSlider::isLit(0, 1, 0)); // one dot sits at the left end
    EXPECT_TRUE(DotSlider::isLit(0, 30, 0));
    EXPECT_FALSE(DotSlider::isLit(1, 30, 0));
}

TEST(DotSlider, ValueFromPosition)
{
    struct Case {
        double x, width, lower, upper, value;
    };
    // The track is inset by 6 at both ends, so a width of 212 leaves 200 of travel: x = 56 is a
    // quarter of the way, and 10 + 0.25 × 20 = 15. At width 10 the insets leave no travel, yet x =
    // 7 still has to give the upper bound.
    const Case cases[] = {
        {6, 212, 0, 1, 0},      {106, 212, 0, 1, 0.5},  {206, 212, 0, 1, 1},     {-40, 212, 0, 1, 0},
        {500, 212, 0, 1, 1},    {56, 212, 10, 30, 15},  {7, 13, 0, 1, 1},        {6.5, 13, 0, 1, 0.5},
        {7, 10, 0, 1, 1},       {100, 212, 2, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DotSlider::valueAt(c.x, c.width, {c.lower, c.upper}), c.value) << c.x << " in " << c.width;
}

TEST(DotSlider, DragClickDoubleClickAndSteps)
{
    DotSlider slider(0.2, {0, 1}, 30, 0.75);
    slider.resize(212, 24);
    std::vector<double> reported;
    slider.onChange([&](double v) { reported.push_back(v); });

    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(106, 12));
    EXPECT_DOUBLE_EQ(slider.value(), 0.5);
    QTest::mouseMove(&slider, QPoint(500, 12));
    // Built by hand so that the left button is stated as held during the move; x = 500 is past the
    // end and clamps to 1.
    QMouseEvent move(QEvent::MouseMove, QPointF(500, 12), QPointF(500, 12), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&slider, &move);
    EXPECT_DOUBLE_EQ(slider.value(), 1);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(500, 12));

    // The position alone would give (20 - 6) / 200 = 0.07, but a double click goes to the default
    // value.
    QTest::mouseDClick(&slider, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_DOUBLE_EQ(slider.value(), 0.75);
    EXPECT_EQ(slider.accessibilityValue(), "75 percent");

    slider.accessibilityIncrement();
    EXPECT_DOUBLE_EQ(slider.value(), 0.8);
    slider.setValue(0.99);
    slider.accessibilityIncrement();
    EXPECT_DOUBLE_EQ(slider.value(), 1);
    EXPECT_DOUBLE_EQ(reported.back(), 1);

    slider.setValue(0.125);
    EXPECT_EQ(slider.accessibilityValue(), "12 percent");
}

TEST(DotSlider, DefaultsAreClampedAndOptional)
{
    DotSlider withHighDefault(0.3, {0, 1}, 30, 2.0);
    withHighDefault.resize(200, 24);
    QTest::mouseDClick(&withHighDefault, Qt::LeftButton, {}, QPoint(6, 12));
    EXPECT_DOUBLE_EQ(withHighDefault.value(), 1);

    DotSlider noDefault(0.3, {0, 1}, 30);
    noDefault.resize(200, 24);
    std::vector<double> reported;
    noDefault.onChange([&](double v) { reported.push_back(v); });
    // Without a default the double click changes nothing and reports nothing, although its
    // position would stand for about 0.77.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(150, 12), QPointF(150, 12), Qt::LeftButton,
                       Qt::LeftButton, {});
    QApplication::sendEvent(&noDefault, &second);
    EXPECT_DOUBLE_EQ(noDefault.value(), 0.3);
    EXPECT_TRUE(reported.empty());

    DotSlider flat(2, {2, 2}, 30, 2.0);
    flat.resize(200, 24);
    flat.accessibilityDecrement();
    EXPECT_DOUBLE_EQ(flat.value(), 2);
}

TEST(DotSlider, IsOneAdjustableAccessibleElement)
{
    DotSlider slider(0.125, {0, 1}, 30);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Slider);
    EXPECT_EQ(element->text(QAccessible::Value), "12 percent");
    EXPECT_EQ(element->childCount(), 0);
    ASSERT_NE(element->actionInterface(), nullptr);
    // One step is 0.05 on this range, so 0.125 becomes 0.175 on the widget and in the value
    // interface alike.
    element->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_DOUBLE_EQ(slider.value(), 0.175);
    ASSERT_NE(element->valueInterface(), nullptr);
    EXPECT_DOUBLE_EQ(element->valueInterface()->currentValue().toDouble(), 0.175);
    EXPECT_DOUBLE_EQ(element->valueInterface()->minimumStepSize().toDouble(), 0.05);
}
