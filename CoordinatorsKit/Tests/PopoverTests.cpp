#include <CoordinatorsKit/Popover.h>

#include <TestSupport.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace CoordinatorsKit;

TEST(Popover, OpensOnTheNamedSideInsideItsWindowAndWhollyOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect window(100, 100, 1200, 800);
    const QSize size(248, 300);
    struct Case {
        const char* name;
        QRect anchor;
        ArrowEdge edge;
        QRect expected;
    };
    const std::vector<Case> cases = {
        {"below, centred on the anchor", QRect(600, 200, 100, 26), ArrowEdge::bottom, QRect(525, 226, 248, 300)},
        {"above", QRect(600, 700, 100, 26), ArrowEdge::top, QRect(525, 400, 248, 300)},
        {"to the left", QRect(600, 400, 20, 20), ArrowEdge::leading, QRect(352, 259, 248, 300)},
        {"to the right", QRect(600, 400, 20, 20), ArrowEdge::trailing, QRect(620, 259, 248, 300)},
        {"near the window's left edge: kept inside it, not centred off it", QRect(110, 130, 120, 26),
         ArrowEdge::bottom, QRect(100, 156, 248, 300)},
        {"near the window's right edge", QRect(1250, 130, 40, 26), ArrowEdge::bottom, QRect(1052, 156, 248, 300)},
        {"no room below: above instead", QRect(600, 900, 100, 26), ArrowEdge::bottom, QRect(525, 600, 248, 300)},
        {"no room above: below instead", QRect(600, 120, 100, 26), ArrowEdge::top, QRect(525, 146, 248, 300)},
        {"no room on the left: on the right", QRect(110, 400, 20, 20), ArrowEdge::leading, QRect(130, 259, 248, 300)},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Popover::placement(each.anchor, size, each.edge, window, screen), each.expected) << each.name;

    // Room on neither side: the roomier one, then kept on the screen.
    EXPECT_EQ(Popover::placement(QRect(600, 500, 100, 26), QSize(248, 700), ArrowEdge::bottom, window, screen),
              QRect(525, 380, 248, 700));
    // Taller than the screen, or beside an anchor at the screen's corner: still wholly on it.
    const QRect tall = Popover::placement(QRect(1900, 1060, 20, 20), QSize(300, 2000), ArrowEdge::bottom, QRect(), screen);
    EXPECT_TRUE(screen.contains(tall)) << tall.x() << "," << tall.y() << " " << tall.width() << "x" << tall.height();
    const QRect corner = Popover::placement(QRect(1900, 1060, 20, 20), size, ArrowEdge::trailing, QRect(), screen);
    EXPECT_TRUE(screen.contains(corner));
    // A second screen to the right: placed on the anchor's.
    const QRect right(1920, 0, 1280, 1024);
    const QRect there = Popover::placement(QRect(1930, 10, 40, 26), size, ArrowEdge::bottom, QRect(), right);
    EXPECT_TRUE(right.contains(there));
}

TEST(Popover, TakesItsSizeFromItsContentWheneverThatChanges)
{
    QWidget window;
    window.resize(600, 500);
    auto* anchor = new QLabel("Anchor", &window);
    anchor->setGeometry(250, 20, 100, 26);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->addWidget(new QLabel("One line"));
    auto* more = new QLabel("A further line\nand another\nand one more");
    more->hide();
    stack->addWidget(more);

    Popover popover(*anchor, ArrowEdge::bottom);
    int closed = 0;
    popover.onClosedByUser = [&] { ++closed; };
    popover.setContent(content);
    popover.popUp();
    ASSERT_TRUE(popover.isVisible());
    const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const int small = popover.height();
    EXPECT_GE(small, content->sizeHint().height());
    EXPECT_EQ(popover.y(), anchorRect.bottom() + 1);

    more->show();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return popover.height() >= small + 30; }, 5000)) << popover.height();
    EXPECT_EQ(popover.y(), anchorRect.bottom() + 1) << "grown downwards, still on its anchor";
    more->hide();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return popover.height() == small; }, 5000)) << popover.height();

    popover.dismiss();
    EXPECT_FALSE(popover.isVisible());
    EXPECT_EQ(closed, 0) << "dismissed by its owner, not closed by the user";
    popover.popUp();
    popover.close(); // what a click outside does
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popover.takeContent(), content);
    delete content;
}

// A dialog its content opens over the window closes every popup as it shows (Qt does so); the popover steps
// aside with its content, unreported, and comes back when the dialog goes. A window that is not modal, or
// a close by the user, still counts as the user's closing.
TEST(Popover, StepsAsideForADialogOverItsWindowAndComesBackAfterIt)
{
    QWidget window;
    window.resize(600, 500);
    auto* anchor = new QLabel("Anchor", &window);
    anchor->setGeometry(250, 20, 100, 26);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* content = new QLabel("Content");
    Popover popover(*anchor, ArrowEdge::bottom);
    int closed = 0;
    popover.onClosedByUser = [&] { ++closed; };
    popover.setContent(content);

    struct Case {
        const char* name;
        bool gone; // deleted rather than closed
    };
    for (const Case& each : {Case{"given up", false}, Case{"deleted", true}}) {
        popover.popUp();
        ASSERT_TRUE(popover.isVisible()) << each.name;
        auto* dialog = new QDialog(&window);
        dialog->open();
        EXPECT_FALSE(popover.isVisible()) << each.name << ": popups give way to a dialog";
        EXPECT_EQ(closed, 0) << each.name;
        EXPECT_EQ(popover.content(), content) << each.name;
        if (each.gone) delete dialog;
        else dialog->reject();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return popover.isVisible(); }, 5000)) << each.name << ": not back";
        EXPECT_EQ(closed, 0) << each.name;
        if (!each.gone) delete dialog;
    }

    // Dismissed while aside: it stays away when the dialog goes.
    auto* dialog = new QDialog(&window);
    dialog->open();
    ASSERT_FALSE(popover.isVisible());
    popover.dismiss();
    dialog->reject();
    delete dialog;
    QCoreApplication::processEvents();
    EXPECT_FALSE(popover.isVisible());

    // A window that blocks nothing is no reason to stay.
    popover.popUp();
    QWidget other;
    other.show();
    EXPECT_FALSE(popover.isVisible());
    EXPECT_EQ(closed, 1);
    other.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(popover.isVisible());
    EXPECT_EQ(popover.takeContent(), content);
    delete content;
}
