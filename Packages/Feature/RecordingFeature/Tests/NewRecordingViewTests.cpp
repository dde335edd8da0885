/*
 * Runs the new recording screen and its options step as real Qt widgets over a ScreenHarness, then
 * checks what is visible, where it lies and which actions it sends. Each test builds a state,
 * creates the harness before the view that reads from it, shows the view at a fixed size, and then
 * measures widgets, clicks them or sends actions to the store. harness.take() hands over the
 * actions gathered so far and empties the list, so a take before a click discards what appearing
 * has sent. The harness's fakes record what reached the outside, such as outputs, permission
 * requests and kept choices.
 */
#include "ScreenHarness.h"

#include <TestSupport.h>

#include <RecordingFeature/UI/Choices/OptionRowView.h>
#include <RecordingFeature/UI/Choices/OptionsStepView.h>
#include <RecordingFeature/UI/NewRecording/NewRecordingView.h>
#include <RecordingFeature/UI/NewRecording/StartBarView.h>
#include <RecordingFeature/UI/ScreenAccess/ScreenAccessView.h>
#include <RecordingFeature/UI/Sources/SourcesStepView.h>
#include <RecordingFeature/UI/Sources/StandaloneCameraPreviewCard.h>

#include <CaptureKit/CameraPreviewSurface.h>
#include <DesignKit/Chip.h>
#include <DesignKit/DotText.h>
#include <DesignKit/EmptyState.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/WrappedText.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace RecordingFeature;
using namespace RecordingTests;
using Screen = NewRecordingReducer;
using Sources = SourcesReducer;
using Choices = ChoicesReducer;

namespace {

// Wraps a source step action in both outer layers, so that it compares equal to what the screen's
// store receives. The in_place_type tag picks the Sources alternative by name instead of leaving
// it to conversion.
Screen::Action sourcesView(Sources::View action)
{
    return Screen::Action(std::in_place_type<Sources::Action>, Sources::Action(std::move(action)));
}

Screen::Action choicesView(Choices::View action)
{
    return Screen::Action(std::in_place_type<Choices::Action>, Choices::Action(std::move(action)));
}

// Goes through the real mapper rather than filling the model by hand, so the views get the same
// combinations of fields that the mapper gives. With screen false the welcome page takes the
// form's place.
PermissionsViewModel standing(bool screen, DeviceStanding microphone, DeviceStanding camera, bool isBundled = true)
{
    return PermissionsViewModelMapper(isBundled).map({screen, false, microphone, camera});
}

// A screen already following its sources, so showing it starts nothing over the fakes.
Screen::State shown(Screen::State state)
{
    // The screen and its two steps each hold a flag of their own, so setting the screen's alone
    // would leave the steps' flags as they came.
    state.isObserving = true;
    state.sources.isObserving = true;
    state.choices.isObserving = true;
    return state;
}

// The options as the choices reducer would hold them after these changes.
Screen::State withOptions(Screen::State state, SoundChoice sound, std::optional<std::string> cameraID)
{
    // A reference into the by-value parameter: the edits land in the copy that is returned, and
    // the caller's state stays as it was.
    auto& choices = state.choices;
    choices.sound = sound;
    choices.canRecordMicrophone = true;
    choices.cameraID = std::move(cameraID);
    // The options are a stored result, not computed on reading, so they are mapped again after the
    // fields above have changed. Otherwise the rows would still show the earlier sound and camera.
    choices.options = OptionsViewModelMapper{}.map({choices.sound, choices.canRecordMicrophone, choices.cameraID,
                                                    choices.cameras, choices.countdown, choices.fps,
                                                    choices.permissions, choices.isCameraOnly});
    return state;
}

template <class T>
bool contains(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

TEST(NewRecordingView, TheWelcomePageStandsInForTheFormWhileEscapeAndActivationStillWork)
{
    // Only the screen permission is missing here. That alone is enough to bring up the welcome
    // page, although microphone and camera are allowed.
    ScreenHarness harness(shown(stateFor(SourceKind::display, sampleListing(), SourceID::display(1),
                                         standing(false, DeviceStanding::allowed, DeviceStanding::allowed))));
    NewRecordingView view(harness.view());
    showAt(view, 1100, 800);
    ASSERT_NE(view.screenAccess(), nullptr);
    EXPECT_TRUE(view.screenAccess()->isVisible());
    EXPECT_FALSE(view.form()->isVisible());
    EXPECT_EQ(view.screenAccess()->rows().size(), 3u);
    EXPECT_EQ(view.screenAccess()->header()->title()->dots()->text(), "Welcome to Vantrel");
    // Looks at the first action only, since appearing may send others after it. The take also
    // clears the list for the exact comparison after Escape.
    EXPECT_EQ(harness.take().front(), Screen::Action(Screen::View{Screen::OnAppear{}}));

    // The window has to be active before the key is sent, so that Escape is handled as it would be
    // for a person at the keyboard.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(harness.take(), std::vector<Screen::Action>{Screen::View{Screen::BackTapped{}}});
    // Emits the application's signal by hand, so the test needs no second window. The view hears
    // the change, while the state Qt itself reports is untouched.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    // Then the source step looks again.
    const auto activated = harness.take();
    // Stops here if nothing arrived, because front() on an empty vector is undefined.
    ASSERT_FALSE(activated.empty());
    EXPECT_EQ(activated.front(), sourcesView(Sources::AppBecameActive{}));
    // Further actions may follow the first, so the whole list is not compared. What matters is
    // that the activation is passed on exactly once.
    EXPECT_EQ(std::count(activated.begin(), activated.end(), sourcesView(Sources::AppBecameActive{})), 1);
    // The output for Escape may or may not have come through by now, so both are accepted. A
    // second back, or another output, fails.
    EXPECT_TRUE(harness.fakes.outputs.empty() || harness.fakes.outputs == std::vector{RecordingSceneOutput::back});

    // Hidden, the screen no longer listens for activations.
    view.hide();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(harness.take().empty());
}

TEST(NewRecordingView, TheWelcomePageButtonsSendTheirActionsAndCameraOnlyBringsTheFormBack)
{
    // The last argument, false, stands for running without a bundle, which adds a fourth row to
    // the page.
    ScreenHarness harness(shown(stateFor(SourceKind::display, sampleListing(), SourceID::display(1),
                                         standing(false, DeviceStanding::allowed, DeviceStanding::allowed, false))));
    NewRecordingView view(harness.view());
    showAt(view, 1100, 800);
    auto* page = view.screenAccess();
    ASSERT_NE(page, nullptr);
    // Without a bundle the note follows the three steps.
    EXPECT_EQ(page->rows().size(), 4u);
    EXPECT_LE(page->stepsColumn()->width(), 430);
    // Drops what appearing sent, so that front() below is the action of the click.
    harness.take();

    QTest::mouseClick(page->allowButton(), Qt::LeftButton);
    EXPECT_EQ(harness.take().front(), choicesView(Choices::AllowTapped{PermissionKind::screenRecording}));
    QTest::mouseClick(page->permissionsButton(), Qt::LeftButton);
    EXPECT_EQ(harness.take().front(), Screen::Action(Screen::View{Screen::PermissionsTapped{}}));
    QTest::mouseClick(page->cameraOnlyButton(), Qt::LeftButton);
    // This action reaches the store as well, and the kind it chooses is what takes the welcome
    // page away. It is therefore the last of the three clicks.
    EXPECT_EQ(harness.take().front(), sourcesView(Sources::KindChosen{SourceKind::camera}));
    // Lets the view finish its change of page. From here screenAccess() gives null, so the page
    // pointer taken earlier must not be used again.
    QApplication::processEvents();
    EXPECT_EQ(view.screenAccess(), nullptr);
    EXPECT_TRUE(view.form()->isVisible());
    // Checked after all three clicks: only the permissions button gave an output, and only the
    // allow button asked for a permission. Choosing the camera added to neither list.
    EXPECT_EQ(harness.fakes.outputs, std::vector{RecordingSceneOutput::permissions});
    EXPECT_EQ(harness.fakes.requested, std::vector{PermissionKind::screenRecording});
}

TEST(NewRecordingView, TheColumnStaysAtMost900WideAndCentred)
{
    ScreenHarness harness(shown(stateFor(SourceKind::display, sampleListing(), SourceID::display(1), std::nullopt)));
    NewRecordingView view(harness.view());
    showAt(view, 1400, 900);
    auto* column = view.contentColumn();
    // Measured on the viewport and not the window, since the vertical scroll bar can take some of
    // the 1400.
    const int viewport = view.scrollArea()->viewport()->width();
    EXPECT_EQ(column->width(), 900);
    const int left = column->x();
    // QRect::right() is the last column inside the rectangle, hence the extra one. In a viewport
    // of 1390 a column at x 245 ends at 1144, and 1390 - 1144 - 1 gives 245 on the right too.
    const int right = viewport - column->geometry().right() - 1;
    // An odd remainder cannot be halved evenly, so the two margins may differ by one pixel.
    EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
    EXPECT_TRUE(view.scrollArea()->verticalScrollBar()->isVisible());
    EXPECT_EQ(view.startBar()->parentWidget(), view.form());

    // Below 900 there is nothing left to centre: the column starts at 0 and fills the viewport.
    view.resize(700, 900);
    QApplication::processEvents();
    EXPECT_EQ(column->x(), 0);
    EXPECT_EQ(column->width(), view.scrollArea()->viewport()->width());
}

TEST(OptionsStep, LongNotesAndRefusalsWrapWhileTheRefusalButtonKeepsItsWidth)
{
    // The refusal needs both halves: a microphone refused in the permissions, and a sound choice
    // that uses it, set below. The camera is allowed, so its row has just the note.
    auto state = stateFor(SourceKind::display, sampleListing(), SourceID::display(1),
                          standing(true, DeviceStanding::refused, DeviceStanding::allowed));
    ScreenHarness harness(shown(withOptions(state, SoundChoice::both, "synthetic-camera")));
    OptionsStepView step(harness.view());
    // Narrow on purpose: at 520 neither the refusal nor the camera's note fits on one line.
    showAt(step, 520, 700);
    auto* sound = step.soundRow();
    ASSERT_TRUE(sound->refusalLine()->isVisible());
    EXPECT_EQ(sound->refusalText()->text(),
              "The microphone is switched off for Vantrel in Settings, so your voice will not be recorded.");
    EXPECT_GT(sound->refusalText()->lineCountFor(sound->refusalText()->width()), 1);
    // A height equal to heightForWidth at the real width means that no wrapped line is cut off and
    // no empty space is left below the text.
    EXPECT_EQ(sound->refusalText()->height(), sound->refusalText()->heightForWidth(sound->refusalText()->width()));
    // When space is short the text has to give way. The button stays as wide as its own label
    // needs.
    EXPECT_EQ(sound->refusalButton()->width(), sound->refusalButton()->sizeHint().width());
    EXPECT_EQ(sound->refusalButton()->text(), "Open Settings");
    auto* camera = step.cameraRow();
    EXPECT_GT(camera->note()->lineCountFor(camera->note()->width()), 1);
    // The line's position and its left margin together must reach the chip column, so the refusal
    // starts exactly under the chips whichever of the two supplies the distance.
    EXPECT_EQ(sound->refusalLine()->x() + sound->refusalLine()->layout()->contentsMargins().left(),
              OptionRowView::chipColumn);

    harness.take();
    QTest::mouseClick(sound->refusalButton(), Qt::LeftButton);
    EXPECT_EQ(harness.take().front(), choicesView(Choices::OpenSettingsTapped{PermissionKind::microphone}));
}

TEST(OptionsStep, ManyCamerasWrapTheChipsOntoFurtherLinesSixApart)
{
    auto listing = sampleListing();
    // Seven cameras join the one in the sample listing, and the chip for no camera comes first: 1
    // + 1 + 7 gives the nine expected below.
    for (int i = 1; i <= 7; ++i)
        listing.cameras.push_back({"cam-" + std::to_string(i), "Conference Room Camera " + std::to_string(i),
                                   CameraDevice::Kind::external});
    ScreenHarness harness(shown(stateFor(SourceKind::display, listing, SourceID::display(1), std::nullopt)));
    OptionsStepView step(harness.view());
    showAt(step, 700, 900);
    const auto& chips = step.cameraRow()->chips();
    ASSERT_EQ(chips.size(), 9u);
    const int firstRow = chips.front()->y();
    // The chips are kept in reading order, so the first one lying lower than the front chip starts
    // the second line.
    auto below = std::find_if(chips.begin(), chips.end(), [&](auto* chip) { return chip->y() > firstRow; });
    ASSERT_NE(below, chips.end());
    // The gap is counted from the bottom of the first line: with chips 30 high starting at y 0,
    // the second line would start at 36.
    EXPECT_EQ((*below)->y(), firstRow + chips.front()->height() + 6);
    EXPECT_EQ((*below)->x(), chips.front()->x());
    for (auto* chip : chips) EXPECT_LE(chip->geometry().right(), step.cameraRow()->width());
}

TEST(OptionsStep, TheCameraOnlyKindRemovesTheCameraRowAndPicture)
{
    // Set before the harness and the view exist. It holds for the whole process and is not unset
    // here, so later tests in the same run see it too.
    qputenv("VANTREL_SYNTHETIC_CAMERA", "1");
    auto state = stateFor(SourceKind::display, sampleListing(), SourceID::display(1),
                          standing(true, DeviceStanding::allowed, DeviceStanding::allowed));
    ScreenHarness harness(shown(withOptions(state, SoundChoice::none, "synthetic-camera")));
    OptionsStepView step(harness.view());
    showAt(step, 800, 700);
    EXPECT_TRUE(step.cameraGroup()->isVisible());
    EXPECT_TRUE(step.picture()->isVisible());
    EXPECT_EQ(step.picture()->size(), QSize(192, 108));
    // The picture may sit inside nested widgets, where its own x counts from its parent. mapTo
    // turns it into the step's coordinates before comparing.
    EXPECT_EQ(step.picture()->mapTo(&step, QPoint(0, 0)).x(), OptionRowView::chipColumn);
    EXPECT_EQ(step.surface()->currentDeviceID(), "synthetic-camera");

    // Sent straight to the store, because the source step that offers the kinds is not built in
    // this test.
    harness.store->send(sourcesView(Sources::KindChosen{SourceKind::camera}));
    QApplication::processEvents();
    EXPECT_FALSE(step.cameraGroup()->isVisible());
    EXPECT_FALSE(step.picture()->isVisible());
    // No camera is chosen again in between, so the picture's return shows that switching the kind
    // hides the chosen camera without forgetting it.
    harness.store->send(sourcesView(Sources::KindChosen{SourceKind::window}));
    QApplication::processEvents();
    EXPECT_TRUE(step.cameraGroup()->isVisible());
    EXPECT_TRUE(step.picture()->isVisible());
}

TEST(OptionsStep, NoPictureWithoutACameraToPreview)
{
    struct Case {
        const char* name;
        std::optional<PermissionsViewModel> permissions;
        std::optional<std::string> cameraID;
        bool shows;
    };
    // Unknown permissions do not hold the picture back; unasked or refused ones do. The camera
    // must also be in the listing: "gone" is not, so it shows nothing even though no permission
    // stands against it.
    const std::vector<Case> cases = {
        {"no camera chosen", std::nullopt, std::nullopt, false},
        {"a camera not connected", std::nullopt, "gone", false},
        {"never asked", standing(true, DeviceStanding::allowed, DeviceStanding::unasked), "synthetic-camera", false},
        {"refused", standing(true, DeviceStanding::allowed, DeviceStanding::refused), "synthetic-camera", false},
        {"permissions unknown", std::nullopt, "synthetic-camera", true},
    };
    // Each case gets a state, harness and view of its own, so no picture or camera carries over
    // from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = stateFor(SourceKind::display, sampleListing(), SourceID::display(1), c.permissions);
        ScreenHarness harness(shown(withOptions(state, SoundChoice::none, c.cameraID)));
        OptionsStepView step(harness.view());
        showAt(step, 800, 700);
        EXPECT_EQ(step.picture()->isVisible(), c.shows);
        // Being invisible is not enough: without a picture the surface must not hold a device
        // either.
        EXPECT_EQ(step.surface()->currentDeviceID().has_value(), c.shows);
    }
}

TEST(OptionsStep, EachChipSendsItsOneActionTheChosenOneToo)
{
    ScreenHarness harness(shown(stateFor(SourceKind::display, sampleListing(), SourceID::display(1), std::nullopt)));
    OptionsStepView step(harness.view());
    showAt(step, 900, 700);
    harness.take();
    // Gives the first action of one click, or nothing when the chip sent none. A silent chip then
    // fails the comparison instead of calling front() on an empty list, and at() throws if the row
    // has too few chips.
    const auto click = [&](OptionRowView* row, std::size_t chip) {
        QTest::mouseClick(row->chips().at(chip), Qt::LeftButton);
        const auto sent = harness.take();
        return sent.empty() ? std::optional<Screen::Action>() : std::optional(sent.front());
    };
    // No sound is already chosen at the start, yet its chip still sends its action. The same goes
    // for the three second countdown below.
    EXPECT_EQ(click(step.soundRow(), 0), choicesView(Choices::SoundChosen{SoundChoice::none}));
    EXPECT_EQ(click(step.soundRow(), 1), choicesView(Choices::SoundChosen{SoundChoice::computer}));
    EXPECT_EQ(click(step.cameraRow(), 1), choicesView(Choices::CameraChosen{"synthetic-camera"}));
    EXPECT_EQ(click(step.cameraRow(), 0), choicesView(Choices::CameraChosen{std::nullopt}));
    EXPECT_EQ(click(step.countdownRow(), 1), choicesView(Choices::CountdownChosen{3}));
    EXPECT_EQ(click(step.countdownRow(), 0), choicesView(Choices::CountdownChosen{0}));
    EXPECT_EQ(click(step.frameRateRow(), 0), choicesView(Choices::FpsChosen{30}));
    EXPECT_EQ(click(step.frameRateRow(), 1), choicesView(Choices::FpsChosen{60}));
    // The clicks went through the store and back: the last countdown click chose None, and its
    // chip is now the marked one.
    EXPECT_TRUE(step.countdownRow()->chips().at(0)->isChosen());
    // Of the eight, the two that chose what was chosen keep nothing.
    EXPECT_EQ(harness.fakes.keptChoices.size(), 6u);
}

TEST(NewRecordingSnapshots, WritesTheWholeScreenForAPersonToJudge)
{
    // Needed before any view is built, because the loop below waits for a picture from the
    // synthetic camera.
    qputenv("VANTREL_SYNTHETIC_CAMERA", "1");
    const auto listing = sampleListing();
    const auto allowed = standing(true, DeviceStanding::allowed, DeviceStanding::allowed);
    struct Shot {
        const char* name;
        Screen::State state;
    };
    auto cameraOnly = stateFor(SourceKind::camera, listing, SourceID::camera("synthetic-camera"), allowed);
    const std::vector<Shot> shots = {
        {"screen-form-display", stateFor(SourceKind::display, listing, SourceID::display(2), allowed)},
        {"screen-options-refused-microphone",
         withOptions(stateFor(SourceKind::window, listing, SourceID::window(40),
                              standing(true, DeviceStanding::refused, DeviceStanding::allowed)),
                     SoundChoice::both, "synthetic-camera")},
        {"screen-camera-only-preview", withOptions(cameraOnly, SoundChoice::microphone, std::nullopt)},
        {"screen-welcome", stateFor(SourceKind::display, listing, SourceID::display(1),
                                    standing(false, DeviceStanding::allowed, DeviceStanding::allowed))},
    };
    // Nothing here compares images. Apart from the waits for a camera picture, the outcome is the
    // set of files saved under the shots' names.
    for (const auto& shot : shots) {
        ScreenHarness harness(shown(shot.state));
        NewRecordingView view(harness.view());
        showAt(view, 1200, 1500);
        // The card is there for some of the shots only. Where it is, its picture arrives some time
        // after showing, and a snapshot taken earlier would save an empty frame.
        if (auto* card = view.sourcesStep()->cameraCard())
            EXPECT_TRUE(TestSupport::waitUntil([&] { return !card->surface()->pictureView()->picture().isNull(); }))
                << shot.name;
        // Asks the mapped options whether a preview is due. Waiting without one would run into the
        // time limit and fail.
        if (shot.state.choices.options.previewCameraID)
            EXPECT_TRUE(TestSupport::waitUntil(
                [&] { return !view.optionsStep()->surface()->pictureView()->picture().isNull(); }))
                << shot.name;
        QTest::qWait(100);
        saveSnapshot(view, shot.name);
    }
}
