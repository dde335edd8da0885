/*
 * Drives the shared picker in this process with key events sent straight to its view, and checks
 * what each pick answers and when its window goes. The tests pass in a completion from the
 * fixture's record, which appends to a vector, so both a missing and a doubled answer show in its
 * size.
 */
#include <CaptureKit/RegionPicker.h>

#include <TestSupport.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace CaptureKit;
using FoundationKit::Rect;

namespace {

// sendEvent runs the view's handler before it returns, so a test can check the outcome on its next
// line without waiting.
void key(QWidget* view, Qt::Key which)
{
    QKeyEvent event(QEvent::KeyPress, which, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

struct RegionPickerFixture : ::testing::Test {
    ~RegionPickerFixture() override
    {
        if (RegionPicker::shared().view()) key(RegionPicker::shared().view(), Qt::Key_Escape);
    }
    RegionPicker::Completion record(std::vector<RegionPicker::Answer>& into)
    {
        return [&into](RegionPicker::Answer answer) { into.push_back(answer); };
    }
    QScreen* screen = QGuiApplication::primaryScreen();
};

} // namespace

TEST_F(RegionPickerFixture, OpensOverTheScreenAboveTheRecordingOverlaysAndAnswersOnce)
{
    std::vector<RegionPicker::Answer> answers;
    RegionPicker::shared().pick(screen, Rect(10, 20, 100, 60), record(answers));
    OverlayWindow* window = RegionPicker::shared().window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->level(), OverlayWindow::pickerLevel);
    EXPECT_GT(window->level(), OverlayWindow::statusLevel);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), screen->geometry());
    EXPECT_EQ(RegionPicker::shared().view()->selection, Rect(10, 20, 100, 60));

    // The pointer is taken before Return, because the picker gives up its window as it answers.
    RegionView* view = RegionPicker::shared().view();
    key(view, Qt::Key_Return);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], Rect(10, 20, 100, 60));
    EXPECT_FALSE(RegionPicker::shared().window());
    key(view, Qt::Key_Return); // the old view, until deleted, answers nothing more
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(RegionPickerFixture, EscapeAnswersNoneAndASmallStartCannotBeConfirmed)
{
    std::vector<RegionPicker::Answer> answers;
    // The width of 47 is one short of the smallest confirmable side, 48. The height is ample, so
    // the width alone makes Return do nothing.
    RegionPicker::shared().pick(screen, Rect(10, 20, 47, 300), record(answers));
    key(RegionPicker::shared().view(), Qt::Key_Return);
    EXPECT_TRUE(answers.empty());
    key(RegionPicker::shared().view(), Qt::Key_Escape);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);
}

TEST_F(RegionPickerFixture, SecondPickAnswersTheFirstWithNone)
{
    std::vector<RegionPicker::Answer> first, second;
    RegionPicker::shared().pick(screen, std::nullopt, record(first));
    // Asked while the first pick is still open. The first has to be answered inside this call,
    // since its count is checked right after with no event loop run between.
    RegionPicker::shared().pick(screen, Rect(0, 0, 64, 64), record(second));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_FALSE(first[0]);
    EXPECT_TRUE(second.empty());
    key(RegionPicker::shared().view(), Qt::Key_Return);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], Rect(0, 0, 64, 64));
    // Confirming the second pick must not reach the first completion again.
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(RegionPickerFixture, WindowClosedFromOutsideAnswersNone)
{
    std::vector<RegionPicker::Answer> answers;
    RegionPicker::shared().pick(screen, Rect(0, 0, 64, 64), record(answers));
    RegionPicker::shared().window()->close();
    // Unlike the key presses, closing the window is allowed to answer later through the event
    // loop, hence the wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !answers.empty(); }, 10000));
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(RegionPicker::shared().window());
}
