#include "VantrelApp/MainWindow.h"

#include "TakeRunSupport.h"
#include "TestSupport.h"
#include "TestTools.h"

#include <AsyncKit/WindowTurns.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

TEST(MainWindow, IsTitledVantrel)
{
    VantrelApp::MainWindow window;
    EXPECT_EQ(window.windowTitle(), "Vantrel");
}

// Frame included, inside the screen's free area: centred at the default size where it fits, smaller on a smaller
// screen but never below the least size.
TEST(MainWindow, OpensCentredInTheFreeAreaOfItsScreenFrameIncluded)
{
    using VantrelApp::MainWindow;
    const QMargins frame(1, 24, 1, 1);
    struct Case {
        const char* name;
        QRect free;
        QRect expected;
    };
    const std::vector<Case> cases = {
        {"a 1080-line screen", QRect(0, 0, 1920, 1080), QRect(320, 141, 1280, 820)},
        {"a panel on top", QRect(0, 32, 1920, 1048), QRect(320, 157, 1280, 820)},
        {"a smaller screen", QRect(0, 0, 1366, 768), QRect(43, 24, 1280, 743)},
        {"smaller than the least size", QRect(0, 0, 1024, 600), QRect(1, 24, 1060, 660)},
        {"a second screen to the right", QRect(1920, 0, 1280, 1024), QRect(1921, 113, 1278, 820)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::centred(MainWindow::defaultSize, MainWindow::leastSize, frame, c.free), c.expected) << c.name;

    // A frame below a 1080-line screen is moved just inside; one that is inside stays.
    const QRect screen(0, 0, 1920, 1080);
    EXPECT_EQ(MainWindow::keptInside(QRect(640, 275, 1282, 845), screen), QRect(638, 235, 1282, 845));
    EXPECT_EQ(MainWindow::keptInside(QRect(-20, 10, 1282, 845), screen), QRect(0, 10, 1282, 845));
    EXPECT_EQ(MainWindow::keptInside(QRect(100, 100, 1282, 845), screen), QRect(100, 100, 1282, 845));
}

TEST(X11_MainWindow, ShowsOnTheDisplay)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VantrelApp::MainWindow window;
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    EXPECT_TRUE(window.isVisible());
    window.close();
}

namespace {

// Notes, as a child of the window gets a move, whether the window is answering one, and repaints itself.
class Pad : public QWidget {
public:
    using QWidget::QWidget;
    int moves = 0;
    bool answeringWhenMoved = false;
    std::optional<bool> answeringAfterPaint;

protected:
    void mouseMoveEvent(QMouseEvent*) override
    {
        ++moves;
        answeringWhenMoved = AsyncKit::WindowTurns::isAnswering();
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), moves % 2 ? Qt::white : Qt::gray);
        // Looked at once the window's whole repaint is done.
        if (moves > 0)
            QTimer::singleShot(0, this, [this] { answeringAfterPaint = AsyncKit::WindowTurns::isAnswering(); });
    }
};

} // namespace

// A move by the pointer over the window, as the display sends it, marks the window answering until the frame
// that answers it is painted: background decoding steps aside meanwhile.
TEST(X11_MainWindow, AnInputMarksTheWindowAnsweringUntilItsNextFrameIsPainted)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");
    VantrelApp::MainWindow window;
    auto* pad = new Pad(&window);
    pad->setMouseTracking(true);
    window.setMouseTracking(true);
    window.setCentralWidget(pad);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    // Where the window manager puts it once framed, the pad's place on the screen holds.
    TestSupport::waitUntil([&] { return window.frameGeometry() != window.geometry(); }, 2000);
    AsyncKit::WindowTurns::answered();
    // Off the window first: the pointer may rest where the moves go (an earlier run left it in the middle of a
    // window centred as this one is), and a move to where it is sends nothing.
    TakeRun::movePointer(window.frameGeometry().topLeft() - QPoint(20, 20));
    const QPoint middle = pad->mapToGlobal(pad->rect().center());
    for (const QPoint to : {middle, middle + QPoint(30, 10)}) {
        const int before = pad->moves;
        pad->answeringAfterPaint.reset();
        TakeRun::movePointer(to);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return pad->moves > before && pad->answeringAfterPaint; }, 5000))
            << "no move, or no frame after it, at " << to.x() << "," << to.y() << " (" << pad->moves - before
            << " moves)";
        EXPECT_TRUE(pad->answeringWhenMoved) << "a move to " << to.x() << "," << to.y();
        EXPECT_FALSE(*pad->answeringAfterPaint) << "the frame after the move to " << to.x() << "," << to.y();
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AsyncKit::WindowTurns::isAnswering(); }, 5000));
    }
    // A move made by the program itself is no input.
    QMouseEvent made(QEvent::MouseMove, QPointF(5, 5), pad->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &made);
    EXPECT_FALSE(AsyncKit::WindowTurns::isAnswering());
    window.close();
}
