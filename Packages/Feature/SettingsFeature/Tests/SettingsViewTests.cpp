/*
 * Shows the real settings window over a TestStore and checks what a user would see and press:
 * widths, chips, row order, colours, buttons and saved pictures. Standings are yielded into the
 * streams that the rig hands out, travel through the reducer into a view model, and are drawn by
 * the shown section. Clicks go the other way and come out as a changed section or a recorded scene
 * output. Both directions need the event loop, so tests wait for the state and then settle the
 * layout before they measure anything.
 */
#include "SettingsTestSupport.h"
#include "SettingsViewSupport.h"

#include <SettingsFeature/Domain/UseCase/MeasureCloudRoomUseCase.h>
#include <SettingsFeature/Domain/UseCase/StreamCloudCopiesUseCase.h>
#include <SettingsFeature/Domain/UseCase/StreamPermissionsUseCase.h>
#include <SettingsFeature/UI/CloudCopies/CloudCopiesSectionView.h>
#include <SettingsFeature/UI/Permissions/PermissionRowView.h>
#include <SettingsFeature/UI/Permissions/PermissionsSectionView.h>
#include <SettingsFeature/UI/SceneOutput/SettingsSceneDelegate.h>
#include <SettingsFeature/UI/Window/SettingsView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Chip.h>
#include <StoreKit/TestStore.h>

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace SettingsFeature;
using SettingsFeatureInterface::SettingsSection;
using AsyncKit::AsyncStream;
using SR = SettingsReducer;
using CR = CloudCopiesReducer;
using PR = PermissionsReducer;

namespace {

// A settings window over a test store whose keeper and permissions the test feeds.
struct WindowViewRig {
    // The closures given to the store capture this while the rig is still being built. That works
    // because the feeds, outputs and counter are declared before the store and so exist already.
    explicit WindowViewRig(SettingsSection section)
        : store(stateAt(section), SR{}, [this](StoreKit::DependencyValues& values) {
              values.set(StreamCloudCopiesUseCase{[this]() -> AsyncKit::Task<AsyncStream<CloudCopies>> {
                  auto [stream, feed] = AsyncStream<CloudCopies>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                  copyFeeds.push_back(feed);
                  co_return std::move(stream);
              }});
              values.set(MeasureCloudRoomUseCase{[this]() -> AsyncKit::Task<void> {
                  ++measures;
                  co_return;
              }});
              values.set(StreamPermissionsUseCase{[this] {
                  auto [stream, feed] = AsyncStream<PermissionsStanding>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                  permissionFeeds.push_back(feed);
                  return std::move(stream);
              }});
              values.set(SettingsSceneDelegate{[this](SettingsSceneOutput output) { outputs.push_back(output); }});
          })
    {
        // Showing the window makes its section report that it appeared, which starts the readers.
        // The store must therefore be complete by now.
        view = std::make_unique<SettingsView>(store.view());
        view->show();
        QApplication::processEvents();
    }
    // Ends the scene while the view and store still exist, so that the sections stop reading
    // streams that are never finished here. The first skip drops what the test left unread, the
    // second the finish actions that the end brings.
    ~WindowViewRig()
    {
        store.skipReceived();
        store.send(SR::Internal{SR::SceneFinished{}}, [](auto&) {});
        store.skipReceived();
    }

    static SR::State stateAt(SettingsSection section)
    {
        SR::State state;
        state.section = section;
        return state;
    }

    // The order matters: pending events may still change the rows, the layout must be activated
    // before sizeHint is asked, and the resize needs another round of events to reach the
    // children.
    void settle()
    {
        QApplication::processEvents();
        view->layout()->activate();
        // adjustSize() would hold a window to two thirds of the screen.
        view->resize(view->sizeHint());
        QApplication::processEvents();
    }

    // Members are destroyed from the last to the first: the view goes before the store it reads,
    // and the store before the feeds its use cases write to.
    std::vector<AsyncStream<CloudCopies>::Continuation> copyFeeds;
    std::vector<AsyncStream<PermissionsStanding>::Continuation> permissionFeeds;
    std::vector<SettingsSceneOutput> outputs;
    int measures = 0;
    StoreKit::TestStore<SR> store;
    std::unique_ptr<SettingsView> view;
};

// Has a trouble but no folder, which is what leaves the show button disabled.
CloudCopies ordinaryLaunch()
{
    CloudCopies copies;
    copies.trouble = CopiesTrouble::noCloudDrive;
    return copies;
}

// The wanted weight is three times the room left, 3'600'000'000 against 1'200'000'000. With these
// counts the room figure is drawn in the warning colour.
CloudCopies copyingThree()
{
    CloudCopies copies;
    copies.isOn = true;
    copies.roomLeft = 1'200'000'000;
    copies.counts = {3, 1, 1, 1, 0, 0};
    copies.weight = 3'600'000'000;
    copies.folder = CopiesFolder{"/home/u/Cloud/Vantrel", true};
    return copies;
}

// The folder is named but its flag is false. The show button is still enabled, so it depends on
// there being a folder and not on that flag.
CloudCopies refused()
{
    CloudCopies copies;
    copies.isOn = true;
    copies.trouble = CopiesTrouble::refused;
    copies.roomLeft = 40'000'000'000;
    copies.folder = CopiesFolder{"/home/u/Cloud/Vantrel", false};
    return copies;
}

const SR::Action windowCloudAppeared = SR::Action(CR::Action(CR::View{CR::OnAppear{}}));

// Feeds the copies section one standing and waits until the section shows it.
void feedCopies(WindowViewRig& rig, const CloudCopies& copies)
{
    // The stream is opened by a task after the section appears, so the feed may not be there yet.
    // An ASSERT that fails here leaves this helper only, not the test that called it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.copyFeeds.empty(); }));
    rig.copyFeeds[0].yield(copies);
    // The expected model comes from the same mapper that the comparison relies on, so this wait
    // shows that the standing has arrived, not that it was mapped correctly.
    const auto model = CloudCopiesViewModelMapper{}.map(copies);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.store.state().cloudCopies.viewModel == model; }));
    rig.settle();
}

std::vector<std::string> rowNames(CloudCopiesSectionView* section)
{
    std::vector<std::string> names;
    for (auto* row : section->rows()) names.push_back(row->objectName().toStdString());
    return names;
}

} // namespace

// Goes from copies to permissions and back in one window, since the width, the chips and the
// number of readers all depend on what was shown before.
TEST(SettingsView, EachSectionHasItsWidthAndChosenChipAndComingBackStartsNoSecondReader)
{
    WindowViewRig rig(SettingsSection::cloudCopies);
    feedCopies(rig, ordinaryLaunch());
    EXPECT_EQ(rig.view->width(), 400);
    EXPECT_TRUE(rig.view->chip(SettingsSection::cloudCopies)->isChosen());
    EXPECT_FALSE(rig.view->chip(SettingsSection::permissions)->isChosen());
    ASSERT_NE(qobject_cast<CloudCopiesSectionView*>(rig.view->section()), nullptr);
    EXPECT_EQ(rig.view->chip(SettingsSection::cloudCopies)->text(), "Cloud copies");
    SettingsTests::saveSnapshot(*rig.view, "settings-copies-ordinary-launch");

    QTest::mouseClick(rig.view->chip(SettingsSection::permissions), Qt::LeftButton);
    // Checked without waiting: the click reaches the store and resizes the window before
    // mouseClick returns.
    EXPECT_EQ(rig.store.state().section, SettingsSection::permissions);
    EXPECT_EQ(rig.view->width(), 480);
    EXPECT_TRUE(rig.view->chip(SettingsSection::permissions)->isChosen());
    EXPECT_FALSE(rig.view->chip(SettingsSection::cloudCopies)->isChosen());
    ASSERT_NE(qobject_cast<PermissionsSectionView*>(rig.view->section()), nullptr);
    // Only the shown section's view exists.
    EXPECT_TRUE(rig.view->findChildren<CloudCopiesSectionView*>().empty() ||
                !rig.view->findChildren<CloudCopiesSectionView*>()[0]->isVisible());
    // The permissions stream is opened only once its section is shown, so there is no feed to use
    // before the click.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.permissionFeeds.empty(); }));
    rig.permissionFeeds[0].yield(PermissionsStanding{true, false, DeviceStanding::allowed, DeviceStanding::allowed, true});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.store.state().permissions.viewModel.has_value(); }));
    rig.settle();
    SettingsTests::saveSnapshot(*rig.view, "settings-permissions-all-allowed");

    // The same chip again: nothing changes.
    QTest::mouseClick(rig.view->chip(SettingsSection::permissions), Qt::LeftButton);
    EXPECT_EQ(rig.view->width(), 480);

    // Back to the copies: a new view that says it appeared, and no second reader or measure.
    rig.store.skipReceived();
    QTest::mouseClick(rig.view->chip(SettingsSection::cloudCopies), Qt::LeftButton);
    EXPECT_EQ(rig.view->width(), 400);
    const auto pending = rig.store.pending();
    // The received actions were skipped just before the click. Otherwise the appearance from the
    // first showing could satisfy this search.
    EXPECT_NE(std::find(pending.begin(), pending.end(), windowCloudAppeared), pending.end());
    rig.settle();
    // Read after settling, so that a second reader started by the new appearance has had a chance
    // to run and be counted.
    EXPECT_EQ(rig.copyFeeds.size(), 1u);
    EXPECT_EQ(rig.measures, 1);
    auto* copies = qobject_cast<CloudCopiesSectionView*>(rig.view->section());
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies->progress(), nullptr);
}

// Each standing gets a window of its own. The gap between rows needs the extra 1 because QRect's
// bottom is the last row of pixels inside: a row at 0 with height 20 has bottom 19, and the next
// at 32 gives 32 - 19 - 1 = 12.
TEST(SettingsView, TheCopiesRowsKeepTheirOrderWithRowsLeftOut)
{
    struct Case {
        const char* name;
        CloudCopies copies;
        std::vector<std::string> rows;
        bool canShow;
        const char* picture;
    };
    // A trouble brings its text and button row in place of the standing, and roomNote appears only
    // for the launch that is short of room. The other rows keep their places around them.
    const std::vector<Case> cases = {
        {"ordinary launch", ordinaryLaunch(),
         {"heading", "switch", "trouble", "troubleButtonRow", "rule", "room", "buttons", "trashNote"}, false, nullptr},
        {"copying three", copyingThree(),
         {"heading", "switch", "standing", "rule", "room", "roomNote", "buttons", "trashNote"}, true, "settings-copies-three-wanted"},
        {"refused", refused(),
         {"heading", "switch", "trouble", "troubleButtonRow", "rule", "room", "buttons", "trashNote"}, true, "settings-copies-refused"},
    };
    for (const auto& c : cases) {
        WindowViewRig rig(SettingsSection::cloudCopies);
        feedCopies(rig, c.copies);
        auto* section = qobject_cast<CloudCopiesSectionView*>(rig.view->section());
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(rowNames(section), c.rows) << c.name;
        // 12 apart, top to bottom.
        for (std::size_t i = 1; i < section->rows().size(); ++i)
            EXPECT_EQ(section->rows()[i]->y() - section->rows()[i - 1]->geometry().bottom() - 1, 12) << c.name << " row " << i;
        auto* show = section->button("showCopies");
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->isEnabled(), c.canShow) << c.name;
        EXPECT_EQ(show->toolTip(), "Opens the cloud folder in Files");
        EXPECT_TRUE(section->button("storage")->isEnabled());
        EXPECT_EQ(section->button("storage")->text(), "Storage settings\u2026");
        EXPECT_EQ(section->button("storage")->toolTip(), "Opens Settings");
        // The ordinary launch has no picture here because the test above already saves one of it.
        if (c.picture) SettingsTests::saveSnapshot(*rig.view, c.picture);
    }
}

TEST(SettingsView, TheRoomFigureTurnsToTheWarningColourOnlyWhenShort)
{
    WindowViewRig rig(SettingsSection::cloudCopies);
    feedCopies(rig, copyingThree());
    auto* section = qobject_cast<CloudCopiesSectionView*>(rig.view->section());
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(SettingsTests::shows(*section->roomFigure(), DesignKit::AppColor::warning(), 30));
    // Room and weight stay the same and only the counts change, so the colour cannot be decided by
    // comparing those two figures alone.
    auto calm = copyingThree();
    calm.counts = {3, 2, 1, 0, 0, 0};
    rig.copyFeeds[0].yield(calm);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.store.state().cloudCopies.viewModel == CloudCopiesViewModelMapper{}.map(calm); }));
    rig.settle();
    // Fetched anew after the standing changed, so that the checks look at the section shown now
    // and not at one held from before.
    section = qobject_cast<CloudCopiesSectionView*>(rig.view->section());
    EXPECT_FALSE(SettingsTests::shows(*section->roomFigure(), DesignKit::AppColor::warning(), 30));
    // A figure that drew nothing would also lack the warning colour; finding ink shows that the
    // text is there.
    EXPECT_TRUE(SettingsTests::shows(*section->roomFigure(), DesignKit::AppColor::ink(), 30));

    // "Show the copies" dimmed cannot be pressed; the storage button can.
    rig.store.skipReceived();
    CloudCopies nowhere = ordinaryLaunch();
    rig.copyFeeds[0].yield(nowhere);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.store.state().cloudCopies.viewModel == CloudCopiesViewModelMapper{}.map(nowhere); }));
    rig.settle();
    section = qobject_cast<CloudCopiesSectionView*>(rig.view->section());
    // Qt gives a disabled button no click. It is pressed first, so an output from it would come
    // ahead of the storage one and break the comparison of the whole list below.
    QTest::mouseClick(section->button("showCopies"), Qt::LeftButton);
    QTest::mouseClick(section->button("storage"), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.outputs.empty(); }));
    QApplication::processEvents();
    EXPECT_EQ(rig.outputs, std::vector{SettingsSceneOutput::systemSettings(SystemSettingsPane::iCloud)});
}
