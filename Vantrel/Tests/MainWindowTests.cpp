#include "VantrelApp/MainWindow.h"

#include "TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(MainWindow, IsTitledVantrel)
{
    VantrelApp::MainWindow window;
    EXPECT_EQ(window.windowTitle(), "Vantrel");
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
