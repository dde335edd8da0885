/*
 * Drives a real SoundLaneView in a shown window with synthetic mouse events and checks what it
 * draws, hits and sends. LaneHarness fills a store with peaks and a laid-out lane, stubs the use
 * cases, and gives the view a scoped store that notes the view's own actions. A mouse event
 * therefore runs through the view and that scope into the reducer, and the resulting recording
 * changes end in a stub. Actions a test sends straight to the store bypass the notes. Work may
 * still be queued after an event, so tests call settle() before they check its results.
 */
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Sounds/SoundLaneView.h>

#include <DesignKit/AppColor.h>

#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using Sounds = SoundsReducer;

namespace sound_lane_view_tests {

// Fixed ids let a test name the same block in lanePart(), in a selection and in the expected
// actions.
const Uuid laneNarrow{{0xD1}};
const Uuid laneLoud{{0xD2}};
const Uuid laneQuiet{{0xD3}};

// 10 s on tracks 628 points wide: x = 14 + 60 t.
TrackFrame laneFrame(std::optional<EditorSelection> selection = std::nullopt)
{
    TrackFrameInput input;
    // One piece covers 0...10 s and is placed at 0, so nothing is cut away and a part's recorded
    // seconds turn straight into points.
    input.reel = ReelMap{{ReelPiece{0, 10, 0}}};
    input.duration = 10;
    // With 14 points free at each side, 628 - 28 = 600 points carry 10 s, 60 a second. The harness
    // window has the same default width, so the lane fills the view.
    input.width = 628;
    input.selection = std::move(selection);
    return TrackFrameMapper().map(input);
}

// The microphone cut into an 8-point block at 74, a full one at 134...314 and a silent one at 314...554;
// the computer's sound uncut and muted.
SoundsPart lanePart(bool withQuiet = true)
{
    // The order of the result matters: lanes[0] is the computer's sound and lanes[1] the
    // microphone, and WithoutALaneOrBlocks picks them by index.
    OwnSoundPart system;
    system.kind = OwnSoundKind::system;
    system.muted = true;
    // The uncut sound is one part under a default-built id, which is how PickedAndMutedLooks finds
    // its block.
    system.parts = {{Uuid{}, 0, 10, 0.7}};
    OwnSoundPart mic;
    mic.kind = OwnSoundKind::microphone;
    mic.isCut = true;
    // 0.1 s is only 6 points at 60 a second, so the first part shows that a block is kept at 8.
    // The second runs from 14 + 2 * 60 = 134 to 14 + 5 * 60 = 314.
    mic.parts = {{laneNarrow, 1, 1.1, 0.5}, {laneLoud, 2, 5, 1}};
    // Leaving this part out lets TheBandsCursor take a block away from under a resting mouse.
    if (withQuiet) mic.parts.push_back({laneQuiet, 5, 9, 0});
    return {{system, mic}, std::nullopt};
}

// A sound that swells and falls, 100 peaks a second.
std::vector<float> laneWave()
{
    // 1000 peaks at 100 a second fill the 10 s of laneFrame().
    std::vector<float> peaks(1000);
    // The sine factor stays in 0...1 and the second one runs from 3/9 to 9/9, so a peak never
    // leaves 0...1 while neighbours still differ in height.
    for (std::size_t i = 0; i < peaks.size(); ++i) peaks[i] = float(0.5 + 0.5 * std::sin(double(i) * 0.07)) * float(i % 7 + 3) / 9;
    return peaks;
}

// One window with one lane view on its own store. The store's closures capture this, so a harness
// has to stay where it was built.
struct LaneHarness {
    // The kind chooses the lane the view shows and the selection chooses what is picked. They are
    // independent: the default selection names a microphone part even when the view shows the
    // computer's sound.
    explicit LaneHarness(OwnSoundKind kind = OwnSoundKind::microphone,
                         std::optional<EditorSelection> selection = EditorSelection::sound(OwnSoundKind::microphone, laneLoud),
                         int windowWidth = 628)
    {
        store = std::make_unique<StoreKit::Store<Sounds>>(Sounds::State::make(Uuid{{0x78}}), Sounds{},
                                                          [this](StoreKit::DependencyValues& values) {
            values.set(StoreKit::UuidGenerator::incrementing());
            // Stands in for the change to the recording: it keeps the change for the test to
            // inspect and reports success, so no refusal comes from here.
            values.set(ChangeRecordingUseCase{[this](RecordingChange change, Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
                changes.push_back(std::move(change));
                co_return ChangeOutcome::done();
            }});
            // Seeks and refusal signals finish at once and leave no trace, so these tests cannot
            // tell whether one was asked for.
            values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
            values.set(SignalRefusalUseCase{[]() -> AsyncKit::Task<void> { co_return; }});
        });
        // Peaks and layout go in before the view is made, so it starts out with a lane, blocks and
        // bars to draw.
        store->send(Sounds::Internal{Sounds::Pictured{{{OwnSoundKind::microphone, laneWave()}, {OwnSoundKind::system, laneWave()}}}});
        store->send(Sounds::Internal{Sounds::Laid{lanePart(), laneFrame(selection)}});
        // The state passes through whole and actions pass through unchanged; the scope exists only
        // to listen in on what the view sends.
        noted = store->view().scope<Sounds::State, Sounds::Action>(
            [](const Sounds::State& s) -> const Sounds::State& { return s; },
            [this](Sounds::Action action) {
                // Only View actions are kept, in the order sent, so a test can compare the whole
                // list.
                if (const auto* view = std::get_if<Sounds::View>(&action)) sent.push_back(*view);
                return action;
            });
        window.resize(windowWidth, SoundLaneView::rowHeight);
        auto* stack = new QVBoxLayout(&window);
        // Default margins would shift and shrink the view, and its width would no longer match the
        // 628 points the frame was mapped for.
        stack->setContentsMargins(0, 0, 0, 0);
        view = new SoundLaneView(*noted, kind);
        stack->addWidget(view);
        window.show();
        settle();
    }

    // Several turns are run because handling one event can post another. The short wait after them
    // gives timers and late repaints a chance to run.
    static void settle()
    {
        for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
        QTest::qWait(10);
    }
    // Needs a lane that holds this id, as neither lookup is checked. Tests where the lane or block
    // may be missing ask view->lane() or blockView() instead.
    const SoundBlockViewModel& block(const Uuid& id) const { return *view->lane()->block(id); }
    // A point of a block, in the lane: dx from its left edge, y from its top.
    QPoint in(const Uuid& id, double dx, double y) const
    {
        // Rounds to whole points, since mouse events take a QPoint. Expected actions are therefore
        // built from the rounded point and not from dx.
        return QPointF(block(id).x + dx, SoundLaneView::blockTop + y).toPoint();
    }
    QImage render(double scale) const
    {
        // The image has scale times the view's size in pixels, and the pixel ratio below keeps
        // painting in points. At scale 1 a pixel position equals a point in the view, which the
        // pixel checks rely on.
        QImage image((QSizeF(view->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(DesignKit::AppColor::canvas());
        // DrawChildren alone leaves out the window background, so pixels the lane does not paint
        // keep the canvas colour filled in above.
        view->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    // Declared before the window so that they outlive it: members are destroyed in reverse order,
    // and the view uses the scoped store, whose closure writes to sent.
    std::unique_ptr<StoreKit::Store<Sounds>> store;
    std::optional<SoundsStore> noted;
    std::vector<Sounds::View> sent;
    std::vector<RecordingChange> changes;
    QWidget window;
    // Owned by the window through its layout, so it must not be deleted here.
    SoundLaneView* view = nullptr;
};

// Shortens the expected action for the microphone lane; starts tells the start grip from the end
// grip.
Sounds::View endDragged(Uuid part, bool starts, double startX, double x)
{
    return Sounds::PartEndDragged{OwnSoundKind::microphone, part, starts, startX, x};
}

} // namespace sound_lane_view_tests

using namespace sound_lane_view_tests;

// A kind the track has no lane for draws nothing; a lane without blocks only its base line.
TEST(SoundLaneView, WithoutALaneOrBlocks)
{
    LaneHarness none;
    // Only the computer's lane is laid out while the view shows the microphone, so the view has to
    // drop the lane it had.
    none.store->send(Sounds::Internal{Sounds::Laid{SoundsPart{{lanePart().lanes[0]}, std::nullopt}, laneFrame()}});
    LaneHarness::settle();
    EXPECT_FALSE(none.view->lane());
    const QImage blank = none.render(1);
    EXPECT_EQ(blank.pixelColor(100, 18), DesignKit::AppColor::canvas());
    EXPECT_FALSE(none.view->hit({100, 18}));

    OwnSoundPart bare = lanePart().lanes[1];
    bare.parts.clear();
    none.store->send(Sounds::Internal{Sounds::Laid{SoundsPart{{bare}, std::nullopt}, laneFrame()}});
    LaneHarness::settle();
    ASSERT_TRUE(none.view->lane());
    const QImage line = none.render(1);
    // The base line may fall on either pixel row around the middle, so one painted row is enough.
    // Rows 12 and 22 must stay empty, which rules out a block.
    EXPECT_TRUE(line.pixelColor(100, 17) != DesignKit::AppColor::canvas() ||
                line.pixelColor(100, 18) != DesignKit::AppColor::canvas());
    EXPECT_EQ(line.pixelColor(100, 12), DesignKit::AppColor::canvas());
    EXPECT_EQ(line.pixelColor(100, 22), DesignKit::AppColor::canvas());
}

// An 8-point block keeps a 2-point line and band, and its grips on both edges.
TEST(SoundLaneView, ANarrowBlockKeepsItsLineBandAndGrips)
{
    LaneHarness lane;
    const auto narrow = lane.view->blockView(laneNarrow);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->width, 8);
    EXPECT_EQ(narrow->line().width(), 2);
    EXPECT_EQ(narrow->band().width(), 2);
    using T = SoundLaneView::Target;
    // Half a point inside either edge must still hit a grip, or a part this short could not be
    // lengthened by hand.
    EXPECT_EQ(lane.view->hit(lane.in(laneNarrow, 0.5, 13)), (SoundLaneView::Hit{laneNarrow, T::startGrip}));
    EXPECT_EQ(lane.view->hit(lane.in(laneNarrow, 7.5, 13)), (SoundLaneView::Hit{laneNarrow, T::endGrip}));
    // On a wide block: the grips at the edges, the band on the line, the block elsewhere.
    EXPECT_EQ(lane.view->hit(lane.in(laneLoud, 2, 20)), (SoundLaneView::Hit{laneLoud, T::startGrip}));
    // The block is 180 points wide, so 175 lies 5 points inside its right edge.
    EXPECT_EQ(lane.view->hit(lane.in(laneLoud, 175, 20)), (SoundLaneView::Hit{laneLoud, T::endGrip}));
    EXPECT_EQ(lane.view->hit(lane.in(laneLoud, 90, 4)), (SoundLaneView::Hit{laneLoud, T::band}));
    EXPECT_EQ(lane.view->hit(lane.in(laneLoud, 90, 20)), (SoundLaneView::Hit{laneLoud, T::block}));
}

// A press picks with isPress true and nothing goes at release; moving sends isPress false.
TEST(SoundLaneView, PressingABlock)
{
    LaneHarness lane;
    const QPoint at = lane.in(laneLoud, 60, 20);
    QTest::mousePress(lane.view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, at);
    LaneHarness::settle();
    // The block starts at 134, so the press is reported at 134 + 60 = 194. The release adds
    // nothing, which comparing the whole list proves.
    EXPECT_EQ(lane.sent, (std::vector<Sounds::View>{Sounds::PartPressed{OwnSoundKind::microphone, laneLoud, double(at.x()), true}}));

    lane.sent.clear();
    QTest::mousePress(lane.view, Qt::LeftButton, {}, at);
    QTest::mouseMove(lane.view, at + QPoint(12, 3));
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, at + QPoint(12, 3));
    LaneHarness::settle();
    // Only the x of the move is carried: 194 + 12 = 206, and the 3 points downwards are dropped.
    EXPECT_EQ(lane.sent, (std::vector<Sounds::View>{Sounds::PartPressed{OwnSoundKind::microphone, laneLoud, double(at.x()), true},
                                                    Sounds::PartPressed{OwnSoundKind::microphone, laneLoud, double(at.x() + 12), false}}));
}

// A grip press without moving: startX equal to x, then the let-go. The band: dy 0, then its let-go.
TEST(SoundLaneView, GripAndBandPressesEndInTheirLetGo)
{
    LaneHarness lane;
    const QPoint grip = lane.in(laneLoud, 2, 20);
    QTest::mousePress(lane.view, Qt::LeftButton, {}, grip);
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, grip);
    const QPoint band = lane.in(laneLoud, 90, 4);
    QTest::mousePress(lane.view, Qt::LeftButton, {}, band);
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, band);
    LaneHarness::settle();
    // The grip is pressed at 134 + 2 = 136, sent as both startX and x. The band reports its y
    // inside the block, 4, with no movement yet.
    EXPECT_EQ(lane.sent, (std::vector<Sounds::View>{endDragged(laneLoud, true, grip.x(), grip.x()), Sounds::PartEndLetGo{},
                                                    Sounds::PartVolumeDragged{OwnSoundKind::microphone, laneLoud, 4, 0},
                                                    Sounds::PartVolumeLetGo{}}));
    // A press without movement must not reach the recording, or a plain click would leave an edit
    // behind.
    EXPECT_TRUE(lane.changes.empty());
}

// A drag whose lane is hidden lets go once; the next drag grips its own part and moves that part's end.
TEST(SoundLaneView, TheLaneHiddenMidDragLetsGoOnce)
{
    LaneHarness lane;
    const QPoint first = lane.in(laneLoud, 175, 20);
    QTest::mousePress(lane.view, Qt::LeftButton, {}, first);
    QTest::mouseMove(lane.view, first + QPoint(10, 0));
    // Hiding the window takes the release away from the view, so it has to end the drag by itself.
    lane.window.hide();
    LaneHarness::settle();
    EXPECT_EQ(lane.sent.back(), Sounds::View{Sounds::PartEndLetGo{}});
    EXPECT_EQ(std::count(lane.sent.begin(), lane.sent.end(), Sounds::View{Sounds::PartEndLetGo{}}), 1);
    EXPECT_FALSE(lane.store->state().grip);

    lane.window.show();
    LaneHarness::settle();
    lane.sent.clear();
    lane.changes.clear();
    const QPoint second = lane.in(laneQuiet, 2, 20);
    // The button from the first drag is still down as far as the test is concerned. Its late
    // release comes before the new press and must not disturb the second drag.
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, first + QPoint(10, 0));
    QTest::mousePress(lane.view, Qt::LeftButton, {}, second);
    QTest::mouseMove(lane.view, second + QPoint(-20, 0));
    LaneHarness::settle();
    // Asserted because the grip is dereferenced next. It has to name the quiet part and its start,
    // with nothing left over from the loud part's end.
    ASSERT_TRUE(lane.store->state().grip);
    EXPECT_EQ(lane.store->state().grip->part, laneQuiet);
    EXPECT_TRUE(lane.store->state().grip->starts);
    ASSERT_FALSE(lane.changes.empty());
    const auto& moved = std::get<OwnSoundChange::MovePartEnd>(std::get<RecordingChange::OwnSound>(lane.changes.back().value).change.value);
    EXPECT_EQ(moved.part, laneQuiet);
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, second + QPoint(-20, 0));
    LaneHarness::settle();
    EXPECT_EQ(lane.sent.back(), Sounds::View{Sounds::PartEndLetGo{}});
}

// The level label sits below a line at the top and above one at the bottom.
TEST(SoundLaneView, TheLevelLabelKeepsClearOfTheLine)
{
    // The line lies at y 4, near the top. The one true flag is isHeld, which the last two checks
    // show to decide whether the label appears.
    SoundBlockView top{180, 0, 180, {}, 4, "100%", false, false, true, false};
    EXPECT_EQ(top.label().top(), 8);
    EXPECT_EQ(top.label().height(), 13);
    SoundBlockView bottom = top;
    bottom.lineY = 22;
    // With the line at 22 a label 13 high from y 6 ends at 19, 3 points above the line.
    EXPECT_EQ(bottom.label().top(), 6);
    bottom.near = 30;
    // The label follows the near edge, 12 points further in: 30 + 12 = 42.
    EXPECT_EQ(bottom.label().left(), 42);
    EXPECT_TRUE(top.showsLabel());
    top.isHeld = false;
    EXPECT_FALSE(top.showsLabel());
}

// A picked block has the stronger ground; a muted sound draws its bars and line faint.
TEST(SoundLaneView, PickedAndMutedLooks)
{
    LaneHarness lane;
    const QImage image = lane.render(1);
    const auto picked = lane.block(laneLoud);
    const auto plain = lane.block(laneQuiet);
    EXPECT_TRUE(picked.isPicked);
    EXPECT_FALSE(plain.isPicked);
    // A spot of ground between the bars and clear of the line.
    const QColor pickedGround = image.pixelColor(QPointF(picked.x + 20, 5 + 24).toPoint());
    const QColor plainGround = image.pixelColor(QPointF(plain.x + 20, 5 + 24).toPoint());
    EXPECT_GT(pickedGround.lightness(), plainGround.lightness());

    LaneHarness muted(OwnSoundKind::system);
    const auto block = muted.view->blockView(Uuid{});
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->isMuted);
    // Muting replaces the level text although the sound's volume is 0.7, and the bars are still
    // there to be drawn.
    EXPECT_EQ(block->levelText, "Silenced");
    EXPECT_FALSE(block->bars.empty());
}

// Hovering a band sets the up-down cursor and leaving clears it; so does the hovered block going away.
TEST(SoundLaneView, TheBandsCursor)
{
    LaneHarness lane;
    // The part is silent, so its line and band lie at the bottom, around y 22. At y 10 the same
    // block is hit outside its band.
    QTest::mouseMove(lane.view, lane.in(laneQuiet, 90, 22));
    LaneHarness::settle();
    EXPECT_EQ(lane.view->hovered(), laneQuiet);
    // Qt sets this attribute while a widget has a cursor of its own, so it tells a cleared cursor
    // from one set to the plain arrow.
    EXPECT_TRUE(lane.view->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(lane.view->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_TRUE(lane.view->blockView(laneQuiet)->isOver);
    EXPECT_EQ(lane.view->toolTip(), "Drag up or down to make it louder or quieter");

    QTest::mouseMove(lane.view, lane.in(laneQuiet, 90, 10));
    LaneHarness::settle();
    EXPECT_EQ(lane.view->hovered(), std::nullopt);
    EXPECT_FALSE(lane.view->testAttribute(Qt::WA_SetCursor));

    QTest::mouseMove(lane.view, lane.in(laneQuiet, 90, 22));
    LaneHarness::settle();
    // Has to hold first, or the checks after the block is gone would pass without showing
    // anything.
    ASSERT_EQ(lane.view->hovered(), laneQuiet);
    // No mouse event follows, so the new layout alone has to clear the hover and the cursor.
    lane.store->send(Sounds::Internal{Sounds::Laid{lanePart(false), laneFrame()}});
    LaneHarness::settle();
    EXPECT_EQ(lane.view->hovered(), std::nullopt);
    EXPECT_FALSE(lane.view->testAttribute(Qt::WA_SetCursor));
}

// For a person to judge: picked, held with its label below (full) and above (silent), muted, a hovered band;
// at scales 1 and 2.
TEST(SoundLaneView, Snapshot)
{
    LaneHarness mic;
    // Hold the silent block's line: its label stands above the line.
    mic.store->send(Sounds::View{Sounds::PartVolumeDragged{OwnSoundKind::microphone, laneQuiet, 22, 0}});
    LaneHarness::settle();
    LaneHarness held(OwnSoundKind::microphone, std::nullopt);
    held.store->send(Sounds::View{Sounds::PartVolumeDragged{OwnSoundKind::microphone, laneLoud, 4, 0}});
    LaneHarness::settle();
    LaneHarness hovered(OwnSoundKind::microphone, std::nullopt);
    QTest::mouseMove(hovered.view, hovered.in(laneQuiet, 90, 22));
    LaneHarness::settle();
    LaneHarness muted(OwnSoundKind::system);
    const std::vector<const LaneHarness*> lanes{&mic, &held, &hovered, &muted};

    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    // mkpath also succeeds when the folder already exists, so repeated runs simply replace the
    // picture.
    ASSERT_TRUE(QDir().mkpath(folder));
    const int width = 628, height = SoundLaneView::rowHeight;
    // Four rows at scale 1, a gap of 8 and four rows of double height make 4 + 8 = 12 row heights
    // plus 8.
    QImage sheet(width * 3, height * 4 * 3 + 8, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(DesignKit::AppColor::canvas());
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        painter.drawImage(QPoint(0, int(i) * height), lanes[i]->render(1));
        // The explicit target shows the scale 2 image pixel for pixel; drawn at a bare point, its
        // pixel ratio would shrink it to normal size.
        painter.drawImage(QRectF(0, 4 * height + 8 + double(i) * height * 2, width * 2, height * 2), lanes[i]->render(2));
    }
    painter.end();
    EXPECT_TRUE(sheet.save(folder + "/sound-lanes.png"));
}
