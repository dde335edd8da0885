/*
 * Checks what the permissions section draws and in what order, and which actions its buttons send.
 * Each test puts a real section over a test store on a canvas, mostly with the model already in
 * place, and then reads widgets, positions and pixels. Models come from the real mapper, so a row
 * looks as it would for that standing. Clicks travel from the widget as an action through the
 * reducer to the rig, which records outputs and requests. Building the rig makes the section send
 * OnAppear, so each test receives that action before anything else.
 */
#include "SettingsTestSupport.h"
#include "SettingsViewSupport.h"

#include <SettingsFeature/Domain/UseCase/RequestPermissionUseCase.h>
#include <SettingsFeature/Domain/UseCase/StreamPermissionsUseCase.h>
#include <SettingsFeature/UI/SceneOutput/SettingsSceneDelegate.h>
#include <SettingsFeature/UI/Permissions/PermissionRowView.h>
#include <SettingsFeature/UI/Permissions/PermissionsSectionView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/DotProgressView.h>
#include <StoreKit/TestStore.h>

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace SettingsFeature;
using SettingsTests::CanvasHost;
using SettingsTests::near;
using SettingsTests::pixelsOf;
using SettingsTests::shows;
using R = PermissionsReducer;

namespace {

// The two flags before the microphone are the screen's: allowed now, and asked before.
PermissionsViewModel modelOf(bool screen, bool asked, DeviceStanding microphone, DeviceStanding camera, bool bundled)
{
    return PermissionsViewModelMapper{}.map({screen, asked, microphone, camera, bundled});
}

// The section over a test store that already holds the model (so it subscribes to nothing), on the canvas.
struct SectionRig {
    // With observing true the section's OnAppear changes no state and opens no stream. Passing
    // false, as the first test does, gives the path of a first launch of the section.
    explicit SectionRig(std::optional<PermissionsViewModel> model, bool observing = true)
        : store(R::State{std::move(model), observing, false}, R{}, [this](StoreKit::DependencyValues& values) {
              values.set(StreamPermissionsUseCase{[this] {
                  auto [stream, feed] = AsyncKit::AsyncStream<PermissionsStanding>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                  feeds.push_back(feed);
                  return std::move(stream);
              }});
              values.set(SettingsSceneDelegate{[this](SettingsSceneOutput output) { outputs.push_back(output); }});
              values.set(RequestPermissionUseCase{[this](PermissionKind kind) -> AsyncKit::Task<void> {
                  // Only the kind is recorded and the request ends at once; how requests wait and
                  // get replaced is not at issue here.
                  asked.push_back(kind);
                  co_return;
              }});
          })
    {
        section = new PermissionsSectionView(store.view());
        host = std::make_unique<CanvasHost>(section, 480);
        host->showFitted();
    }

    // The order of these members matters. The store's closures write into the three vectors, so
    // those are built before it and destroyed after it, and the host goes first of all, while the
    // store its section looks at is still there.
    std::vector<AsyncKit::AsyncStream<PermissionsStanding>::Continuation> feeds;
    std::vector<SettingsSceneOutput> outputs;
    std::vector<PermissionKind> asked;
    StoreKit::TestStore<R> store;
    PermissionsSectionView* section = nullptr;
    std::unique_ptr<CanvasHost> host;
};

// Puts widgets from different depths into one coordinate space so that they can be compared. The
// section must be an ancestor of the widget, as mapTo() requires.
QRect inSection(QWidget* widget, PermissionsSectionView* section)
{
    return QRect(widget->mapTo(section, QPoint(0, 0)), widget->size());
}

const R::Action sectionAppeared = R::Action(R::View{R::OnAppear{}});

} // namespace

TEST(PermissionsSectionView, BeforeTheFirstModelOnlyTheDotsShowAndOneOnAppearIsSent)
{
    SectionRig rig(std::nullopt, false);
    rig.store.receive(sectionAppeared, [](auto& state) { state.isObserving = true; });
    ASSERT_NE(rig.section->progress(), nullptr);
    EXPECT_NE(qobject_cast<DesignKit::DotProgressView*>(rig.section->progress()), nullptr);
    EXPECT_TRUE(rig.section->items().empty());
    // Nothing else is waiting, so showing the section sent OnAppear once and not again on layout
    // or resize.
    EXPECT_TRUE(rig.store.pending().empty());

    // The first standing replaces the dots with the content.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.feeds.empty(); }));
    const PermissionsStanding allowed{true, false, DeviceStanding::allowed, DeviceStanding::allowed, true};
    rig.feeds[0].yield(allowed);
    const auto model = PermissionsViewModelMapper{}.map(allowed);
    rig.store.receive(R::Action(R::Internal{R::PermissionsUpdated{model}}), [&](auto& state) { state.viewModel = model; });
    // The section rebuilds itself when the state changes: right after the model is received the
    // dots are gone and the three rows stand.
    EXPECT_EQ(rig.section->progress(), nullptr);
    EXPECT_EQ(rig.section->rows().size(), 3u);
    // Ends the subscription, whose feed the rig still holds open, before the rig is torn down.
    rig.store.send(R::Action(R::Internal{R::SceneFinished{}}), [](auto& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
}

TEST(PermissionsSectionView, AllowedRowsAreGreenAndTheSettingsButtonStandsBelowTheLastBox)
{
    SectionRig rig(modelOf(true, false, DeviceStanding::allowed, DeviceStanding::allowed, true));
    rig.store.receive(sectionAppeared);
    SettingsTests::saveSnapshot(*rig.host, "permissions-all-allowed");
    ASSERT_EQ(rig.section->rows().size(), 3u);
    for (auto* row : rig.section->rows()) {
        EXPECT_EQ(row->buttonLine(), nullptr);
        EXPECT_FALSE(row->mark()->isRing());
        const QImage mark = pixelsOf(*row->mark());
        // This point lies in the filled part of a mark. In a ring the same point stays uncoloured,
        // so it tells the two shapes apart.
        EXPECT_TRUE(near(mark.pixelColor(3, 3), DesignKit::AppColor::ok())) << mark.pixelColor(3, 3).name().toStdString();
        EXPECT_TRUE(shows(*row->symbol(), DesignKit::AppColor::ok(), 30));
        EXPECT_TRUE(shows(*row->standingWord(), DesignKit::AppColor::ok(), 30));
    }
    EXPECT_TRUE(rig.section->stepRings().empty());
    auto* button = rig.section->settingsButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->height(), 26);
    EXPECT_EQ(button->toolTip(), "Settings → Privacy");
    // QRect::bottom() is the last row of pixels inside the rectangle, so greater-than means that
    // the button starts below the row without overlapping it.
    EXPECT_GT(inSection(button, rig.section).top(), inSection(rig.section->rows().back(), rig.section).bottom());
    EXPECT_EQ(rig.section->warning(), nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    rig.store.receive(R::Action(R::View{R::SystemSettingsTapped{}}));
    // The view only sends the action. The output comes from the reducer's effect a little later,
    // so it has to be waited for.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.outputs.empty(); }));
    EXPECT_EQ(rig.outputs, std::vector{SettingsSceneOutput::systemSettings(SystemSettingsPane::screenRecording)});
}

TEST(PermissionsSectionView, ADeniedScreenShowsItsButtonsUnderTheTitleAndItsStepsInRings)
{
    // One model covers three looks: the screen denied and never asked for, the microphone unasked,
    // the camera refused.
    SectionRig rig(modelOf(false, false, DeviceStanding::unasked, DeviceStanding::refused, true));
    rig.store.receive(sectionAppeared);
    SettingsTests::saveSnapshot(*rig.host, "permissions-screen-denied-never-asked");
    auto* screen = rig.section->rows().at(0);
    EXPECT_TRUE(shows(*screen->symbol(), DesignKit::AppColor::ink(), 30));
    EXPECT_FALSE(shows(*screen->symbol(), DesignKit::AppColor::ok(), 30));
    EXPECT_TRUE(near(pixelsOf(*screen->mark()).pixelColor(3, 3), DesignKit::AppColor::alert()));
    ASSERT_EQ(screen->buttons().size(), 2u);
    const int boxLeft = screen->box()->mapTo(rig.section, QPoint(0, 0)).x();
    for (auto* button : screen->buttons()) {
        EXPECT_EQ(button->height(), 30);
    }
    // The box's 10 pt inset, then 40 pt: where the title column starts.
    EXPECT_EQ(inSection(screen->buttons()[0], rig.section).left(), boxLeft + 10 + 40);
    EXPECT_LT(screen->buttons()[0]->x(), screen->buttons()[1]->x());
    EXPECT_EQ(screen->buttons()[1]->toolTip(),
              "The system often keeps saying no to an app that is already open, until it is opened again");
    EXPECT_EQ(screen->buttons()[0]->toolTip(), "");
    const auto rings = rig.section->stepRings();
    ASSERT_EQ(rings.size(), 3u);
    for (auto* ring : rings) {
        EXPECT_EQ(ring->size(), QSize(21, 21));
        // The steps stand below the whole screen row, not inside its box, and their rings sit
        // flush with the section's left edge.
        EXPECT_GT(inSection(ring, rig.section).top(), inSection(screen, rig.section).bottom());
        EXPECT_EQ(inSection(ring, rig.section).left(), 0);
    }
    // In this state the screen row brings its own buttons, and the general settings button is left
    // out.
    EXPECT_EQ(rig.section->settingsButton(), nullptr);

    // The microphone not asked yet: a ring, hollow, and one outlined Allow that sends its own kind.
    auto* microphone = rig.section->rows().at(1);
    EXPECT_TRUE(microphone->mark()->isRing());
    const QImage ring = pixelsOf(*microphone->mark());
    // Two checks make a ring: the point that is filled in a solid mark is not coloured, yet the
    // colour does appear somewhere in the mark.
    EXPECT_FALSE(near(ring.pixelColor(3, 3), DesignKit::AppColor::secondary(), 20));
    EXPECT_TRUE(shows(*microphone->mark(), DesignKit::AppColor::secondary(), 40));
    ASSERT_EQ(microphone->buttons().size(), 1u);
    QTest::mouseClick(microphone->buttons()[0], Qt::LeftButton);
    // The action must name the microphone. A button wired to the wrong row would still send Allow,
    // but with another kind.
    rig.store.receive(R::Action(R::View{R::ButtonTapped{PermissionKind::microphone, PermissionButton::allow}}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.asked.empty(); }));
    EXPECT_EQ(rig.asked, std::vector{PermissionKind::microphone});
    // The camera refused: in the warning colour.
    EXPECT_TRUE(near(pixelsOf(*rig.section->rows().at(2)->mark()).pixelColor(3, 3), DesignKit::AppColor::warning()));
}

TEST(PermissionsSectionView, TheWarningStandsBeforeTheRuleAndTheRuleAndLabelAlwaysShow)
{
    struct Case {
        const char* name;
        PermissionsViewModel model;
    };
    // None of these cases is bundled, which is what brings up the warning. Clearing the list by
    // hand shows that the rule and label do not depend on it having entries.
    auto empty = modelOf(true, false, DeviceStanding::allowed, DeviceStanding::allowed, false);
    empty.notAskedFor.clear();
    const std::vector<Case> cases = {
        {"screen allowed, not bundled", modelOf(true, false, DeviceStanding::allowed, DeviceStanding::allowed, false)},
        {"screen denied, not bundled", modelOf(false, true, DeviceStanding::allowed, DeviceStanding::refused, false)},
        {"nothing in the not-asked list", empty},
    };
    for (const auto& c : cases) {
        SectionRig rig(c.model);
        rig.store.receive(sectionAppeared);
        if (std::string(c.name) == "screen denied, not bundled")
            SettingsTests::saveSnapshot(*rig.host, "permissions-asked-before-camera-refused-not-bundled");
        const auto& items = rig.section->items();
        // Gives the position among the section's items. A widget that is not among them gives
        // items.size(), so the null checks below come before any comparison.
        auto at = [&](QWidget* widget) { return std::find(items.begin(), items.end(), widget) - items.begin(); };
        ASSERT_NE(rig.section->warning(), nullptr) << c.name;
        ASSERT_NE(rig.section->rule(), nullptr) << c.name;
        ASSERT_NE(rig.section->notAskedLabel(), nullptr) << c.name;
        // Fixed order: warning, rule, label, with nothing in between.
        EXPECT_EQ(at(rig.section->rule()), at(rig.section->warning()) + 1) << c.name;
        EXPECT_EQ(at(rig.section->notAskedLabel()), at(rig.section->rule()) + 1) << c.name;
        // After the label comes one item for each entry of the list. With the cleared list the
        // label is the last item, and both sides are 0.
        EXPECT_EQ(items.size() - at(rig.section->notAskedLabel()) - 1, c.model.notAskedFor.size()) << c.name;
        // Right after the settings button when there is one, else after the last step.
        QWidget* before = items.at(at(rig.section->warning()) - 1);
        // The button sits inside an item of its own, so the item before the warning is checked as
        // its ancestor; isAncestorOf() is false for the widget itself.
        if (c.model.settingsButton) EXPECT_TRUE(before->isAncestorOf(rig.section->settingsButton())) << c.name;
        else EXPECT_EQ(before, rig.section->rows().back()) << c.name;
    }
}

TEST(PermissionsSectionView, LongTextsWrapAndPushWhatFollowsDownWhileTheStandingStaysOnOneLine)
{
    auto model = modelOf(true, false, DeviceStanding::allowed, DeviceStanding::allowed, true);
    // The rig takes its own copy of the model, so the lengthening below reaches only the second
    // rig.
    SectionRig shortRig(model);
    shortRig.store.receive(sectionAppeared);
    // Adds 6 × 39 = 234 characters, far more than one line of the text column holds.
    for (int i = 0; i < 6; ++i) model.rows[0].detail += " And one more sentence that takes room.";
    SectionRig longRig(model);
    longRig.store.receive(sectionAppeared);
    auto* shortRow = shortRig.section->rows()[0];
    auto* longRow = longRig.section->rows()[0];
    EXPECT_GT(longRow->height(), shortRow->height() + 30);
    EXPECT_EQ(longRow->standingWord()->height(), shortRow->standingWord()->height());
    // Being exactly as wide as its size hint, the standing is not squeezed by the long text; the
    // text column has to give way and wrap.
    EXPECT_EQ(longRow->standingWord()->width(), longRow->standingWord()->sizeHint().width());
    // At least 8 pt between the text column and the standing.
    EXPECT_GE(longRow->mark()->mapTo(longRow, QPoint(0, 0)).x() - 8,
              longRow->symbol()->mapTo(longRow, QPoint(0, 0)).x() + 30 + 10);
    EXPECT_GT(inSection(longRig.section->rows()[1], longRig.section).top(), inSection(longRow, longRig.section).bottom());
    // The long text must add height and not width: the section stays within 480 - 44 = 436.
    EXPECT_LE(longRig.section->width(), 480 - 44);
}
