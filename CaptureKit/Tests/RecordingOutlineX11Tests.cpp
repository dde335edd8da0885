#include "X11TestSupport.h"

#include <CaptureKit/OverlayWindow.h>
#include <CaptureKit/RecordingOutline.h>
#include <CaptureKit/WindowBoundsTracker.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

using namespace CaptureKit;
using namespace X11TestSupport;
using FoundationKit::Rect;

namespace {

// The whole screen in the format the pictures are compared in.
QImage screenPicture() { return rootPicture().convertToFormat(QImage::Format_RGB32); }

OutlineShape grown(const Rect& frame) { return {Rect(frame.x() - 3, frame.y() - 3, frame.width() + 6, frame.height() + 6), 13}; }

// Shows the outline and waits until its window is on the screen and painted.
void showAndSettle(RecordingOutline& outline, const CaptureSource& source)
{
    outline.show(source);
    ASSERT_NE(outline.stage(), nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return outline.stage()->windowHandle()->isExposed(); }, 10000));
    pause(300);
}

// The middle of a dot on the top side of the traced shape, past its midpoint: the middle of a run of pixels
// that the window's shape holds.
std::optional<QPoint> dotOnTop(const RecordingOutline& outline)
{
    auto shape = outline.traced();
    if (!shape) return std::nullopt;
    const QRegion dots = outline.windowShape();
    const int y = int(std::lround(shape->rect.minY()));
    int x = int(shape->rect.midX());
    while (x < shape->rect.maxX() && dots.contains(QPoint(x, y))) ++x; // out of any dot begun before
    while (x < shape->rect.maxX() && !dots.contains(QPoint(x, y))) ++x;
    int end = x;
    while (end < shape->rect.maxX() && dots.contains(QPoint(end, y))) ++end;
    if (end - x < 3) return std::nullopt;
    return QPoint((x + end - 1) / 2, y);
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST(X11_RecordingOutline, FollowsAnotherProgramsWindowAndLetsItsClicksThrough)
{
    Xlogo recorded("300x200+400+300", "#2f6f4f");
    Xlogo other("200x150+1300+700", "#6f2f4f");
    ASSERT_FALSE(recorded.id().isEmpty());
    ASSERT_FALSE(other.id().isEmpty());
    pause(500);
    auto start = recorded.frame();
    ASSERT_TRUE(start);

    RecordingOutline outline;
    showAndSettle(outline, recorded.source());
    EXPECT_EQ(outline.traced(), grown(*start));

    // Moved by another program: the line goes with it.
    run("xdotool", {"windowmove", "--sync", recorded.id(), "700", "420"});
    std::optional<Rect> moved;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        moved = recorded.frame();
        return moved && moved->origin != start->origin && outline.traced() == grown(*moved);
    }, 10000));
    pause(300);
    // On the screen, a dot at its new place, drawn in the waiting colour.
    auto dot = dotOnTop(outline);
    ASSERT_TRUE(dot);
    QImage after = screenPicture();
    EXPECT_TRUE(near(after.pixelColor(*dot), RecordingOutline::waiting(), 40))
        << after.pixelColor(*dot).name().toStdString() << " at " << dot->x() << "," << dot->y();

    // Clicks inside the outlined area and on a dot of the line itself reach the program beneath.
    const QRect inside(int(moved->x()), int(moved->y()), int(moved->width()), int(moved->height()));
    for (QPoint target : {inside.center(), *dot}) {
        SCOPED_TRACE(target.x());
        ASSERT_TRUE(other.activate());
        run("xdotool", {"mousemove", "--sync", QString::number(target.x()), QString::number(target.y()), "click", "1"});
        EXPECT_TRUE(TestSupport::waitUntil([&] { return activeWindow() == recorded.id(); }, 10000));
    }
    outline.hide();
}

// Saves outline-x11.png beside the test program: the screen with the outline round a window, for a person to
// judge. Between the dots the screen shows as it was before; nothing else of the screen changes.
TEST(X11_RecordingOutline, ShowsTheScreenBetweenTheDots)
{
    // A coloured window under the recorded one stands for the desktop, which is black on this display.
    Xlogo desktop("760x520+320+180", "#b08d3c");
    Xlogo recorded("400x260+500+300", "#3a5f8a");
    ASSERT_FALSE(desktop.id().isEmpty());
    ASSERT_FALSE(recorded.id().isEmpty());
    run("xdotool", {"windowactivate", "--sync", recorded.id()});
    run("xdotool", {"mousemove", "--sync", "1900", "1060"});
    pause(500);
    QImage before = screenPicture();

    RecordingOutline outline;
    showAndSettle(outline, recorded.source());
    ASSERT_TRUE(outline.traced());
    QImage after = screenPicture();
    after.save(QDir(QCoreApplication::applicationDirPath()).filePath("outline-x11.png"));
    ASSERT_EQ(after.size(), before.size());

    const QRegion dots = outline.windowShape();
    ASSERT_FALSE(dots.isEmpty());
    const OutlineShape shape = *outline.traced();
    const QRect line(int(shape.rect.x()), int(shape.rect.y()), int(shape.rect.width()), int(shape.rect.height()));
    const QRect around = line.adjusted(-20, -20, 20, 20);
    // Pixels within 3 of the line: the dots, and the screen between them.
    auto onLine = [&](QPoint p) { return line.adjusted(-3, -3, 3, 3).contains(p) && !line.adjusted(3, 3, -3, -3).contains(p); };
    int between = 0, changedOutsideDots = 0, blackBetween = 0, dotsDrawn = 0, dotPixels = 0;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            const QPoint p(x, y);
            if (dots.contains(p)) {
                ++dotPixels;
                dotsDrawn += after.pixel(p) != before.pixel(p);
                continue;
            }
            changedOutsideDots += after.pixel(p) != before.pixel(p);
            if (!onLine(p)) continue;
            ++between;
            blackBetween += qGray(after.pixel(p)) < 16;
        }
    }
    EXPECT_EQ(changedOutsideDots, 0);
    EXPECT_EQ(blackBetween, 0);
    // The line is dotted: much of it is the screen beneath, and the dots themselves are drawn.
    EXPECT_GT(between, dotPixels / 2);
    EXPECT_GT(dotsDrawn, dotPixels / 2);
    outline.hide();
}
