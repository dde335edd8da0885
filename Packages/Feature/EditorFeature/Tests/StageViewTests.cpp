/*
 * Builds a StageView on prepared editor state, then checks its overlays by geometry and grabbed
 * pixels, and its input handling by the actions it sends. recording() and telling() make the two
 * special states; the other tests start from editorState(). The harness holds the state and the
 * slots whose addresses the stage is given, so it is declared first and outlives the stage.
 * Synthetic Qt events go in and harness.take() hands back the actions gathered so far; a take just
 * before the events drops whatever building and showing the stage had sent.
 */
#include "CarryingTestSupport.h"
#include "EditorViewHarness.h"
#include "StandInScenePlayer.h"

#include <EditorFeature/UI/Stage/StageOverlays.h>
#include <EditorFeature/UI/Stage/StageView.h>

#include <DesignKit/AppColor.h>
#include <MediaKit/PreviewSurface.h>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace EditorFeature;
using namespace editor_view_harness;
using Paths = EditorFeature::EditorActionPaths;

namespace stage_view_tests {

// A state with a camera clip under way. isRecording stays true while stopping, so it takes both
// flags to tell a running clip from one being ended. The title is set because the pill is expected
// to show it word for word.
EditorReducer::State recording(bool stopping, CameraCaptureTarget target = CameraCaptureTarget::overlay)
{
    auto state = editorState();
    state.cameraCapture.isRecording = true;
    state.cameraCapture.isStopping = stopping;
    state.cameraCapture.target = target;
    state.cameraCapture.view.liveIndicatorTitle = "REC · 00:07";
    return state;
}

// A state in which the picture tells `words`; `refuses` decides whether the message carries its
// dot.
EditorReducer::State telling(std::string words, bool refuses)
{
    auto state = editorState();
    state.timeline.carrying.picture.told = PictureToldViewModel{std::move(words), refuses};
    return state;
}

// The colour of the picture's top edge, 8 bits a channel.
QRgb borderPixel(StageView& stage)
{
    const QImage picture = stage.frame()->grab().toImage();
    return picture.pixel(picture.width() / 2, 0);
}

// Whether a line runs along the picture's top edge: its colour differs from the picture's just under it.
bool borderDrawn(StageView& stage)
{
    // Row 0 is the line and row 3 lies inside the picture, so a line up to three pixels thick is
    // noticed whatever its colour. This needs a picture that is itself plain across those rows.
    const QImage picture = stage.frame()->grab().toImage();
    return picture.pixel(picture.width() / 2, 0) != picture.pixel(picture.width() / 2, 3);
}

// In the widget's own coordinates, as QTest's mouse calls expect; geometry().center() would be in
// the parent's.
QPoint centreOf(QWidget* widget)
{
    return widget->rect().center();
}

} // namespace stage_view_tests

using namespace stage_view_tests;

TEST(StageView, BeforeAPlayerTheClearPictureKeepsTheStageAspectAndClicksPlay)
{
    // The stage makes no surface for a StandInScenePlayer, so both rounds must look and behave
    // alike.
    for (auto player : {false, true}) {
        SCOPED_TRACE(player ? "a player of another kind" : "no player");
        // 1600 by 1200 gives the 4:3 aspect from which the expected width is worked out.
        EditorHarness harness(editorState(PanelTab::cursor, false, {1600, 1200}));
        if (player) harness.slot.put(std::make_shared<PlayerTests::StandInScenePlayer>(harness.clock), RodeDid::Take{});
        StageView stage(harness.view(), &harness.slot, &harness.cameraSlot);
        showAt(stage, 900, 600);
        EXPECT_EQ(stage.surface(), nullptr);
        const QRect frame = stage.frame()->geometry();
        // 600 less 14 above and below is the bound: 572 × 4/3 across, centred.
        EXPECT_EQ(frame.height(), 572);
        // 572 × 4 / 3 is 762.67, which whole pixels cannot hold, hence the tolerance of 1. It fits
        // into the 900 across, so the height is what binds.
        EXPECT_NEAR(frame.width(), 572 * 4.0 / 3.0, 1);
        EXPECT_NEAR(frame.center().x(), 450, 1);
        EXPECT_TRUE(borderDrawn(stage));
        EXPECT_EQ(stage.borderColor(), DesignKit::AppColor::line());
        harness.take();

        QTest::mouseClick(stage.frame(), Qt::LeftButton, {}, centreOf(stage.frame()));
        // A picture about 763 wide, centred in 900, starts near x = 68, so x = 5 falls on the bare
        // stage beside it. That click has to play too, which makes two.
        QTest::mouseClick(&stage, Qt::LeftButton, {}, QPoint(5, 300));
        EXPECT_EQ(harness.count(Paths::playTapped()), 2);
        EXPECT_EQ(harness.fakes.toggles, 2);
    }
}

TEST(StageView, WhileACameraClipIsRecordedThePillShowsClicksDoNothingAndStopWaitsWhileStopping)
{
    for (bool stopping : {false, true}) {
        SCOPED_TRACE(stopping ? "stopping" : "recording");
        EditorHarness harness(recording(stopping));
        StageView stage(harness.view(), &harness.slot, &harness.cameraSlot);
        showAt(stage, 900, 600);
        // Asserted rather than expected, as the lines below go through the pointer.
        ASSERT_NE(stage.pill(), nullptr);
        EXPECT_EQ(stage.pill()->title(), "REC · 00:07");
        EXPECT_EQ(stage.aimHint(), nullptr);
        EXPECT_EQ(borderPixel(stage), DesignKit::AppColor::record().rgb());
        EXPECT_EQ(stage.pill()->geometry().top(), 10);
        // The pill is placed in the frame's coordinates: its centre is half the frame's width, not
        // the stage's 450.
        EXPECT_NEAR(stage.pill()->geometry().center().x(), stage.frame()->width() / 2.0, 1);
        EXPECT_EQ(stage.pill()->stopButton()->isEnabled(), !stopping);
        harness.take();

        QTest::mouseClick(stage.frame(), Qt::LeftButton, {}, centreOf(stage.frame()));
        QTest::mouseClick(&stage, Qt::LeftButton, {}, QPoint(5, 300));
        // A disabled button gives no click in Qt, so a clip already stopping gets no second stop,
        // while a running one gets exactly one.
        QTest::mouseClick(stage.pill()->stopButton(), Qt::LeftButton);
        const auto taken = harness.take();
        EXPECT_EQ(std::count(taken.begin(), taken.end(), Paths::playTapped()), 0);
        EXPECT_EQ(std::count(taken.begin(), taken.end(), Paths::stopTapped()), stopping ? 0 : 1);
    }
}

TEST(StageView, AToldMessageShowsAtTheCentreWithItsDotOnlyWhenItRefuses)
{
    for (bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "refuses" : "takes");
        EditorHarness harness(telling("Drop it on the tracks", refuses));
        StageView stage(harness.view(), &harness.slot, &harness.cameraSlot);
        showAt(stage, 900, 600);
        ASSERT_NE(stage.told(), nullptr);
        EXPECT_EQ(stage.told()->words(), "Drop it on the tracks");
        // Measured in the stage's coordinates, unlike the pill, so the message is centred on the
        // whole stage.
        EXPECT_EQ(stage.told()->geometry().center(), stage.rect().center());
        EXPECT_EQ(stage.told()->height(), 22);
        // The dot's centre is 11 + 6 / 2 = 14 across and 22 / 2 = 11 down; that pixel has the
        // warning colour only when the message refuses.
        const QImage told = stage.told()->grab().toImage();
        // Where the dot goes: 11 pt in, its 6 pt across the middle.
        EXPECT_EQ(told.pixel(14, 11) == DesignKit::AppColor::warning().rgb(), refuses);
        // With this attribute Qt passes mouse events to what lies beneath, so the message does not
        // swallow a click meant for the stage.
        EXPECT_TRUE(stage.told()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    // With nothing told there is no overlay at all, rather than an empty one.
    EditorHarness quiet(editorState());
    StageView stage(quiet.view(), &quiet.slot, &quiet.cameraSlot);
    EXPECT_EQ(stage.told(), nullptr);
}

TEST(StageView, EveryDropIsRefusedAndTextAloneReportsNoFiles)
{
    EditorHarness harness;
    StageView stage(harness.view(), &harness.slot, &harness.cameraSlot);
    showAt(stage, 900, 600);
    harness.take();

    const auto file = TestSupport::makeTempFolder("stage-drop") / "clip.mov";
    QMimeData files;
    // One local file and one web address: only the local file is to be reported, hence a count of
    // 1 in the table below.
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string())), QUrl("https://example.org/a.mov")});
    QMimeData words;
    words.setText("just words");
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_ARGB32));
    carrying_test_support::LateDroppedURLs late({QUrl::fromLocalFile(QString::fromStdString(file.string()))});

    struct Case {
        const char* name;
        QMimeData* data;
        bool heard;
        std::vector<std::filesystem::path> urls;
        int count;
    };
    // `heard` says whether the stage takes up the drag at all; `urls` and `count` are what it then
    // reports. They can differ: addresses given late count as one file while the list is still
    // empty.
    const Case cases[] = {
        {"files", &files, true, {file}, 1},
        {"text", &words, true, {}, 0},
        {"a picture's data", &picture, false, {}, 0},
        // As on the tracks: one file whose kind is still to be seen.
        {"addresses given only at the drop", &late, true, {}, 1},
    };
    const QPoint at = stage.rect().center();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, c.data, Qt::LeftButton, {});
        QApplication::sendEvent(&stage, &enter);
        // Accepting the enter is what makes Qt go on sending moves and the drop to a widget. The
        // stage accepts in order to follow the drag, and refuses through the drop action instead.
        EXPECT_EQ(enter.isAccepted(), c.heard);
        // A drag that was not taken up gets no further events, so the round ends here with nothing
        // reported.
        if (!c.heard) {
            EXPECT_TRUE(harness.take().empty());
            continue;
        }
        EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction);
        QDragMoveEvent move(at + QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, c.data, Qt::LeftButton, {});
        QApplication::sendEvent(&stage, &move);
        EXPECT_EQ(move.dropAction(), Qt::IgnoreAction);
        QDropEvent drop(at + QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, c.data, Qt::LeftButton, {});
        QApplication::sendEvent(&stage, &drop);
        EXPECT_FALSE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::IgnoreAction);
        // The application hands a leave only to the widget its drag manager entered: given here as the drag
        // system gives it.
        QDragLeaveEvent leave;
        // QWidget declares event() protected but QObject has it public; being virtual, the call
        // still reaches the stage's own handling.
        static_cast<QObject&>(stage).event(&leave);

        const int count = c.count;
        // The enter and the move each report the files over the picture; the drop and the leave
        // then report once each, in that order.
        EXPECT_EQ(harness.take(), (std::vector<EditorReducer::Action>{
                                      Paths::overPicture(c.urls, count), Paths::overPicture(c.urls, count),
                                      Paths::droppedOnPicture(), Paths::leftPicture()}));
    }
}

// Every press on the picture is let go once: by the surface when it ends an aimed drag, else by the stage.
TEST(StageView, EveryPressOnThePictureIsLetGoOnce)
{
    const RodeDid::Take take = sampleTake();
    ASSERT_FALSE(take.folder.empty()) << "ffmpeg could not make the recording";
    const FoundationKit::Uuid zoom = FoundationKit::Uuid::parse("00000000-0000-0000-0000-0000000000A1").value();
    for (bool aimed : {false, true}) {
        SCOPED_TRACE(aimed ? "a zoom aimed" : "no zoom aimed");
        auto state = editorState();
        if (aimed) state.timeline.playback.place.aimedZoom = zoom;
        EditorHarness harness(state);
        harness.slot.put(samplePlayer(take), take);
        StageView stage(harness.view(), &harness.slot, &harness.cameraSlot);
        showAt(stage, 900, 600);
        ASSERT_NE(stage.surface(), nullptr);
        EXPECT_EQ(stage.surface()->aims(), aimed);
        EXPECT_EQ(stage.aimHint() != nullptr, aimed);
        QWidget* surface = stage.surface();
        const QPoint from = surface->rect().center() + QPoint(-120, 60);
        harness.take();

        // A click: let go, and played.
        QTest::mouseClick(surface, Qt::LeftButton, {}, from);
        auto taken = harness.take();
        EXPECT_EQ(std::count(taken.begin(), taken.end(), Paths::pictureLetGo()), 1);
        EXPECT_EQ(std::count(taken.begin(), taken.end(), Paths::playTapped()), 1);

        // A drag: aimed, each step aims and the surface lets go; unaimed, nothing till the stage lets go. No play.
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        // Four steps of 12 pixels end at 48, where the button is released, so the release adds no
        // movement of its own.
        for (int step = 1; step <= 4; ++step) QTest::mouseMove(surface, from + QPoint(12 * step, 0));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, from + QPoint(48, 0));
        taken = harness.take();
        // What the drag's reducer hears back is its own traffic, not the stage's.
        std::erase_if(taken, [](const EditorReducer::Action& action) {
            return StoreKit::match<TimelineReducer::Action, ZoomAimReducer::Action, ZoomAimDragReducer::Action,
                                   ZoomAimDragReducer::Internal>(action) != nullptr;
        });
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.back(), Paths::pictureLetGo());
        EXPECT_EQ(std::count(taken.begin(), taken.end(), Paths::pictureLetGo()), 1);
        EXPECT_EQ(std::count(taken.begin(), taken.end(), Paths::playTapped()), 0);
        // Aimed: four drag steps and one letting go make 5. Unaimed: the letting go alone.
        EXPECT_EQ(taken.size(), aimed ? 5u : 1u);
        if (aimed) {
            // The match goes down the nested action types and gives null for any other kind. The
            // pointer leads into `taken`, so it holds only while that vector is unchanged.
            const auto* first = StoreKit::match<TimelineReducer::Action, ZoomAimReducer::Action, ZoomAimDragReducer::Action,
                                                ZoomAimDragReducer::View, ZoomAimDragReducer::PictureDragged>(taken.front());
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->zoom, zoom);
            // The translation counts from the press, so the first step reads 12.
            EXPECT_EQ(first->translation.width, 12);
        }
    }
}

TEST(StageView, AnAimedZoomShowsItsHintUnlessACameraClipIsRecorded)
{
    const FoundationKit::Uuid zoom = FoundationKit::Uuid::parse("00000000-0000-0000-0000-0000000000A2").value();
    for (bool recordingNow : {false, true}) {
        SCOPED_TRACE(recordingNow ? "recording" : "not recording");
        auto state = recordingNow ? recording(false) : editorState();
        // Set in both rounds, so while recording the state asks for pill and hint at once and the
        // pill must win; both have their top at 10.
        state.timeline.playback.place.aimedZoom = zoom;
        EditorHarness harness(state);
        StageView stage(harness.view(), &harness.slot, &harness.cameraSlot);
        showAt(stage, 900, 600);
        EXPECT_EQ(stage.pill() != nullptr, recordingNow);
        ASSERT_EQ(stage.aimHint() != nullptr, !recordingNow);
        if (recordingNow) continue;
        EXPECT_EQ(stage.aimHint()->text(), "Drag the picture to choose what this zoom shows");
        EXPECT_EQ(stage.aimHint()->height(), 24);
        EXPECT_EQ(stage.aimHint()->geometry().top(), 10);
        EXPECT_TRUE(stage.aimHint()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}
