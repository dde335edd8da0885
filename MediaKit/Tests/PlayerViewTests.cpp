/*
 * Checks a player view against a scripted player whose pictures the tests set by hand. One group
 * counts the callback given to the view at construction, which should run once for a player's
 * first picture and again after a swap to another player. The rest grab the widget or read its
 * held picture to check scaling, swapping and what stays up during a seek. The callback arrives
 * through the event loop, so tests must pump events before they read the count.
 */
#include "DrawingFixtures.h"

#include <MediaKit/PlayerView.h>
#include <MediaKit/ScriptedPlayer.h>

#include <AsyncKit/TestClock.h>

#include "TestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace MediaKit;

namespace {

EnginePlayer::Shown shown(QColor colour) { return {DrawingFixtures::flat(160, 90, colour), 0, 1.0 / 30}; }

// Lets queued events and the view's watch run for a while.
void settle(int ms = 80)
{
    // The deadline runs on real time, as no test advances the TestClock. The short sleep keeps the
    // loop from spinning when no events are queued.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

} // namespace

TEST(PlayerView, TellsOnceAfterMakingItWhenThePlayerAlreadyHasAPicture)
{
    AsyncKit::TestClock clock;
    auto player = std::make_shared<ScriptedPlayer>(clock);
    player->show(shown(Qt::red));
    int calls = 0;
    PlayerView view(player, false, [&] { ++calls; }, clock);
    EXPECT_EQ(calls, 0) << "never inside the making";
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(view.isReadyForDisplay());
}

TEST(PlayerView, TellsWhenALateFirstPictureArrivesAndAgainForASwappedPlayer)
{
    AsyncKit::TestClock clock;
    auto player = std::make_shared<ScriptedPlayer>(clock);
    int calls = 0;
    PlayerView view(player, false, [&] { ++calls; }, clock);
    settle();
    EXPECT_EQ(calls, 0);
    player->show(shown(Qt::red));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return calls == 1; }, 2000));
    // The wait above ends at the first call; this extra time would let a wrong second call show up
    // in the count.
    settle();
    EXPECT_EQ(calls, 1);

    view.setPlayer(player);
    settle();
    EXPECT_EQ(calls, 1) << "the same player changes nothing";

    auto next = std::make_shared<ScriptedPlayer>(clock);
    view.setPlayer(next);
    settle();
    EXPECT_EQ(calls, 1);
    next->show(shown(Qt::blue));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return calls == 2; }, 2000));
}

TEST(PlayerView, WithoutOnShownNothingIsWatched)
{
    AsyncKit::TestClock clock;
    auto player = std::make_shared<ScriptedPlayer>(clock);
    PlayerView view(player, true, {}, clock);
    EXPECT_FALSE(view.watchesReadiness());
    player->show(shown(Qt::red));
    settle();
    // Readiness stays false here even with a picture up, so it can't stand for "has a picture" in
    // a view made without a callback.
    EXPECT_FALSE(view.isReadyForDisplay());
    // It still shows the picture.
    view.resize(100, 100);
    EXPECT_EQ(at(view.grab().toImage(), 50, 50), QColor(Qt::red));
}

TEST(PlayerView, FitsOrFillsOnTheGroundAndASwappedPlayerKeepsTheMode)
{
    AsyncKit::TestClock clock;
    auto red = std::make_shared<ScriptedPlayer>(clock), blue = std::make_shared<ScriptedPlayer>(clock);
    red->show(shown(Qt::red));
    blue->show(shown(Qt::blue));
    // Going through rgb() gives an opaque RGB colour, the same form at() returns, so the two
    // compare equal.
    const QColor ground(PlayerView::groundColour().rgb());

    // Fitted, 160x90 becomes 100x56.25, leaving bands of about 22 pixels: y = 5 is ground and y =
    // 50 picture.
    PlayerView fitted(red, false, {}, clock), filled(red, true, {}, clock);
    for (auto* view : {&fitted, &filled}) view->resize(100, 100);
    // 16:9 in a square: fitted leaves bands above and below, filled covers it.
    EXPECT_EQ(at(fitted.grab().toImage(), 50, 5), ground);
    EXPECT_EQ(at(fitted.grab().toImage(), 50, 50), QColor(Qt::red));
    EXPECT_EQ(at(filled.grab().toImage(), 50, 5), QColor(Qt::red));

    fitted.setPlayer(blue);
    filled.setPlayer(blue);
    EXPECT_FALSE(fitted.fills());
    EXPECT_TRUE(filled.fills());
    EXPECT_EQ(at(fitted.grab().toImage(), 50, 5), ground);
    EXPECT_EQ(at(fitted.grab().toImage(), 50, 50), QColor(Qt::blue));
    EXPECT_EQ(at(filled.grab().toImage(), 50, 5), QColor(Qt::blue));
}

TEST(PlayerView, KeepsTheLastPictureWhileASeekDecodes)
{
    AsyncKit::TestClock clock;
    auto player = std::make_shared<ScriptedPlayer>(clock);
    PlayerView view(player, false, {}, clock);
    EXPECT_FALSE(view.picture());
    player->show(shown(Qt::red));
    ASSERT_TRUE(view.picture());
    // An empty show stands for the seek's gap; the red picture must outlast it.
    player->show(std::nullopt);
    ASSERT_TRUE(view.picture());
    EXPECT_EQ(at(view.picture()->frame.image(), 0, 0), QColor(Qt::red));

    view.setPlayer(std::make_shared<ScriptedPlayer>(clock));
    EXPECT_FALSE(view.picture()) << "a swapped player starts without a picture";
}

TEST(PlayerView, PlacedPictures)
{
    const QRectF area(0, 0, 200, 100);
    // Fitting takes the smaller scale, min(2, 1) = 1, and centres: x = (200 - 100) / 2 = 50.
    EXPECT_EQ(PlayerView::placed({100, 100}, area, false), QRectF(50, 0, 100, 100));
    // Filling takes the larger, 2, so the picture overhangs: y = (100 - 200) / 2 = -50.
    EXPECT_EQ(PlayerView::placed({100, 100}, area, true), QRectF(0, -50, 200, 200));
    // A zero width gives no ratio to scale by, so the whole area comes back.
    EXPECT_EQ(PlayerView::placed({0, 100}, area, true), area);
}
