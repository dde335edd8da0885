// The "Record camera" card drawn offscreen over the capture's reducer in a test store.
#include "EditorRootFakes.h"

#include <EditorFeature/Domain/UseCase/OpenEditorPermissionSettingsUseCase.h>
#include <EditorFeature/Domain/UseCase/RequestEditorCapturePermissionUseCase.h>
#include <EditorFeature/Slots/CameraPreviewSlot.h>
#include <EditorFeature/UI/CameraCapture/CameraCaptureCardView.h>
#include <EditorFeature/UI/Panel/PanelNoteView.h>

#include <CaptureKit/CameraPreviewSurface.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/Chip.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/SwitchRow.h>
#include <StoreKit/TestStore.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace EditorFeature;

namespace camera_card_tests {

using Capture = CameraCaptureReducer;
using Status = EditorFeatureInterface::EditorPermissionStatus;
using Kind = EditorFeatureInterface::EditorPermissionKind;

// The third value ends up in the chip's text, as "Synthetic camera · External"; the front camera
// has none, which covers the optional case.
const EditorCameraOption synthetic{"synthetic-camera", "Synthetic camera", "External"};
const EditorCameraOption front{"front", "Front Camera", std::nullopt};

// The view model is derived from the fields listed here. A closure that changes one of them has to
// call this last, or the expected state would carry a view model that no longer fits its fields.
void cardRemap(Capture::State& s)
{
    s.view = CameraCaptureViewModelMapper{}.map({s.devices, s.selectedCameraID, s.target, s.canAddVideoTrack,
                                                  s.recordMicrophone, s.permissions, s.isRecording, s.isStopping,
                                                  s.elapsedSeconds});
}

// The starting point is a card ready to record: two cameras, the first one chosen, both
// permissions given. Tests pass only what differs from that.
Capture::State cardState(const std::function<void(Capture::State&)>& change = {})
{
    Capture::State s;
    s.devices = {synthetic, front};
    s.selectedCameraID = "synthetic-camera";
    s.permissions = {Status::allowed, Status::allowed};
    s.duration = 6;
    s.isObserving = true;
    // Calling an empty std::function throws, so the default argument is tested first. The change
    // runs before the remap so that the view model already includes it.
    if (change) change(s);
    cardRemap(s);
    return s;
}

// A free coroutine without captures. The lambdas that return it are plain functions, so they count
// the request at the moment of the call and leave nothing in the task that could dangle.
AsyncKit::Task<bool> cardGranted()
{
    co_return true;
}

AsyncKit::Task<> cardNothing()
{
    co_return;
}

// The card 332 points wide in a window of its own, over a test store.
struct CardHarness {
    // The card's look, meaning shape and hasCamera, is handed to the card directly, while
    // everything else it shows comes from the store's state.
    explicit CardHarness(Capture::State state, CameraShape shape = CameraShape::circle, bool hasCamera = false)
        : store(std::move(state), Capture{}, [this](StoreKit::DependencyValues& values) {
              EditorRootTests::injectIdleCamera(values);
              values.set(RequestEditorCapturePermissionUseCase{[this](Kind) {
                  ++asked;
                  return cardGranted();
              }});
              values.set(OpenEditorPermissionSettingsUseCase{[this](Kind) {
                  ++settingsOpened;
                  return cardNothing();
              }});
          })
    {
        window.setFixedWidth(332);
        auto* stack = new QVBoxLayout(&window);
        stack->setContentsMargins(0, 0, 0, 0);
        // The card gets the address of the harness's slot, so a feed put into the slot later can
        // reach it. The window owns the card once the layout has taken it.
        card = new CameraCaptureCardView(store.view(), &slot, shape, true, hasCamera);
        stack->addWidget(card);
        // The stretch takes any spare height, so the card is not pulled taller than it needs.
        stack->addStretch(1);
        window.show();
        settle();
    }
    ~CardHarness()
    {
        // Hiding comes first because a hidden card lets its camera go; the store is finished only
        // after that.
        window.hide();
        store.finish();
    }

    void settle()
    {
        for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
        // The card's height changes as notes and controls appear or vanish, so the window is
        // fitted again, and one more pass lets the new layout take effect. The width stays at 332.
        window.adjustSize();
        QApplication::processEvents();
    }
    void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        // Settling here means the action has been delivered by the time the test asks the store to
        // receive it.
        settle();
    }
    // At scale 1: a graphics effect (the dimmed parts) is placed wrongly when rendered at another scale.
    void snapshot(const char* name)
    {
        const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
        // An ASSERT leaves only this function, so on failure the calling test goes on without a
        // picture.
        ASSERT_TRUE(QDir().mkpath(folder));
        settle();
        QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(DesignKit::AppColor::canvas());
        card->render(&image, {}, {}, QWidget::DrawChildren);
        // Guards against content that pushes the card wider than its window's fixed width.
        EXPECT_EQ(image.width(), 332);
        EXPECT_TRUE(image.save(folder + "/camera-card-" + name + ".png"));
    }

    // Both counters stand before the store, whose fake use cases write to them, so they are ready
    // first and outlive it.
    int asked = 0;
    int settingsOpened = 0;
    CameraPreviewSlot slot;
    // Declared before the window, so the card in that window is destroyed while its store and slot
    // still exist.
    StoreKit::TestStore<Capture> store;
    QWidget window;
    CameraCaptureCardView* card = nullptr;
};

TEST(CameraCaptureCard, BeforeAccessOnlyTheNoteAndItsButtonShowAndAllowingOpensTheCard)
{
    {
        // A refused permission leads to the settings button, one not yet asked for leads to the
        // allow button, and the two are never shown together. The inner block tears the first card
        // down before the second is built.
        CardHarness denied(cardState([](auto& s) { s.permissions.camera = Status::denied; }));
        const auto* card = denied.card;
        EXPECT_TRUE(card->permissionNote()->isVisible());
        EXPECT_EQ(card->permissionNote()->text(), "Camera access is switched off for Vantrel in Settings.");
        EXPECT_TRUE(card->settingsButton()->isVisible());
        EXPECT_EQ(card->settingsButton()->text(), "Open Settings");
        EXPECT_FALSE(card->allowButton()->isVisible());
        EXPECT_FALSE(card->allowedContent()->isVisible()) << "no preview, chips or record button";
        EXPECT_FALSE(card->previewBox()->surface()->isShowing());
        denied.snapshot("denied");
        denied.click(card->settingsButton());
        // No closure follows, because opening the settings is not expected to change the state.
        denied.store.receive(Capture::View{Capture::OpenSettingsTapped{Kind::camera}});
        EXPECT_EQ(denied.settingsOpened, 1);
    }

    CardHarness unasked(cardState([](auto& s) { s.permissions.camera = Status::unasked; }));
    auto* card = unasked.card;
    EXPECT_EQ(card->permissionNote()->text(),
              "Allow camera access to preview and record from your built-in or external webcam.");
    EXPECT_TRUE(card->allowButton()->isVisible());
    EXPECT_EQ(card->allowButton()->text(), "Allow camera");
    EXPECT_FALSE(card->settingsButton()->isVisible());
    EXPECT_FALSE(card->allowedContent()->isVisible());
    unasked.click(card->allowButton());
    unasked.store.receive(Capture::View{Capture::AllowCameraTapped{}});
    // One click yields two actions: the tap, which leaves the state alone, and then the answer,
    // whose true comes from cardGranted. Only the answer opens the card.
    unasked.store.receive(Capture::Internal{Capture::PermissionRequested{Kind::camera, true}}, [](auto& s) {
        s.permissions.camera = Status::allowed;
        cardRemap(s);
    });
    unasked.settle();
    EXPECT_EQ(unasked.asked, 1);
    EXPECT_FALSE(card->permissionNote()->isVisible());
    EXPECT_TRUE(card->allowedContent()->isVisible());
}

TEST(CameraCaptureCard, WithoutACameraOnlyItsNoteShows)
{
    // The chosen id is cleared together with the list, so it cannot name a camera that is not
    // there. The permissions stay allowed, which keeps the permission note out of the way.
    CardHarness none(cardState([](auto& s) {
        s.devices.clear();
        s.selectedCameraID.reset();
    }));
    EXPECT_TRUE(none.card->noCameraNote()->isVisible());
    EXPECT_EQ(none.card->noCameraNote()->text(), "No camera found. Plug in a webcam — Vantrel detects it automatically.");
    EXPECT_FALSE(none.card->allowedContent()->isVisible());
    EXPECT_FALSE(none.card->permissionNote()->isVisible());
    none.snapshot("no-camera");
}

TEST(CameraCaptureCard, ReadyItShowsTheChosenCameraLiveAndChoicesGoToTheStore)
{
    CardHarness ready(cardState());
    auto* card = ready.card;
    ASSERT_EQ(card->cameraChips().size(), 2u);
    EXPECT_EQ(card->cameraChips()[0]->text(), "Synthetic camera · External");
    EXPECT_TRUE(card->cameraChips()[0]->isChosen());
    EXPECT_FALSE(card->cameraChips()[1]->isChosen());
    auto* surface = card->previewBox()->surface();
    EXPECT_TRUE(surface->isShowing()) << "the card's own session shows the chosen camera";
    EXPECT_EQ(surface->currentDeviceID(), std::optional<std::string>("synthetic-camera"));
    EXPECT_EQ(card->previewBox()->previewFrame()->size(), QSize(118, 118));
    // Half of the frame's 118 is 59, the radius at which a square frame becomes round.
    EXPECT_EQ(surface->pictureView()->cornerRadius(), 59) << "a circle";
    EXPECT_EQ(card->previewBox()->borderColor(), DesignKit::AppColor::line());
    EXPECT_FALSE(card->previewBox()->badge()->isVisible());
    EXPECT_EQ(card->recordActionButton()->text(), "Record over video");
    EXPECT_TRUE(card->recordActionButton()->isEnabled());
    EXPECT_EQ(CameraCaptureCardView::opacityOf(card->recordActionButton()), 1);
    EXPECT_TRUE(card->microphoneSwitch()->isOn());
    EXPECT_FALSE(card->tracksFullNote()->isVisible());
    ready.snapshot("ready-circle");

    // Remembered so the check below can compare pointers: the same chip object has to survive a
    // new choice and not be rebuilt.
    auto* chosen = card->cameraChips()[0];
    ready.click(card->cameraChips()[1]);
    ready.store.receive(Capture::View{Capture::CameraSelected{"front"}}, [](auto& s) {
        s.selectedCameraID = "front";
        cardRemap(s);
    });
    ready.settle();
    ASSERT_EQ(card->cameraChips()[0], chosen) << "chips change in place";
    EXPECT_TRUE(card->cameraChips()[1]->isChosen());
    EXPECT_EQ(surface->currentDeviceID(), std::optional<std::string>("front"));

    // The switch starts on, so one toggle is expected to leave recordMicrophone false.
    ready.click(card->microphoneSwitch());
    ready.store.receive(Capture::View{Capture::MicrophoneToggled{}}, [](auto& s) {
        s.recordMicrophone = false;
        cardRemap(s);
    });
    ready.settle();
    EXPECT_FALSE(card->microphoneSwitch()->isOn());

    // Hiding and showing act on the preview alone. The store is not asked to receive anything for
    // them, and the chosen camera comes back by itself.
    ready.window.hide();
    QApplication::processEvents();
    EXPECT_FALSE(surface->isShowing()) << "a hidden card lets its camera go";
    ready.window.show();
    ready.settle();
    EXPECT_TRUE(surface->isShowing());
}

TEST(CameraCaptureCard, NoCameraChosenLeavesTheFrameEmptyAndRecordDimmed)
{
    // The cameras stay listed and only the choice is missing, so the chips are there with none
    // chosen, unlike the case without any camera.
    CardHarness none(cardState([](auto& s) { s.selectedCameraID.reset(); }));
    auto* card = none.card;
    for (const auto* chip : card->cameraChips()) EXPECT_FALSE(chip->isChosen());
    EXPECT_FALSE(card->recordActionButton()->isEnabled());
    EXPECT_EQ(CameraCaptureCardView::opacityOf(card->recordActionButton()), 0.45);
    EXPECT_FALSE(card->previewBox()->surface()->isShowing());
    EXPECT_FALSE(card->previewBox()->feedView());
    // No receive follows, since a disabled button has to send nothing.
    none.click(card->recordActionButton());
}

TEST(CameraCaptureCard, FullTracksShowTheirNoteUntilTheOverlayIsChosen)
{
    // The note needs both conditions. canAddVideoTrack stays false to the end of the test, so it
    // is the change of target alone that hides the note and enables the button.
    CardHarness full(cardState([](auto& s) {
        s.target = CameraCaptureTarget::videoTrack;
        s.canAddVideoTrack = false;
    }));
    auto* card = full.card;
    EXPECT_TRUE(card->tracksFullNote()->isVisible());
    EXPECT_EQ(card->tracksFullNote()->text(), "Already at six video tracks. Record as Overlay (PiP) instead.");
    EXPECT_FALSE(card->recordActionButton()->isEnabled());
    // Segment 0 of the pill is the overlay, segment 1 the video track.
    full.click(card->targetPill()->segment(0));
    full.store.receive(Capture::View{Capture::TargetChosen{CameraCaptureTarget::overlay}}, [](auto& s) {
        s.target = CameraCaptureTarget::overlay;
        cardRemap(s);
    });
    full.settle();
    EXPECT_FALSE(card->tracksFullNote()->isVisible());
    EXPECT_TRUE(card->recordActionButton()->isEnabled());
    EXPECT_EQ(CameraCaptureCardView::opacityOf(card->recordActionButton()), 1);
}

TEST(CameraCaptureCard, TheRecordButtonSaysAgainOnlyOverAnOverlayThatIsThere)
{
    struct Case {
        bool hasCamera;
        CameraCaptureTarget target;
        const char* title;
    };
    // All four combinations of the two inputs; only an existing camera with the overlay as target
    // gives "Record again".
    for (const Case c : {Case{true, CameraCaptureTarget::overlay, "Record again"},
                         Case{true, CameraCaptureTarget::videoTrack, "Record over video"},
                         Case{false, CameraCaptureTarget::overlay, "Record over video"},
                         Case{false, CameraCaptureTarget::videoTrack, "Record over video"}}) {
        SCOPED_TRACE(c.title);
        CardHarness harness(cardState([&](auto& s) { s.target = c.target; }), CameraShape::circle, c.hasCamera);
        EXPECT_EQ(harness.card->recordActionButton()->text(), c.title);
        // Flips hasCamera on the living card, so each case is checked in both directions. With no
        // camera and the overlay, the title goes from "Record over video" to "Record again"; with
        // a video track it stays the same.
        harness.card->setLook(CameraShape::circle, true, !c.hasCamera);
        const bool again = !c.hasCamera && c.target == CameraCaptureTarget::overlay;
        EXPECT_EQ(harness.card->recordActionButton()->text(), again ? "Record again" : "Record over video")
            << "the look given later counts";
    }
}

TEST(CameraCaptureCard, WhileRecordingTheChoicesAreDimmedAndStopCounts)
{
    CardHarness recording(cardState([](auto& s) {
        s.isRecording = true;
        s.elapsedSeconds = 7;
    }));
    auto* card = recording.card;
    EXPECT_EQ(card->recordActionButton()->text(), "Stop recording · 00:07");
    EXPECT_TRUE(card->recordActionButton()->isStop());
    EXPECT_TRUE(card->recordActionButton()->isEnabled());
    EXPECT_EQ(CameraCaptureCardView::opacityOf(card->recordActionButton()), 1);
    // The choices are dimmed while the button that stops the recording keeps full opacity, as
    // checked just above.
    for (QWidget* part : std::vector<QWidget*>{card->chipsRow(), card->targetPill(), card->microphoneSwitch()})
        EXPECT_EQ(CameraCaptureCardView::opacityOf(part), 0.45) << part->objectName().toStdString();
    EXPECT_EQ(card->previewBox()->borderColor(), DesignKit::AppColor::record());
    EXPECT_TRUE(card->previewBox()->badge()->isVisible()) << "the badge shows without a feed";
    EXPECT_FALSE(card->previewBox()->feedView()) << "no feed in the slot: an empty frame";
    EXPECT_FALSE(card->previewBox()->surface()->isShowing()) << "the card's own session is off while recording";
    recording.snapshot("recording");

    // Clicks on the choices send nothing: the store would receive them.
    recording.click(card->cameraChips()[1]);
    recording.click(card->targetPill()->segment(1));
    recording.click(card->microphoneSwitch());

    // The tick is sent by hand, so the test need not wait for real time. One tick adds one second,
    // taking 7 to 8 and the label to 00:08.
    recording.store.send(Capture::Internal{Capture::Tick{}}, [](auto& s) {
        s.elapsedSeconds = 8;
        cardRemap(s);
    });
    recording.settle();
    EXPECT_EQ(card->recordActionButton()->text(), "Stop recording · 00:08");

    // The feed arrives while the card is already showing, so the card has to notice a change in
    // the slot. Comparing the shared pointers proves it shows this very feed and not another one.
    auto feed = std::make_shared<CaptureKit::LiveCameraFeed>();
    recording.slot.setInspectorFeed(feed);
    recording.settle();
    ASSERT_TRUE(card->previewBox()->feedView());
    EXPECT_EQ(card->previewBox()->feedView()->feed(), feed) << "the frames being recorded";

    // No remap here: neither playback field is an input of the view model.
    recording.store.send(Capture::Internal{Capture::PlaybackStateChanged{true}}, [](auto& s) {
        s.isPlaybackRunning = true;
        s.hasSeenPlayback = true;
    });
    // Ends the run, clearing the recording, playback and observing flags, so the state is at rest
    // when the harness is torn down.
    recording.store.send(Capture::Internal{Capture::SceneFinished{}}, [](auto& s) {
        s.isObserving = false;
        s.isFinished = true;
        s.isRecording = false;
        s.isPlaybackRunning = s.hasSeenPlayback = false;
        s.elapsedSeconds = 0;
        cardRemap(s);
    });
}

TEST(CameraCaptureCard, StoppingDisablesStopUntilTheClipIsDone)
{
    // Stopping comes on top of recording: the button keeps its stop form but is disabled. It is
    // not dimmed, unlike the 0.45 shown when no camera is chosen, so being disabled does not by
    // itself mean dimmed.
    CardHarness stopping(cardState([](auto& s) {
        s.isRecording = s.isStopping = true;
        s.target = CameraCaptureTarget::videoTrack;
        s.elapsedSeconds = 7;
    }));
    auto* card = stopping.card;
    EXPECT_TRUE(card->recordActionButton()->isStop());
    EXPECT_FALSE(card->recordActionButton()->isEnabled());
    EXPECT_EQ(CameraCaptureCardView::opacityOf(card->recordActionButton()), 1) << "not dimmed";
    stopping.snapshot("stopping");
    // Both flags fall together and the time returns to 0. With the video track as target the title
    // is then the plain one.
    stopping.store.send(Capture::Internal{Capture::CaptureFinished{}}, [](auto& s) {
        s.isRecording = s.isStopping = false;
        s.elapsedSeconds = 0;
        cardRemap(s);
    });
    stopping.settle();
    EXPECT_FALSE(card->recordActionButton()->isStop());
    EXPECT_EQ(card->recordActionButton()->text(), "Record over video");
}

TEST(CameraCaptureCard, ThePictureTakesTheClipsShape)
{
    struct Case {
        CameraCaptureTarget target;
        CameraShape shape;
        CameraCaptureFrame frame;
    };
    using T = CameraCaptureTarget;
    // Each frame is width, height and corner radius. A video track gives 196 by 110 whatever the
    // shape, while an overlay follows the shape: a portrait becomes 96 by 120 with radius 13.
    const Case cases[] = {
        {T::videoTrack, CameraShape::circle, {196, 110, 15}}, {T::videoTrack, CameraShape::portrait, {196, 110, 15}},
        {T::overlay, CameraShape::circle, {118, 118, 59}},    {T::overlay, CameraShape::squircle, {118, 118, 33}},
        {T::overlay, CameraShape::square, {118, 118, 14}},    {T::overlay, CameraShape::wide, {196, 110, 15}},
        {T::overlay, CameraShape::portrait, {96, 120, 13}},
    };
    // Checks the rule on its own, without a card; the rest of the test checks that the card
    // applies it.
    for (const Case& c : cases) EXPECT_EQ(CameraCaptureFrame::of(c.target, c.shape), c.frame);

    CardHarness portrait(cardState(), CameraShape::portrait);
    auto* box = portrait.card->previewBox();
    EXPECT_EQ(box->previewFrame()->size(), QSize(96, 120));
    EXPECT_EQ(box->surface()->pictureView()->cornerRadius(), 13);
    // The box is higher than the picture: a frame 120 high leaves 28 of the 148 around it.
    EXPECT_EQ(box->height(), 148);
    EXPECT_EQ(box->previewFrame()->geometry().center().x(), box->rect().center().x()) << "centred";
    // The shape stays portrait and only the target changes, yet the frame becomes 196 by 110, so
    // on the living card too the target outweighs the shape.
    portrait.click(portrait.card->targetPill()->segment(1));
    portrait.store.receive(Capture::View{Capture::TargetChosen{CameraCaptureTarget::videoTrack}}, [](auto& s) {
        s.target = CameraCaptureTarget::videoTrack;
        cardRemap(s);
    });
    portrait.settle();
    EXPECT_EQ(box->previewFrame()->size(), QSize(196, 110));
    EXPECT_EQ(box->surface()->pictureView()->cornerRadius(), 15);
    portrait.snapshot("ready-video-track");
}

} // namespace camera_card_tests
