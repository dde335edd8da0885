/*
 * Drives a real main window view through its shell, state and notices, then checks geometry,
 * visibility and stored defaults. A test seeds the defaults if it needs to, calls open, and acts.
 * Hiding or showing the panel slides it, so settle has to run before geometry is read. Most
 * numbers follow from a 1280 by 800 view with a 248 wide list and a hairline of 1, which puts the
 * main place at 249.
 */
#include "VantrelApp/CornerNotice.h"
#include "VantrelApp/HeaderBar.h"
#include "VantrelApp/MainWindowView.h"

#include "WindowShell.h"

#include <CoordinatorsKit/PlaceView.h>
#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/HostedScene.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <DesignKit/AppColor.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

using namespace VantrelApp;

namespace {

// Members are destroyed in reverse order and before the base, so the view goes first, while the
// list its callback fills and the defaults it got as a raw pointer still exist.
struct Window : WindowShell {
    std::vector<std::filesystem::path> revealed;
    std::unique_ptr<MainWindowView> view;

    // The view is null until this has run, and a remembered width must be in the defaults by then.
    void open()
    {
        view = std::make_unique<MainWindowView>(shell, defaults.get(), [this](const std::filesystem::path& file) {
            revealed.push_back(file);
        });
        view->resize(1280, 800);
        view->show();
        settle();
    }
    void settle()
    {
        QApplication::processEvents();
        // A failed ASSERT returns from settle alone; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !view->isSliding(); }));
        QApplication::processEvents();
    }
    // The divider pressed, moved by each translation from the press in turn, and released.
    void drag(const std::vector<double>& translations)
    {
        QWidget* edge = view->divider();
        const QPointF local(4, 100);
        // Mapped once, before the press: the strip moves along with the drag, so mapping again at
        // each step would shift the point that distances are measured from.
        const QPointF press = edge->mapToGlobal(local);
        auto send = [&](QEvent::Type type, double dx, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, local + QPointF(dx, 0), press + QPointF(dx, 0), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(edge, &event);
        };
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
        for (double dx : translations) send(QEvent::MouseMove, dx, Qt::NoButton, Qt::LeftButton);
        // Released where the last move ended. With no translations this is a press and release on
        // the spot, a click.
        send(QEvent::MouseButtonRelease, translations.empty() ? 0 : translations.back(), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    // QRect::right() is the last column inside, hence the 1: a 288 wide list and its hairline
    // cover columns 0 to 288 and give 289.
    int panelShows() const { return view->listPanel()->isVisible() ? view->listPanel()->geometry().right() + 1 : 0; }
};

} // namespace

// Numbers, whole or not, are held within 210 to 320; other values fall back to 248. A truth value
// is not read as 1, which would give 210, and NaN needs care of its own because every ordered
// comparison with it is false.
TEST(MainWindowView, TheListPanelStartsAtTheRememberedWidthHeldWithinItsLimits)
{
    struct Case {
        const char* name;
        std::optional<FoundationKit::DefaultsSuite::Value> stored;
        double width;
    };
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, 248},
        {"500", 500.0, 320},
        {"100", 100.0, 210},
        {"a text", std::string("wide"), 248},
        {"a whole number", std::int64_t(300), 300},
        {"a truth value", true, 248},
        {"not a number", std::nan(""), 248},
    };
    for (const auto& c : cases) {
        Window window;
        if (c.stored) window.defaults->set("sidebarWidth", *c.stored);
        window.open();
        EXPECT_EQ(window.view->sidebar(), c.width) << c.name;
        EXPECT_EQ(window.view->sideView()->width(), c.width) << c.name;
        // The main place starts right after the panel's hairline.
        EXPECT_EQ(window.view->mainView()->geometry().left(), c.width + 1) << c.name;
    }
}

// The width is the starting width plus the distance from the press, limited afterwards. For {150,
// 100} that is 248 + 100 = 348, held at 320; stepping back from the limited width would give 270
// instead.
TEST(MainWindowView, DraggingTheDividerSetsTheWidthFromTheStartAndStoresItOnRelease)
{
    struct Case {
        const char* name;
        std::vector<double> translations;
        double width;
        // Empty means the key must still be missing after a click, not filled with the unchanged
        // 248.
        std::optional<double> stored;
    };
    const std::vector<Case> cases = {
        {"40 to the right", {40}, 288, 288},
        {"200 to the right", {200}, 320, 320},
        {"100 to the left", {-100}, 210, 210},
        {"past the limit and back to 100", {150, 100}, 320, 320},
        {"past the limit and back to 50", {150, 100, 50}, 298, 298},
        {"in small steps", {10, 20, 30, 40}, 288, 288},
        {"a click", {}, 248, std::nullopt},
    };
    for (const auto& c : cases) {
        Window window;
        window.open();
        window.drag(c.translations);
        EXPECT_EQ(window.view->sidebar(), c.width) << c.name;
        EXPECT_EQ(window.view->sideView()->width(), c.width) << c.name;
        EXPECT_EQ(window.defaults->doubleValue("sidebarWidth"), c.stored) << c.name;
        // The grab area stays centred on the hairline.
        EXPECT_EQ(window.view->divider()->geometry().center().x(), int(c.width)) << c.name;
        // An odd width has a true middle column: at 248 the strip covers 244 to 252.
        EXPECT_EQ(window.view->divider()->width(), 9) << c.name;
        EXPECT_EQ(window.view->divider()->cursor().shape(), Qt::SplitHCursor);
    }
}

TEST(MainWindowView, TheDefaultsAreWrittenOncePerDrag)
{
    Window window;
    window.open();
    const auto file = window.defaults->filePath();
    // Gets the file written once and leaves the width at 253, where the next drag starts.
    window.drag({5});
    const auto first = std::filesystem::last_write_time(file);
    // Set back ten seconds so that a write during the drag would show even where file times are
    // coarse. The time is then read back, as the file system may round it.
    std::filesystem::last_write_time(file, first - std::chrono::seconds(10));
    const auto before = std::filesystem::last_write_time(file);
    // Pressed and moved many times: nothing is written until the release.
    QWidget* edge = window.view->divider();
    const QPointF local(4, 50);
    const QPointF press = edge->mapToGlobal(local);
    // Sent by hand because drag() ends with the release, and the file has to be examined while the
    // button is still down.
    QMouseEvent down(QEvent::MouseButtonPress, local, press, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edge, &down);
    for (int dx = 1; dx <= 30; ++dx) {
        QMouseEvent move(QEvent::MouseMove, local + QPointF(dx, 0), press + QPointF(dx, 0), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edge, &move);
    }
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    // 253 + 30: the width follows the pointer although nothing has been stored yet.
    EXPECT_EQ(window.view->sidebar(), 283);
    QMouseEvent up(QEvent::MouseButtonRelease, local + QPointF(30, 0), press + QPointF(30, 0), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edge, &up);
    EXPECT_EQ(window.defaults->doubleValue("sidebarWidth"), 283);
}

TEST(MainWindowView, HidingAndShowingThePanelKeepsItsWidth)
{
    Window window;
    window.open();
    // A width other than the default, so that a panel coming back at 248 would be noticed.
    window.drag({40});
    window.shell->toggleList();
    // Checked before any events run, so the slide has to begin within the toggle itself.
    EXPECT_TRUE(window.view->isSliding());
    window.settle();
    EXPECT_FALSE(window.view->listPanel()->isVisible());
    EXPECT_FALSE(window.view->divider()->isVisible());
    EXPECT_EQ(window.view->mainView()->geometry(), QRect(0, 0, 1280, window.view->mainView()->height()));

    window.shell->toggleList();
    window.settle();
    EXPECT_TRUE(window.view->listPanel()->isVisible());
    EXPECT_TRUE(window.view->divider()->isVisible());
    EXPECT_EQ(window.view->sidebar(), 288);
    EXPECT_EQ(window.panelShows(), 289);
    EXPECT_EQ(window.view->mainView()->geometry().left(), 289);
}

TEST(MainWindowView, ThePictureAloneHidesThePanelAndItsDividerButNotTheHeader)
{
    Window window;
    window.open();
    window.state().setPictureAlone(true);
    window.settle();
    EXPECT_FALSE(window.view->listPanel()->isVisible());
    EXPECT_FALSE(window.view->divider()->isVisible());
    EXPECT_TRUE(window.view->header()->isVisible());
    EXPECT_EQ(window.view->header()->height(), 52);
    EXPECT_EQ(window.view->mainView()->geometry().left(), 0);
    EXPECT_EQ(window.view->mainView()->width(), 1280);
    // The list stays "shown" in the state: the picture alone hides it only for as long as it lasts.
    window.state().setPictureAlone(false);
    window.settle();
    EXPECT_TRUE(window.view->listPanel()->isVisible());
    EXPECT_EQ(window.view->mainView()->geometry().left(), 249);
}

TEST(MainWindowView, TheCornerShowsTheProblemFirstThenTheSavedVideo)
{
    Window window;
    window.open();
    EXPECT_EQ(window.view->notice(), nullptr);
    // With no notice, nothing in the corner takes clicks but the main place.
    const QPoint corner(1280 - 30, 800 - 30);
    EXPECT_FALSE(qobject_cast<CornerNotice*>(window.view->childAt(corner)));

    // The video is reported first and the problem still shows: rank decides, not order of arrival.
    window.shell->notices().videoSaved("/videos/Demo.mov");
    window.shell->notices().say("The camera went away.");
    QApplication::processEvents();
    CornerNotice* card = window.view->notice();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->tint(), DesignKit::AppColor::alert());
    // right() and bottom() name the last pixel inside, so a margin of 18 in 1280 gives 1261.
    EXPECT_EQ(card->geometry().right(), 1280 - 18 - 1);
    EXPECT_EQ(card->geometry().bottom(), 800 - 18 - 1);
    EXPECT_EQ(card->width(), 400);

    QTest::mouseClick(card->closeButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(window.shell->notices().problem(), std::nullopt);
    // Fetched again because closing the problem puts up another card; the earlier pointer must not
    // be used from here on.
    card = window.view->notice();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->tint(), DesignKit::AppColor::ok());
    EXPECT_EQ(card->geometry().bottom(), 800 - 18 - 1);

    auto* show = card->findChild<QAbstractButton*>("showInFiles");
    ASSERT_NE(show, nullptr);
    QTest::mouseClick(show, Qt::LeftButton);
    QApplication::processEvents();
    // One click hands the path to the callback given in open and also clears the saved video,
    // which empties the corner.
    EXPECT_EQ(window.revealed, (std::vector<std::filesystem::path>{"/videos/Demo.mov"}));
    EXPECT_EQ(window.shell->notices().savedVideo(), std::nullopt);
    EXPECT_EQ(window.view->notice(), nullptr);
}

TEST(MainWindowView, ALongProblemMakesTheCardTallerAndTheCardFollowsTheWindowsCorner)
{
    Window window;
    window.open();
    window.shell->notices().say("short");
    QApplication::processEvents();
    const int shortHeight = window.view->notice()->height();
    window.shell->notices().say(QString("The export stopped because the disk is full. ").repeated(5).toStdString());
    // The card it replaces leaves the corner at once, not when the event loop comes round to delete it.
    const auto cards = window.view->findChildren<CornerNotice*>();
    // The outgoing card may still be among the children while it waits for deletion, so visible
    // cards are counted, not the list's length.
    EXPECT_EQ(std::count_if(cards.begin(), cards.end(), [](CornerNotice* shown) { return shown->isVisible(); }), 1);
    QApplication::processEvents();
    CornerNotice* card = window.view->notice();
    EXPECT_GT(card->height(), shortHeight);
    EXPECT_EQ(card->width(), 400);
    // Width and bottom edge hold, so a longer text pushes the top edge up.
    EXPECT_EQ(card->geometry().bottom(), 800 - 18 - 1);
    window.view->resize(1100, 700);
    QApplication::processEvents();
    // Uses the pointer from before the resize: the card is expected to move, not to be replaced.
    EXPECT_EQ(card->geometry().right(), 1100 - 18 - 1);
    EXPECT_EQ(card->geometry().bottom(), 700 - 18 - 1);
}

TEST(MainWindowView, TheImportQuestionComesAsASheetOverTheWindow)
{
    Window window;
    window.open();
    // Null until the scene builds its widget, and null again if that widget is deleted, so the
    // wait can test it at any time.
    QPointer<QWidget> question;
    window.shell->addChild(std::make_shared<CoordinatorsKit::ContainerCoordinator>(
                               CoordinatorsKit::HostedScene([&] { return question = new QWidget; }),
                               CoordinatorsKit::SceneTransitionStyle::present(window.shell->importSlot())),
                           true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return question && question->isVisible(); }));
    QWidget* sheet = question->window();
    EXPECT_NE(sheet, window.view->window());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // The sheet is a top-level window of its own, but its parent lies in the view's window, which
    // is the one its modality blocks.
    EXPECT_EQ(sheet->parentWidget()->window(), window.view->window());
}
