/*
 * Drives RecordingHUD with a hand-stepped clock and checks where its panel stands while it changes
 * between a centred countdown card and a bar. During a flight the bar rides in a separate runway
 * window, reached through travelling(), and hud.window() takes over again on landing. The tests
 * call show or hide, step to moments around the landing, and compare frames with what HUDFlight
 * computes. Some windows leave a little after the step that ends their use, so those are polled
 * with waitUntil.
 */
#include "HUDTestSupport.h"

#include <CaptureKit/RecordingHUD.h>
#include <TestSupport.h>

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace CaptureKit;
using namespace HUDTestSupport;
using FoundationKit::Date;
using FoundationKit::Point;
using FoundationKit::Rect;

namespace {

// Members are built in the order written, so clock must stay above hud and screen above visible.
// The clock is shared with the HUD: advancing it here moves a flight on.
struct PanelFlight : ::testing::Test {
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
    RecordingHUD hud{clock, standIn()};
    QScreen* screen = QGuiApplication::primaryScreen();
    Rect visible = rectOf(screen->availableGeometry());

    Rect panelFrame() const { return rectOf(hud.window()->geometry()); }
    bool runwayShown() const { return hud.travelling() && hud.travelling()->window->isVisible(); }
    // Expected frames come from HUDFlight itself, so the tests check that the HUD puts its window
    // there, not that the geometry is right.
    Rect barPlace(const RecordingPhase& phase) const { return HUDFlight::barPlace(visible, sizeOf(phase)); }
    Rect centredPlace(const RecordingPhase& phase) const { return HUDFlight::centredPlace(visible, sizeOf(phase)); }
};

} // namespace

TEST_F(PanelFlight, FirstBarWithoutCountdownFliesFromTheCentreAndLandsAtTheBarPlace)
{
    EXPECT_EQ(hud.window(), nullptr);
    EXPECT_FALSE(hud.travelling());
    hud.show(RecordingPhase::starting(), screen, false);

    ASSERT_TRUE(hud.travelling());
    const auto course =
        HUDFlight::course(Point{visible.midX(), visible.midY()}, visible, sizeOf(RecordingPhase::starting()));
    EXPECT_EQ(rectOf(hud.travelling()->window->geometry()), course.runway);
    // geometry() is relative to the bar's parent and already holds the final place, while mapTo
    // adds up the offsets as far as the runway window. The readings differ at the start because
    // the motion comes from a widget between the two.
    EXPECT_EQ(rectOf(hud.travelling()->bar->geometry()), course.rider);
    EXPECT_TRUE(hud.travelling()->window->isVisible());
    EXPECT_FALSE(hud.window()->isVisible());
    // The bar starts centred on the start point and moves toward its place.
    EXPECT_EQ(hud.travelling()->bar->mapTo(hud.travelling()->window, QPoint()), QPoint(0, 0));
    // 0.3 s is just under half of a flight that ends by 0.63 s, yet the bar must be past half the
    // distance, so it has to move faster early on.
    clock->advanceTo(0.3);
    QPoint midway = hud.travelling()->bar->mapTo(hud.travelling()->window, QPoint());
    EXPECT_GT(midway.y(), course.rider.y() / 2);
    EXPECT_LT(midway.y(), course.rider.y());

    clock->advanceTo(0.62);
    EXPECT_TRUE(hud.travelling());
    EXPECT_FALSE(hud.window()->isVisible());
    // Kept now because travelling() is empty after the landing, which falls between the 0.62 and
    // 0.63 steps.
    QWidget* runway = hud.travelling()->window;
    clock->advanceTo(0.63);
    EXPECT_FALSE(hud.travelling());
    EXPECT_TRUE(hud.window()->isVisible());
    // The runway goes once the landed panel is drawn, so the bar is never missing between the two.
    EXPECT_TRUE(runway->isVisible());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !runway->isVisible(); }));
    EXPECT_EQ(panelFrame(), barPlace(RecordingPhase::starting()));
    EXPECT_FALSE(hud.centred());
}

TEST_F(PanelFlight, CountdownShownThreeTimesKeepsItsCentreAfterADrag)
{
    hud.show(RecordingPhase::countdown(3), screen, true);
    EXPECT_EQ(panelFrame(), centredPlace(RecordingPhase::countdown(3)));
    EXPECT_TRUE(hud.window()->isVisible());
    EXPECT_FALSE(hud.travelling());
    hud.window()->move(hud.window()->pos() + QPoint(37, -20));
    const Rect dragged = panelFrame();
    hud.show(RecordingPhase::countdown(2), screen, true);
    hud.show(RecordingPhase::countdown(1), screen, true);
    EXPECT_EQ(panelFrame(), dragged);
    EXPECT_TRUE(hud.centred());
}

TEST_F(PanelFlight, CardHandsOverToTheBar)
{
    hud.show(RecordingPhase::countdown(1), screen, true);
    const Rect card = panelFrame();
    hud.show(RecordingPhase::starting(), screen, false);
    ASSERT_TRUE(hud.travelling());
    // The course starts from the card's own centre, read before the second show because that show
    // leads to the card being hidden.
    const auto course =
        HUDFlight::course(Point{card.midX(), card.midY()}, visible, sizeOf(RecordingPhase::starting()));
    EXPECT_EQ(rectOf(hud.travelling()->window->geometry()), course.runway);
    // Nothing blends here (no compositor), so the card goes at once, though never before the flying bar is
    // drawn; the 0.19 s step finds it gone.
    EXPECT_TRUE(hud.window()->isVisible());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !hud.window()->isVisible(); }));
    clock->advanceTo(0.19);
    EXPECT_FALSE(hud.window()->isVisible());
    EXPECT_TRUE(hud.travelling());
    clock->advanceTo(0.63);
    EXPECT_FALSE(hud.travelling());
    EXPECT_TRUE(hud.window()->isVisible());
    EXPECT_EQ(panelFrame(), barPlace(RecordingPhase::starting()));
    EXPECT_EQ(hud.window()->fade(), 1);
}

TEST_F(PanelFlight, RecordingArrivingInFlightLandsWithThatPhase)
{
    hud.show(RecordingPhase::starting(), screen, false);
    clock->advanceTo(0.3);
    const auto recording = RecordingPhase::recording(Date{1000});
    // The new phase goes into the flying bar without restarting it: the flight still lands by 0.63
    // s, not 0.63 s after this show, at 0.93.
    hud.show(recording, screen, false);
    ASSERT_TRUE(hud.travelling());
    EXPECT_EQ(static_cast<StandInView*>(hud.travelling()->bar)->phase(), recording);
    clock->advanceTo(0.63);
    EXPECT_FALSE(hud.travelling());
    EXPECT_EQ(hud.phase(), recording);
    EXPECT_EQ(static_cast<StandInView*>(hud.window()->findChild<StandInView*>())->phase(), recording);
    // Landed on the starting bar's centre and lower edge, at the recording bar's size.
    EXPECT_EQ(panelFrame(), HUDFlight::landing(barPlace(RecordingPhase::starting()), sizeOf(recording)));
}

TEST_F(PanelFlight, HideInFlightLeavesNothingBehind)
{
    for (bool fromCard : {false, true}) {
        SCOPED_TRACE(fromCard);
        if (fromCard) hud.show(RecordingPhase::countdown(1), screen, true);
        // The clock is not reset between passes, so times count from each set-off. If the first
        // flight leaves at 0, the second leaves at 2.0, is hidden at 2.1 and is checked at 2.19,
        // 2.63 and 4.0.
        const double setOff = clock->now();
        hud.show(RecordingPhase::starting(), screen, false);
        ASSERT_TRUE(hud.travelling());
        QWidget* runway = hud.travelling()->window;
        clock->advanceTo(setOff + 0.1);
        hud.hide();
        EXPECT_FALSE(hud.travelling());
        EXPECT_FALSE(runway->isVisible());
        EXPECT_FALSE(hud.window()->isVisible());
        // The handover and landing tests expect the card gone by 0.19 s and the bar landed by 0.63
        // s. A step left over from the cancelled flight could bring a window back there.
        for (double at : {0.19, 0.63, 2.0}) {
            clock->advanceTo(setOff + at);
            EXPECT_FALSE(runway->isVisible()) << at;
            EXPECT_FALSE(hud.window()->isVisible()) << at;
            EXPECT_FALSE(hud.travelling()) << at;
        }
    }
}

TEST_F(PanelFlight, CentredShowInFlightLandsAtOnceThenCentres)
{
    hud.show(RecordingPhase::starting(), screen, false);
    QWidget* runway = hud.travelling()->window;
    clock->advanceTo(0.2);
    hud.show(RecordingPhase::countdown(3), screen, true);
    EXPECT_FALSE(hud.travelling());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !runway->isVisible(); }));
    EXPECT_TRUE(hud.centred());
    EXPECT_EQ(panelFrame(), centredPlace(RecordingPhase::countdown(3)));
    // The overtaken flight's landing does nothing.
    clock->advanceTo(1.0);
    EXPECT_EQ(panelFrame(), centredPlace(RecordingPhase::countdown(3)));
    EXPECT_FALSE(runway->isVisible());
}

TEST_F(PanelFlight, DraggedBarKeepsItsLowerEdgeAndCentreWhenFinishingComes)
{
    hud.show(RecordingPhase::starting(), screen, false);
    clock->advanceTo(0.63);
    hud.show(RecordingPhase::recording(Date{5}), screen, false);
    EXPECT_FALSE(hud.travelling()); // a visible bar never flies again
    hud.window()->move(hud.window()->pos() + QPoint(-120, -300));
    const Rect dragged = panelFrame();
    // With a null screen the place has to come from the panel's current, dragged frame.
    hud.show(RecordingPhase::finishing(), nullptr, false);
    const Rect finishing = panelFrame();
    EXPECT_EQ(finishing.maxY(), dragged.maxY());
    // Window positions are whole pixels, so a width that changes by an odd number cannot keep its
    // centre exactly: a frame 101 wide centred on 50.5 becomes 100 wide centred on 50 or 51.
    EXPECT_NEAR(finishing.midX(), dragged.midX(), 0.5);
    EXPECT_EQ(finishing.width(), sizeOf(RecordingPhase::finishing()).width);

    hud.hide();
    EXPECT_FALSE(hud.window()->isVisible());
    // The next take's bar flies again, from the centre.
    hud.show(RecordingPhase::starting(), screen, false);
    EXPECT_TRUE(hud.travelling());
}
