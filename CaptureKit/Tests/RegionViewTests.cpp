/*
 * Sends mouse and key events to a bare RegionView, without the picker or a window on screen, and
 * reads back its selection, anchor, buttons and the answers given through onDone. A press sets the
 * anchor, moves reshape the selection, and the release decides whether it stays and gets buttons.
 * The view goes on working after an answer, so one test can confirm or cancel several times. The
 * last test paints the picker's sample into an image instead.
 */
#include <CaptureKit/RegionPicker.h>
#include <CaptureKit/RegionView.h>

#include <TestSupport.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace CaptureKit;
using FoundationKit::Point;
using FoundationKit::Rect;

namespace {

// Mouse events at fractional points, as a pointer on a scaled screen gives them.
void mouse(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // Qt names no button as the cause of a move; the held ones are in buttons. For a release it is
    // the other way round, so callers pass NoButton there: the button is already up.
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// With release false the button stays down, which leaves the view in mid-drag for the caller.
void drag(QWidget* view, QPointF from, QPointF to, bool release = true)
{
    mouse(view, QEvent::MouseButtonPress, from);
    mouse(view, QEvent::MouseMove, (from + to) / 2);
    mouse(view, QEvent::MouseMove, to);
    if (release) mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void key(QWidget* view, Qt::Key which, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, which, modifiers);
    QApplication::sendEvent(view, &event);
}

QPointF middle(const Rect& rect) { return {rect.midX(), rect.midY()}; }

struct RegionViewFixture : ::testing::Test {
    RegionViewFixture()
    {
        // The size is the area that drags are clipped to: one from 1200,700 to 1400,900 keeps only
        // 80 × 100.
        view.resize(1280, 800);
        view.onDone = [this](RegionView::Answer answer) { answers.push_back(answer); };
    }
    RegionView view;
    std::vector<RegionView::Answer> answers;
};

} // namespace

TEST_F(RegionViewFixture, DragSelectsTheIntegralEvenRectangleEitherWay)
{
    // Edges are rounded outwards before the size is made even: 100.4 to 401.2 becomes 100 to 402,
    // 302 wide, and 50.6 to 250.1 becomes 50 to 251, whose 201 is cut to 200.
    drag(&view, {100.4, 50.6}, {401.2, 250.1});
    EXPECT_EQ(view.selection, Rect(100, 50, 302, 200));
    EXPECT_FALSE(view.anchor);
    drag(&view, {401.2, 250.1}, {100.4, 50.6});
    EXPECT_EQ(view.selection, Rect(100, 50, 302, 200));
    drag(&view, {1200, 700}, {1400, 900});
    EXPECT_EQ(view.selection, Rect(1200, 700, 80, 100));
}

TEST_F(RegionViewFixture, SmallDragVanishesOnReleaseAndFortyEightStays)
{
    // 47 wide is cut to 46, under the 48 needed.
    drag(&view, {100, 100}, {147, 300}, false);
    EXPECT_EQ(view.selection, Rect(100, 100, 46, 200)); // shown while dragged
    EXPECT_FALSE(view.buttons());
    mouse(&view, QEvent::MouseButtonRelease, {147, 300}, Qt::NoButton);
    EXPECT_FALSE(view.selection);
    key(&view, Qt::Key_Return);
    EXPECT_TRUE(answers.empty());

    drag(&view, {100, 100}, {148, 148});
    EXPECT_EQ(view.selection, Rect(100, 100, 48, 48));
    EXPECT_TRUE(view.buttons());
}

TEST_F(RegionViewFixture, ConfirmsByButtonDoubleClickReturnAndKeypadEnter)
{
    const Rect chosen(200, 100, 400, 300);
    // Each round draws the rectangle afresh and confirms it one way: the button, a double click,
    // Return, keypad Enter.
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        answers.clear();
        drag(&view, {200, 100}, {600, 400});
        ASSERT_TRUE(view.buttons());
        // The press alone confirms; no release is sent.
        if (way == 0) mouse(&view, QEvent::MouseButtonPress, middle(view.buttons()->use));
        if (way == 1) {
            // Qt delivers a double click as press, release, then DblClick. The first press clears
            // the selection and starts a new drag, which its release ends empty, yet the answer
            // must be the rectangle that stood before. The view therefore has to remember it
            // across that press.
            mouse(&view, QEvent::MouseButtonPress, {300, 200});
            mouse(&view, QEvent::MouseButtonRelease, {300, 200}, Qt::NoButton);
            mouse(&view, QEvent::MouseButtonDblClick, {300, 200});
        }
        if (way == 2) key(&view, Qt::Key_Return);
        if (way == 3) key(&view, Qt::Key_Enter, Qt::KeypadModifier);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], chosen);
    }
}

TEST_F(RegionViewFixture, ReturnDuringADragConfirmsTheRectangleOfThatMoment)
{
    // The button is still held, so Return has to work from the selection as it stands: 10 to 110
    // by 10 to 90.
    drag(&view, {10, 10}, {110, 90}, false);
    key(&view, Qt::Key_Return);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], Rect(10, 10, 100, 80));
}

TEST_F(RegionViewFixture, CancelsByButtonAndByEscapeEvenDuringADrag)
{
    drag(&view, {200, 100}, {600, 400});
    mouse(&view, QEvent::MouseButtonPress, middle(view.buttons()->cancel));
    drag(&view, {200, 100}, {600, 400}, false);
    key(&view, Qt::Key_Escape);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(answers[1]);
}

TEST_F(RegionViewFixture, PressInsideStartsANewDragAndOtherKeysAreSwallowed)
{
    drag(&view, {200, 100}, {600, 400});
    // This point lies in the selection but on neither button, which sit below it.
    mouse(&view, QEvent::MouseButtonPress, {300, 200});
    EXPECT_FALSE(view.selection);
    EXPECT_EQ(view.anchor, (Point{300, 200}));
    EXPECT_FALSE(view.buttons());
    // A double click outside the selection also starts a new drag.
    view.anchor.reset();
    // Set directly, with the anchor cleared, so that no drag is under way when the double click
    // comes.
    view.selection = Rect(200, 100, 400, 300);
    mouse(&view, QEvent::MouseButtonDblClick, {50, 50});
    EXPECT_FALSE(view.selection);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // A new QKeyEvent counts as accepted, so it is ignored first; only the view's own accept can
    // then make the check below pass.
    other.ignore();
    QApplication::sendEvent(&view, &other);
    EXPECT_TRUE(other.isAccepted());
    EXPECT_TRUE(answers.empty());
}

TEST_F(RegionViewFixture, SmallStartingRectangleCannotBeConfirmed)
{
    // Only 20 of its 40 columns are on the view, but the full width is under 48 as well. The
    // double click at 5,100 falls in the visible part, so it is the size that refuses it.
    view.selection = Rect(-20, 10, 40, 400); // shown as given, partly off the screen
    key(&view, Qt::Key_Return);
    mouse(&view, QEvent::MouseButtonDblClick, {5, 100});
    EXPECT_TRUE(answers.empty());
}

TEST(RegionViewPicture, SampleIsDrawnAndSavedForAPersonToJudge)
{
    auto sample = RegionPicker::sample(QSize(1280, 800));
    EXPECT_EQ(sample->selection, Rect(281, 160, 641, 336));
    ASSERT_TRUE(sample->buttons());
    QImage picture(1280, 800, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(40, 90, 160));
    // The empty flags leave out the window background that render draws by default, which could
    // cover the blue fill standing for the screen beneath.
    sample->render(&picture, QPoint(), QRegion(), {});
    // Dimmed outside the selection, clear inside it.
    EXPECT_LT(qBlue(picture.pixel(20, 700)), 100);
    // 400,300 lies within the sample's selection, 281 to 922 by 160 to 496, where the fill must
    // come through unchanged.
    EXPECT_EQ(picture.pixel(400, 300), qRgb(40, 90, 160));
    picture.save(QDir(QCoreApplication::applicationDirPath()).filePath("region-sample.png"));
}
