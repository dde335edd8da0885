/*
 * Shows a whole editor view over a harness and checks its layout, the heights it reports, the
 * pointer block while a recording is put in, and the stage's live camera. A test sends an action
 * to the store, or resizes or clicks the view, then reads the widgets or the actions from
 * harness.take(). The tests count on take() to hand over what came since the call before, so it is
 * also called just to drop earlier actions. Slides and drawing outlast the call that starts them,
 * so settleSlide and awaitPicture come before checks of a final size or picture.
 */
#include "EditorViewHarness.h"

#include <EditorFeature/UI/Editor/EditorView.h>
#include <EditorFeature/UI/Panel/PanelRailView.h>
#include <EditorFeature/UI/Panel/PanelView.h>
#include <EditorFeature/UI/Stage/StageView.h>

#include <CaptureKit/CameraPreviewSurface.h>
#include <MediaKit/PreviewSurface.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace EditorFeature;
using namespace editor_view_harness;
using Paths = EditorFeature::EditorActionPaths;

namespace editor_view_tests {

// Keeps the order of the actions, so comparing the result checks the number of measurements as
// well as their sequence.
std::vector<EditorReducer::Action> heightsIn(const std::vector<EditorReducer::Action>& actions)
{
    std::vector<EditorReducer::Action> heights;
    std::copy_if(actions.begin(), actions.end(), std::back_inserter(heights), isHeightMeasured);
    return heights;
}

void settleSlide(EditorView& view)
{
    // ASSERT needs a void function and, when it fails, leaves only this helper: the test that
    // called it goes on to its own checks.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.slide().state() != QAbstractAnimation::Running; }, 3000));
    QApplication::processEvents();
}

// The stage's picture once the surface has drawn what it shows.
void awaitPicture(EditorView& view)
{
    // The stage may have no surface at first, so the pointer is fetched only once this wait has
    // seen one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.stage()->surface() != nullptr; }, 5000));
    auto* surface = view.stage()->surface();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return surface->finished() > 0 && surface->drawn() && surface->drawn()->live && !surface->drawing(); },
        20000));
    // The condition is never true, so this lets the full 300 ms pass and its result is of no
    // interest. A drawing that starts late in that time is then waited for below.
    TestSupport::waitUntil([] { return false; }, 300);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !surface->drawing(); }, 10000));
}

// A frame of a live camera: a plain card with a face-like circle, so the live picture is told from the recorded one.
CaptureKit::CameraFrame liveFrame()
{
    QImage picture(320, 240, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 60, 90));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 220, 190));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(160, 120), 70, 85);
    // The painter must let go of the image before the frame is made from it.
    painter.end();
    return {MediaKit::Frame::fromImage(picture), 0};
}

} // namespace editor_view_tests

using namespace editor_view_tests;

TEST(EditorView, AloneShowsOnlyTheStageAndTheTimelineAndSlidesThePanelBack)
{
    EditorHarness harness;
    // The view gets pointers to the harness's slots, so the harness is declared first: locals are
    // destroyed in reverse order, and the view goes before what it points to.
    EditorView view(harness.view(), &harness.slot, &harness.cameraSlot, &harness.exportSlot);
    showAt(view, 1280, 820);
    EXPECT_TRUE(view.header()->isVisible());
    EXPECT_TRUE(view.panelSide()->isVisible());
    // The side is one pixel wider than the panel it holds, which is why the stage's width at the
    // end is 1280 less panelWidth less 1.
    EXPECT_EQ(view.panelSide()->width(), EditorView::panelWidth + 1);
    EXPECT_EQ(view.panel()->width(), EditorView::panelWidth);

    harness.store->send(aloneTapped());
    // The header goes at once while the panel still slides, so this is checked before the slide
    // has settled.
    EXPECT_FALSE(view.header()->isVisible());
    settleSlide(view);
    EXPECT_FALSE(view.panelSide()->isVisible());
    EXPECT_TRUE(view.stage()->isVisible());
    EXPECT_TRUE(view.timeline()->isVisible());
    EXPECT_EQ(view.stage()->width(), 1280);

    harness.store->send(aloneTapped());
    EXPECT_TRUE(view.header()->isVisible());
    EXPECT_TRUE(view.panelSide()->isVisible());
    // On the way back the side is visible from the start but still narrow. These two checks hold
    // only in the middle of the slide and must stay before settleSlide.
    EXPECT_EQ(view.slide().state(), QAbstractAnimation::Running);
    EXPECT_LT(view.panelSide()->width(), EditorView::panelWidth);
    settleSlide(view);
    EXPECT_EQ(view.panelSide()->width(), EditorView::panelWidth + 1);
    EXPECT_EQ(view.stage()->width(), 1280 - EditorView::panelWidth - 1);
}

TEST(EditorView, ItsHeightIsMeasuredOncePerChangeOfHeightAndNeverForWidthAlone)
{
    EditorHarness harness;
    EditorView view(harness.view(), &harness.slot, &harness.cameraSlot, &harness.exportSlot);
    showAt(view, 1280, 820);
    auto taken = harness.take();
    EXPECT_EQ(heightsIn(taken), std::vector{Paths::heightMeasured(820)});
    EXPECT_EQ(std::count(taken.begin(), taken.end(), Paths::onAppear()), 1);
    EXPECT_EQ(harness.store->state().timeline.layout.available, 820);

    view.resize(1000, 820);
    QApplication::processEvents();
    EXPECT_TRUE(heightsIn(harness.take()).empty());
    // Three resizes before events are processed: the height goes to 700, stays at 700 while the
    // width changes, then goes to 760. Two measurements are expected, so the 700 must not be
    // swallowed by the later 760.
    view.resize(1000, 700);
    view.resize(1100, 700);
    view.resize(1100, 760);
    QApplication::processEvents();
    EXPECT_EQ(heightsIn(harness.take()), (std::vector{Paths::heightMeasured(700), Paths::heightMeasured(760)}));
}

TEST(EditorView, WhileARecordingIsPutInClicksReachNothingAndWorkAgainAfter)
{
    EditorHarness harness(editorState(PanelTab::cursor, true));
    EditorView view(harness.view(), &harness.slot, &harness.cameraSlot, &harness.exportSlot);
    showAt(view, 1280, 820);
    auto clickAll = [&] {
        QTest::mouseClick(view.stage(), Qt::LeftButton, {}, view.stage()->rect().center());
        QTest::mouseClick(view.panel()->rail()->buttons()[1], Qt::LeftButton);
        QTest::mouseClick(view.panel()->resetButton(), Qt::LeftButton);
        return harness.take();
    };

    harness.store->send(puttingIn(true));
    // Drops the action just sent, so that an empty answer from clickAll speaks of the clicks
    // alone.
    harness.take();
    EXPECT_FALSE(view.takesPointer());
    EXPECT_TRUE(clickAll().empty());
    EXPECT_EQ(harness.fakes.toggles, 0);

    harness.store->send(puttingIn(false));
    harness.take();
    EXPECT_TRUE(view.takesPointer());
    // The same three clicks as before, so the block is shown to be the only thing that held them
    // back.
    const auto taken = clickAll();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), Paths::playTapped()), 1);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), Paths::tabTapped(PanelTab::zoom)), 1);
    EXPECT_EQ(harness.fakes.toggles, 1);
}

// Pictures for a person to judge, of a small recording shown through the real take player.
TEST(EditorView, PicturesOfTheNormalAloneAndRecordingEditor)
{
    const RodeDid::Take take = sampleTake();
    ASSERT_FALSE(take.folder.empty()) << "ffmpeg could not make the recording";

    // A case without a name saves no picture; `live` is the expected answer and `feed` says
    // whether the camera slot gets a feed.
    struct Case {
        const char* name;
        EditorReducer::State state;
        bool live;
        bool feed;
    };
    auto alone = EditorReducer::State::make(editorState().id, EditorLayout{std::nullopt, false, true, false});
    alone.isObserving = true;
    alone.panel = editorState().panel;
    auto recordingState = editorState(PanelTab::cursor, true);
    recordingState.cameraCapture.isRecording = true;
    recordingState.cameraCapture.view.liveIndicatorTitle = "REC · 00:07";
    // Copied after the recording fields are set, so this state differs from the overlay's in its
    // target alone.
    auto forTrack = recordingState;
    forTrack.cameraCapture.target = CameraCaptureTarget::videoTrack;
    const Case cases[] = {
        {"editor-normal", editorState(PanelTab::cursor, true), false, false},
        {"editor-alone", alone, false, false},
        {"editor-recording", recordingState, true, true},
        // Not shown live: a clip for a video track, and an overlay clip before its feed.
        {nullptr, forTrack, false, true},
        {nullptr, recordingState, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "not live");
        EditorHarness harness(c.state);
        // The player and the camera frame are in their slots before the view is built, so the view
        // has to pick up what is already there.
        harness.slot.put(samplePlayer(take), take);
        std::shared_ptr<CaptureKit::LiveCameraFeed> feed;
        if (c.feed) {
            feed = std::make_shared<CaptureKit::LiveCameraFeed>();
            harness.cameraSlot.setStageFeed(feed);
            feed->enqueue(liveFrame());
        }
        EditorView view(harness.view(), &harness.slot, &harness.cameraSlot, &harness.exportSlot);
        showAt(view, 1280, 820);
        awaitPicture(view);
        EXPECT_EQ(view.stage()->showsLiveCamera(), c.live);
        // The panel's samples are the recording's own pointer pictures.
        EXPECT_EQ(view.panel()->samples().pictures.count("arrow"), 1u);
        EXPECT_EQ(view.panel()->samples().images->folder(), take.folder);
        if (c.name) saveSnapshot(view, c.name);
        // Empties the slot while the view is still alive; the view itself goes at the end of the
        // round.
        harness.slot.clear();
    }
}
