/*
 * Operates a header bar through button clicks and changes to the window state, then compares the
 * state, the stored defaults and the bar's own widgets. The paths run both ways: a click must
 * reach the shared state, and a state set directly must show in the buttons. Each test builds a
 * fresh Header, so nothing carries over from one to the next. Visibility and enabled state are
 * read straight after a change, while positions are mostly read after the event loop has run,
 * because layouts settle there.
 */
#include "VantrelApp/HeaderBar.h"
#include "VantrelApp/MainWindowStrings.h"
#include "VantrelApp/StatusView.h"

#include "WindowShell.h"

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/HostedScene.h>
#include <CoordinatorsKit/PresentationSlot.h>

#include <QAbstractButton>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

using namespace VantrelApp;
using RecordingFeatureInterface::RecordingStanding;

namespace {

// The shell comes from the base class, so it exists before bar is built on it and outlives bar on
// destruction.
struct Header : WindowShell {
    HeaderBar bar{*shell};
    Header()
    {
        // The width is fixed because later tests compute positions from 1280.
        bar.resize(1280, HeaderBar::barHeight);
        // Without this the isVisible checks could never be true: a child of a hidden widget counts
        // as not visible.
        bar.show();
    }
};

} // namespace

TEST(HeaderBar, RecordIsPressableOnlyWhileTheRecordingIsIdle)
{
    Header header;
    struct Case {
        const char* name;
        RecordingStanding standing;
        bool enabled;
    };
    // One header runs through the whole table, so each row also tests the change from the standing
    // before it. The name is printed on failure to tell the rows apart.
    for (const auto& c : {Case{"idle", RecordingStanding::idle(), true},
                          Case{"counting down", RecordingStanding::countingDown(3), false},
                          Case{"recording", RecordingStanding::recording(FoundationKit::Date{9}), false},
                          Case{"starting", RecordingStanding::starting(), false},
                          Case{"finishing", RecordingStanding::finishing(), false}}) {
        header.state().setRecordingStanding(c.standing);
        EXPECT_EQ(header.bar.recordButton()->isEnabled(), c.enabled) << c.name;
    }

    // Pressing a disabled Record does nothing; pressed while idle it brings up the new-recording screen,
    // and "Back to the editor" takes its place until it is pressed.
    header.state().setRecordingStanding(RecordingStanding::countingDown(2));
    QTest::mouseClick(header.bar.recordButton(), Qt::LeftButton);
    EXPECT_FALSE(header.state().isNewRecordingShown());
    header.state().setRecordingStanding(RecordingStanding::idle());
    QTest::mouseClick(header.bar.recordButton(), Qt::LeftButton);
    EXPECT_TRUE(header.state().isNewRecordingShown());
    EXPECT_FALSE(header.bar.recordButton()->isVisible());
    // Stops the test here if the button is hidden, since the click below would then prove nothing.
    ASSERT_TRUE(header.bar.backButton()->isVisible());
    EXPECT_EQ(header.bar.backButton()->toolTip(), MainWindowStrings::backToEditorHelp);
    EXPECT_TRUE(header.bar.backButton()->shortcut().isEmpty()); // Escape is the new-recording screen's own
    QTest::mouseClick(header.bar.backButton(), Qt::LeftButton);
    EXPECT_FALSE(header.state().isNewRecordingShown());
    EXPECT_TRUE(header.bar.recordButton()->isVisible());
}

TEST(HeaderBar, TheListButtonTogglesTheListAndItsTooltipFollows)
{
    Header header;
    auto* list = header.bar.listButton();
    EXPECT_EQ(list->toolTip(), MainWindowStrings::hideListHelp);
    QTest::mouseClick(list, Qt::LeftButton);
    EXPECT_FALSE(header.state().isListShown());
    EXPECT_EQ(list->toolTip(), MainWindowStrings::showListHelp);
    EXPECT_EQ(header.defaults->boolValue("showsSidebar"), false);
    // Emits the shortcut's signal directly, without a key press, so the key combination itself is
    // checked separately at the end.
    header.bar.listShortcut()->activated();
    EXPECT_TRUE(header.state().isListShown());
    EXPECT_EQ(list->toolTip(), MainWindowStrings::hideListHelp);
    EXPECT_EQ(header.defaults->boolValue("showsSidebar"), true);
    EXPECT_EQ(header.bar.listShortcut()->key(), QKeySequence(Qt::CTRL | Qt::META | Qt::Key_S));
}

TEST(HeaderBar, ThePermissionsCapsuleComesAndGoesWithTheMissingPermission)
{
    Header header;
    auto* record = header.bar.recordButton();
    auto* settings = header.bar.settingsButton();
    EXPECT_FALSE(header.bar.permissionsButton()->isVisible());
    // Without the capsule the settings button follows the main action 12 pt apart.
    EXPECT_EQ(settings->geometry().left() - record->geometry().right() - 1, 12);

    header.state().setPermissionMissing(true);
    // Showing the capsule moves its neighbours through a posted layout request, so events must be
    // processed before any geometry is read.
    QApplication::processEvents();
    auto* capsule = header.bar.permissionsButton();
    ASSERT_TRUE(capsule->isVisible());
    EXPECT_EQ(capsule->height(), 26);
    EXPECT_EQ(capsule->toolTip(), MainWindowStrings::permissionsHelp);
    // geometry() is relative to a widget's own parent. Mapping to the bar gives the capsule
    // coordinates comparable with its neighbours' even if it sits inside another widget.
    const QRect capsuleInBar(capsule->mapTo(&header.bar, QPoint(0, 0)), capsule->size());
    // QRect::right() is the last pixel inside, hence the extra 1: with record ending at pixel 179
    // and the capsule starting at 192, the gap is 192 - 179 - 1 = 12.
    EXPECT_EQ(capsuleInBar.left() - record->geometry().right() - 1, 12);
    EXPECT_EQ(settings->geometry().left() - capsuleInBar.right() - 1, 12);
    // The last pixel is 1265, which leaves pixels 1266 to 1279, a margin of 14.
    EXPECT_EQ(settings->geometry().right(), 1280 - 14 - 1);

    header.state().setPermissionMissing(false);
    EXPECT_FALSE(capsule->isVisible());
}

TEST(HeaderBar, IsFiftyTwoTallWithItsButtonsInARow)
{
    Header header;
    QApplication::processEvents();
    // Header sizes the bar with HeaderBar::barHeight, so the literal 52 makes a changed constant
    // fail here.
    EXPECT_EQ(header.bar.height(), 52);
    EXPECT_EQ(header.bar.listButton()->geometry().left(), 14);
    EXPECT_EQ(header.bar.listButton()->size(), QSize(26, 26));
    EXPECT_EQ(header.bar.listButton()->geometry().center().y(), header.bar.settingsButton()->geometry().center().y());
    EXPECT_EQ(header.bar.settingsButton()->toolTip(), MainWindowStrings::settingsHelp);
    EXPECT_EQ(header.bar.recordButton()->toolTip(), MainWindowStrings::recordHelp);
    EXPECT_EQ(header.bar.recordButton()->height(), 26);
    // The status line stands after the name and before the flexible space.
    EXPECT_LT(header.bar.status()->geometry().right(), header.bar.recordButton()->geometry().left() - 8);
}

TEST(HeaderBar, TheSettingsButtonClosesTheSettingsShownAndDoesNothingOnceInactive)
{
    Header header;
    const auto& slot = header.shell->settingsSlot();
    auto settings = std::make_shared<CoordinatorsKit::ContainerCoordinator>(
        CoordinatorsKit::HostedScene([] { return new QWidget; }), CoordinatorsKit::SceneTransitionStyle::present(slot));
    header.shell->addChild(settings, true);
    // An empty slot here would let the wait after the click succeed at once.
    ASSERT_FALSE(slot->isEmpty());
    QTest::mouseClick(header.bar.settingsButton(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return slot->isEmpty(); }));

    auto again = std::make_shared<CoordinatorsKit::ContainerCoordinator>(
        CoordinatorsKit::HostedScene([] { return new QWidget; }), CoordinatorsKit::SceneTransitionStyle::present(slot));
    header.shell->addChild(again, true);
    // From here on the click must leave the slot filled, unlike the same click above.
    header.shell->invalidate();
    QTest::mouseClick(header.bar.settingsButton(), Qt::LeftButton);
    // Gives a closing that was only posted the chance to happen before the slot is checked.
    QApplication::processEvents();
    EXPECT_FALSE(slot->isEmpty());
}

TEST(HeaderBar, ALongImportedNameNeverWidensTheWindow)
{
    Header header;
    ImportFeatureInterface::ImportUnderWay file;
    file.name = std::string(400, 'x') + ".mov";
    header.state().setFilesUnderWay({file});
    // The capsule is shown as well, so the long name has to share the row with it.
    header.state().setPermissionMissing(true);
    QApplication::processEvents();
    // A layout passes this minimum up to the window, so a name of 404 characters must not count
    // towards it in full.
    EXPECT_LT(header.bar.minimumSizeHint().width(), 1060);
    EXPECT_LE(header.bar.settingsButton()->geometry().right(), 1280 - 14 - 1);
}
