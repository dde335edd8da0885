#include "VantrelApp/MainWindow.h"

#include "TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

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
