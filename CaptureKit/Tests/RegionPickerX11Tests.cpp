/*
 * Runs the picker on a real X display: xdotool moves the pointer and types, and a second xcb
 * connection plays the other client that wants or holds the keyboard. Input is sent only once the
 * picker's view is Qt's keyboard grabber. The tests check the answer, that the grab is let go
 * after it, and that a pick which can't get the grab ends with none.
 */
#include "X11TestSupport.h"

#include <CaptureKit/RegionPicker.h>

#include <FoundationKit/Log.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

using namespace CaptureKit;
using namespace X11TestSupport;
using FoundationKit::Rect;

namespace {

// Whether another client can grab the keyboard now.
bool othersCanGrabKeyboard()
{
    // It has to be a connection of its own: the X server refuses a grab only when a different
    // client holds the keyboard, so asking over Qt's connection would succeed even while the
    // picker has it.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(other)) {
        // xcb_connect returns an object even when it fails, and that too must be released.
        xcb_disconnect(other);
        return false;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    auto* reply = xcb_grab_keyboard_reply(
        other, xcb_grab_keyboard(other, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    // The reply is null if the request failed, which counts as not granted.
    bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    // A granted probe would itself keep the keyboard from the next pick. The ungrab has no reply
    // to wait for and stays in xcb's buffer until flushed.
    xcb_ungrab_keyboard(other, XCB_CURRENT_TIME);
    xcb_flush(other);
    xcb_disconnect(other);
    return granted;
}

// Where another program's window lies under the picker.
const QString otherGeometry = "300x200+600+400";

// Opens the picker over another program's window, plays the xdotool input and returns the answers
// that came. Keys typed before the grab could go to another window, so the input waits for it. The
// checks are EXPECT because gtest's ASSERT can't be used in a function that returns a value;
// callers assert the count themselves.
std::vector<RegionPicker::Answer> pickWith(const QStringList& input)
{
    Xlogo other(otherGeometry);
    std::vector<RegionPicker::Answer> answers;
    RegionPicker::shared().pick(QGuiApplication::primaryScreen(), std::nullopt,
                                [&](RegionPicker::Answer answer) { answers.push_back(answer); });
    EXPECT_TRUE(TestSupport::waitUntil([] { return QWidget::keyboardGrabber() == RegionPicker::shared().view(); }, 10000));
    EXPECT_TRUE(runAlong("xdotool", input));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !answers.empty(); }, 10000));
    return answers;
}

} // namespace

TEST(X11_RegionPicker, DragAndReturnAnswerTheRectangle)
{
    // From 100 to 401 is 301 wide, made even as 300; from 50 to 250 is 200, even already.
    auto answers = pickWith({"mousemove", "100", "50", "mousedown", "1", "mousemove", "401", "250", "mouseup", "1",
                             "key", "Return"});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], Rect(100, 50, 300, 200));
    EXPECT_TRUE(TestSupport::waitUntil(othersCanGrabKeyboard, 10000));
}

TEST(X11_RegionPicker, EscapeAnswersNoneAndLetsTheKeyboardGo)
{
    auto answers = pickWith({"key", "Escape"});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);
    EXPECT_TRUE(TestSupport::waitUntil(othersCanGrabKeyboard, 10000));
}

TEST(X11_RegionPicker, OpenPickerOverAnotherProgramIsSavedForAPersonToJudge)
{
    Xlogo other(otherGeometry);
    std::vector<RegionPicker::Answer> answers;
    QScreen* screen = QGuiApplication::primaryScreen();
    RegionPicker::shared().pick(screen, std::nullopt, [&](RegionPicker::Answer answer) { answers.push_back(answer); });
    ASSERT_TRUE(TestSupport::waitUntil([] { return QWidget::keyboardGrabber() == RegionPicker::shared().view(); }, 10000));
    // The selection, 500 to 1000 by 300 to 700, wholly encloses the other program's window, which
    // spans 600 to 900 by 400 to 600, so the picture shows that window inside it.
    ASSERT_TRUE(runAlong("xdotool", {"mousemove", "500", "300", "mousedown", "1", "mousemove", "1000", "700", "mouseup", "1"}));
    // xdotool may be done before the view has handled the release, so the buttons are the sign
    // that the drag has ended.
    ASSERT_TRUE(TestSupport::waitUntil([] { return RegionPicker::shared().view()->buttons().has_value(); }, 10000));
    runAlong("xdotool", {"sleep", "0.3"});
    QImage picture = screen->grabWindow(0).toImage();
    picture.save(QDir(QCoreApplication::applicationDirPath()).filePath("region-picker-x11.png"));
    ASSERT_TRUE(runAlong("xdotool", {"key", "Escape"}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !answers.empty(); }, 10000));
    EXPECT_FALSE(answers[0]);
}

TEST(X11_RegionPicker, NoKeyboardGrabWithinASecondAnswersNone)
{
    xcb_connection_t* holder = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(holder));
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(holder)).data->root;
    // Reading the reply makes sure the server has dealt with this grab before the picker asks for
    // its own.
    std::free(xcb_grab_keyboard_reply(
        holder, xcb_grab_keyboard(holder, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr));
    FoundationKit::LogCapture log;
    std::vector<RegionPicker::Answer> answers;
    RegionPicker::shared().pick(QGuiApplication::primaryScreen(), std::nullopt,
                                [&](RegionPicker::Answer answer) { answers.push_back(answer); });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !answers.empty(); }, 15000));
    // The holder stays connected until the answer is in: disconnecting ends its grab, and the
    // picker could then still get the keyboard.
    xcb_disconnect(holder);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(RegionPicker::shared().window());
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.capture", "could not grab the keyboard"));
}
