/*
 * Drives a real lane widget with synthetic mouse events and checks what it hits, which drag
 * actions it sends, and what reaches the recording. A harness feeds a store with three clips,
 * their peaks and a frame, then shows the widget in a window of the frame's width. A press goes
 * from the widget through a scoped store, which notes the drag action in sent and passes it on to
 * the reducer; stubbed use cases end the path, noting recording changes in changes. Tests let the
 * event loop settle before they read either list.
 */
#include <EditorFeature/Domain/UseCase/AddSoundUseCase.h>
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Clips/ClipLaneView.h>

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
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using Clips = ClipsReducer;
using ClipDrag = ClipDragReducer;

namespace clip_lane_view_tests {

// laneOther is in no recording here: a harness built on it shows a lane the laid part does not
// have.
const Uuid laneMain{{0x1E}};
const Uuid laneOther{{0x2E}};
const Uuid clipWide{{0xE1}};
const Uuid clipNarrow{{0xE2}};
const Uuid clipQuiet{{0xE3}};

// 10 s on 628 points: x = 14 + 60 t, less the offset.
TrackFrame clipLaneFrame(double offset = 0, std::optional<EditorSelection> selection = std::nullopt)
{
    TrackFrame frame;
    frame.duration = 10;
    frame.width = 628;
    // The 628 points lose a margin of 14 at each end, so 600 are left for 10 s: 60 points a second
    // at zoom 1.
    frame.drawn = TimeScale(10, 628, 1, offset);
    frame.selection = std::move(selection);
    return frame;
}

// A wide clip at 74...314, a 10-point one at 374 (0.1 s heard) and a quiet one at 434...554, muted.
ClipsPart clipLanePart()
{
    EditedRecording recording;
    recording.duration = 10;
    // One uncut piece, so source time and output time are the same and a clip's start gives its x
    // directly: 1 s lies at 14 + 60 = 74.
    recording.reel = ReelMap{{ReelPiece{0, 10, 0}}};
    // The clip lasting 0.1 s would be 6 points wide on this scale; its 10 points are the least
    // width a block gets. The volumes also place the lines that the drags below aim at.
    recording.clips = {{clipWide, "Music", 1, 10, 0, 4, laneMain, 1, false},
                       {clipNarrow, "Click", 6, 1, 0, 0.1, laneMain, 0.8, false},
                       {clipQuiet, "Voice", 7, 10, 0, 2, laneMain, 0.25, true}};
    recording.lanes = {laneMain};
    return ClipsPartMapper{}.map(recording);
}

std::vector<float> clipLaneWave()
{
    std::vector<float> peaks(1000);
    // The sine part runs from 0 to 1 and the factor from 4/8 to 8/8, so peaks stay within 0...1
    // while neighbours differ enough to see single bars.
    for (std::size_t i = 0; i < peaks.size(); ++i) peaks[i] = float(0.5 + 0.5 * std::sin(double(i) * 0.05)) * float(i % 5 + 4) / 8;
    return peaks;
}

// Owns the whole chain from store to window. Members are destroyed in reverse order, so the window
// and the widget in it go before the lists and stores they work with. The closures capture this,
// so a harness has to stay where it was built.
struct ClipLaneHarness {
    explicit ClipLaneHarness(Uuid lane = laneMain, double offset = 0,
                             std::optional<EditorSelection> selection = EditorSelection::clip(clipWide))
    {
        store = std::make_unique<StoreKit::Store<Clips>>(Clips::State::make(Uuid{{0x7A}}), Clips{},
                                                         [this](StoreKit::DependencyValues& values) {
            values.set(StoreKit::UuidGenerator::incrementing());
            // Answers done for any change, so the reducer goes on as if the edit had been
            // accepted. It only notes the change; no edited recording comes back from here.
            values.set(ChangeRecordingUseCase{[this](RecordingChange change, Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
                changes.push_back(std::move(change));
                co_return ChangeOutcome::done();
            }});
            values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
            values.set(SignalRefusalUseCase{[]() -> AsyncKit::Task<void> { co_return; }});
        });
        // These two go straight to the store and not through noted, so the set-up leaves sent
        // empty.
        store->send(Clips::Internal{Clips::Pictured{{{clipWide, clipLaneWave()}, {clipQuiet, clipLaneWave()}, {clipNarrow, clipLaneWave()}}}});
        store->send(Clips::Internal{Clips::Laid{clipLanePart(), clipLaneFrame(offset, selection)}});
        // The scope changes neither state nor action: it only listens on the way. Returning the
        // action matters, since without it the store would not reduce what the widget sends.
        noted = store->view().scope<Clips::State, Clips::Action>(
            [](const Clips::State& s) -> const Clips::State& { return s; },
            [this](Clips::Action action) {
                // Actions are nested variants. Only the view's own drag actions are kept, so the
                // lists expected below hold just what the pointer caused.
                if (const auto* drag = std::get_if<ClipDrag::Action>(&action))
                    if (const auto* view = std::get_if<ClipDrag::View>(drag)) sent.push_back(*view);
                return action;
            });
        window.resize(628, ClipLaneView::rowHeight);
        auto* stack = new QVBoxLayout(&window);
        // A layout's default margins would make the lane narrower than the frame's 628 points, and
        // its x would no longer match the block positions.
        stack->setContentsMargins(0, 0, 0, 0);
        view = new ClipLaneView(*noted, lane);
        stack->addWidget(view);
        window.show();
        settle();
    }

    // Handling one event can post another, hence several turns; the short wait then gives timers
    // and late events their chance. Call it after input and before reading sent, changes or the
    // widget's state.
    static void settle()
    {
        for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
        QTest::qWait(10);
    }
    // Only for a lane and a clip that exist: both lookups are dereferenced unchecked.
    const ClipBlockViewModel& block(const Uuid& id) const { return *view->lane()->block(id); }
    // A point of a block, in the lane: dx from its left edge, y from its top.
    QPoint in(const Uuid& id, double dx, double y) const
    {
        // Mouse events take whole points, so the result is rounded: 0.5 into the block at 374
        // gives x 375, and 9.5 gives 384.
        return QPointF(block(id).x + dx, ClipLaneView::blockTop + y).toPoint();
    }
    QImage render(double scale) const
    {
        QImage image((QSizeF(view->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        // A new QImage holds undefined pixels, so it is filled first. DrawChildren without the
        // window background then leaves the canvas colour wherever the lane paints nothing, which
        // the pixel checks rely on.
        image.fill(DesignKit::AppColor::canvas());
        view->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    std::unique_ptr<StoreKit::Store<Clips>> store;
    // Optional because it can only be made in the constructor's body, once the store exists.
    std::optional<ClipsStore> noted;
    std::vector<ClipDrag::View> sent;
    std::vector<RecordingChange> changes;
    QWidget window;
    // Owned by the window, which becomes its parent when the layout takes it in.
    ClipLaneView* view = nullptr;
};

} // namespace clip_lane_view_tests

using namespace clip_lane_view_tests;

// A lane the track does not have draws nothing and sends nothing.
TEST(ClipLaneView, AnUnknownLane)
{
    ClipLaneHarness lane(laneOther);
    EXPECT_FALSE(lane.view->lane());
    EXPECT_FALSE(lane.view->hit({100, 18}));
    QTest::mousePress(lane.view, Qt::LeftButton, {}, {100, 18});
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, {100, 18});
    ClipLaneHarness::settle();
    EXPECT_TRUE(lane.sent.empty());
    const QImage blank = lane.render(1);
    // In the main lane 100 and 300 would lie in the wide block and 500 in the quiet one; 20 is
    // left of them all.
    for (const int x : {20, 100, 300, 500}) EXPECT_EQ(blank.pixelColor(x, 18), DesignKit::AppColor::canvas()) << x;
}

// Scrolled 100 points on, the wide block starts at -26: drawn from there, its bars from near 26 on.
TEST(ClipLaneView, ABlockAtANegativeX)
{
    ClipLaneHarness lane(laneMain, 100);
    const ClipBlockViewModel& wide = lane.block(clipWide);
    EXPECT_EQ(wide.x, -26);
    EXPECT_EQ(wide.near, 26);
    const auto drawn = lane.view->blockView(clipWide);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->near, 26);
    // A copy is marked as held, so the label can be asked for without a drag. Its left edge, 38 in
    // the block, is 12 points in from the visible start at 26, not from the hidden left end.
    SoundBlockView held = *drawn;
    held.isHeld = true;
    EXPECT_EQ(held.label().left(), 38);
    const QImage image = lane.render(1);
    // The block's body and outline reach the lane's left edge.
    EXPECT_NE(image.pixelColor(2, 18), DesignKit::AppColor::canvas());
    EXPECT_EQ(lane.view->hit({100, 25}), (ClipLaneView::Hit{clipWide, ClipLaneView::Target::body}));
}

// A press released where it was: a move of 0, then its let-go; nothing reaches the recording.
TEST(ClipLaneView, APressWithoutMoving)
{
    ClipLaneHarness lane;
    // 100 points in is clear of the grips at both ends, and y 20 is well below the volume line,
    // which lies at 4 for volume 1: the press takes the body.
    const QPoint at = lane.in(clipWide, 100, 20);
    QTest::mousePress(lane.view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, at);
    ClipLaneHarness::settle();
    EXPECT_EQ(lane.sent, (std::vector<ClipDrag::View>{ClipDrag::ClipDragged{clipWide, 0}, ClipDrag::ClipLetGo{}}));
    EXPECT_TRUE(lane.changes.empty());

    // Moved: dx from the press, then the move reaches the recording.
    lane.sent.clear();
    QTest::mousePress(lane.view, Qt::LeftButton, {}, at);
    QTest::mouseMove(lane.view, at + QPoint(30, 4));
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, at + QPoint(30, 4));
    ClipLaneHarness::settle();
    EXPECT_EQ(lane.sent, (std::vector<ClipDrag::View>{ClipDrag::ClipDragged{clipWide, 0}, ClipDrag::ClipDragged{clipWide, 30}, ClipDrag::ClipLetGo{}}));
    ASSERT_FALSE(lane.changes.empty());
    // The left edge goes from 74 to 104, which is (104 - 14) / 60 = 1.5 s. The 4 points downwards
    // have no effect on a move.
    EXPECT_EQ(lane.changes.back(), (RecordingChange{RecordingChange::Clip{clipWide, {ClipChange::Move{clipLaneFrame().drawn.time(104)}}}}));
}

// A grip drag keeps the press's x for the whole drag, also once the pointer has left the grip.
TEST(ClipLaneView, AGripDragKeepsThePressX)
{
    ClipLaneHarness lane;
    // The block is 240 points wide, so 238 is on the end grip, at lane x 74 + 238 = 312. The drag
    // then reports 312, 372 and 452, each time with 312 as its press.
    const QPoint press = lane.in(clipWide, 238, 13);
    QTest::mousePress(lane.view, Qt::LeftButton, {}, press);
    QTest::mouseMove(lane.view, press + QPoint(60, 0));
    QTest::mouseMove(lane.view, press + QPoint(140, 12));
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, press + QPoint(140, 12));
    ClipLaneHarness::settle();
    const double px = press.x();
    EXPECT_EQ(lane.sent, (std::vector<ClipDrag::View>{ClipDrag::ClipEndDragged{clipWide, false, px, px},
                                                  ClipDrag::ClipEndDragged{clipWide, false, px, px + 60},
                                                  ClipDrag::ClipEndDragged{clipWide, false, px, px + 140}, ClipDrag::ClipEndLetGo{}}));
    EXPECT_EQ(lane.changes.size(), 3u);
    // The start grip reaches 2 points outside the block.
    EXPECT_EQ(lane.view->hit(lane.in(clipWide, -1, 13)), (ClipLaneView::Hit{clipWide, ClipLaneView::Target::startGrip}));
}

// A drag begun on the band sends only volume actions, with y in the block and dy from the press.
TEST(ClipLaneView, ABandDragSendsOnlyVolumeActions)
{
    ClipLaneHarness lane;
    const QPoint press = lane.in(clipWide, 120, 4);
    QTest::mousePress(lane.view, Qt::LeftButton, {}, press);
    QTest::mouseMove(lane.view, press + QPoint(40, 9));
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, press + QPoint(40, 9));
    ClipLaneHarness::settle();
    EXPECT_EQ(lane.sent, (std::vector<ClipDrag::View>{ClipDrag::ClipVolumeDragged{clipWide, 4, 0}, ClipDrag::ClipVolumeDragged{clipWide, 13, 9},
                                                  ClipDrag::ClipVolumeLetGo{}}));
    // The line runs from y 4 at volume 1 to y 22 at volume 0, so y 13 is (22 - 13) / 18 = 0.5.
    // Neither change carries the press's own level of 1, and the 40 points sideways neither move
    // nor trim the clip.
    EXPECT_EQ(lane.changes, (std::vector<RecordingChange>{RecordingChange{RecordingChange::Clip{clipWide, {ClipChange::Volume{0.5}}}},
                                                         RecordingChange{RecordingChange::Clip{clipWide, {ClipChange::Volume{0.5}}}}}));
    EXPECT_FALSE(lane.store->state().volumeHeld);
}

// A block under 22 points: its grips overlap all across, and the end grip, lying on top, takes the press.
TEST(ClipLaneView, ANarrowBlocksEndGripWins)
{
    ClipLaneHarness lane;
    EXPECT_EQ(lane.block(clipNarrow).width, 10);
    using T = ClipLaneView::Target;
    for (const double dx : {0.5, 5.0, 9.5}) EXPECT_EQ(lane.view->hit(lane.in(clipNarrow, dx, 13)), (ClipLaneView::Hit{clipNarrow, T::endGrip})) << dx;
    // Only 2 points from the left edge, yet the drag is reported for the end, with false as in the
    // wide block's end drag.
    const QPoint press = lane.in(clipNarrow, 2, 20);
    QTest::mousePress(lane.view, Qt::LeftButton, {}, press);
    QTest::mouseRelease(lane.view, Qt::LeftButton, {}, press);
    ClipLaneHarness::settle();
    EXPECT_EQ(lane.sent, (std::vector<ClipDrag::View>{ClipDrag::ClipEndDragged{clipNarrow, false, double(press.x()), double(press.x())},
                                                  ClipDrag::ClipEndLetGo{}}));
}

// Hovering: the band turns the cursor up-down and tells how to use the line; elsewhere the block's help.
TEST(ClipLaneView, HoverHelpAndCursor)
{
    ClipLaneHarness lane;
    QTest::mouseMove(lane.view, lane.in(clipWide, 120, 4));
    ClipLaneHarness::settle();
    EXPECT_EQ(lane.view->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(lane.view->toolTip(), "Drag up or down to make it louder or quieter");
    EXPECT_TRUE(lane.view->blockView(clipWide)->isOver);
    QTest::mouseMove(lane.view, lane.in(clipWide, 120, 20));
    ClipLaneHarness::settle();
    // The cursor is unset and not set to an arrow, so the widget again shows whatever its parent
    // has.
    EXPECT_FALSE(lane.view->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(lane.view->toolTip(),
              "<qt>Music. Drag it to choose when it starts, its ends to shorten it; press Delete to remove it.</qt>");
    // The last block ends at 554, so 600 is bare lane; the help of the block left behind must not
    // linger there.
    QTest::mouseMove(lane.view, {600, 18});
    ClipLaneHarness::settle();
    EXPECT_EQ(lane.view->toolTip(), "");
}

// A drag whose lane is hidden lets go once.
TEST(ClipLaneView, TheLaneHiddenMidDragLetsGoOnce)
{
    ClipLaneHarness lane;
    const QPoint press = lane.in(clipWide, 100, 20);
    QTest::mousePress(lane.view, Qt::LeftButton, {}, press);
    QTest::mouseMove(lane.view, press + QPoint(10, 0));
    // No release event follows a hide while the button is down. The view has to end the drag
    // itself, or the store would keep moveHeld set.
    lane.window.hide();
    ClipLaneHarness::settle();
    // Counted and not compared as a list, because the moves before it are not the point here.
    EXPECT_EQ(std::count(lane.sent.begin(), lane.sent.end(), ClipDrag::View{ClipDrag::ClipLetGo{}}), 1);
    EXPECT_FALSE(lane.store->state().drag.moveHeld);
}

// For a person to judge: picked with a hovered band, a held quiet line, muted, scrolled; at scales 1 and 2.
TEST(ClipLaneView, Snapshot)
{
    ClipLaneHarness plain;
    QTest::mouseMove(plain.view, plain.in(clipWide, 120, 4));
    ClipLaneHarness::settle();
    ClipLaneHarness held(laneMain, 0, std::nullopt);
    // Sent to the store without a let-go, so the line stays held for the picture. y 17.5 is (22 -
    // 17.5) / 18 = 0.25, the clip's own volume, so the level does not change.
    held.store->send(Clips::Action{ClipDrag::Action{ClipDrag::View{ClipDrag::ClipVolumeDragged{clipQuiet, 17.5, 0}}}});
    ClipLaneHarness::settle();
    ClipLaneHarness scrolled(laneMain, 100, EditorSelection::clip(clipQuiet));
    const std::vector<const ClipLaneHarness*> lanes{&plain, &held, &scrolled};

    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    const int width = 628, height = ClipLaneView::rowHeight;
    const int count = int(lanes.size());
    // Three lanes take one row height each at scale 1 and two each at scale 2, so nine in all,
    // with a gap of 8 between the groups.
    QImage sheet(width * 2, height * count * 3 + 8, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(DesignKit::AppColor::canvas());
    QPainter painter(&sheet);
    for (int i = 0; i < count; ++i) {
        painter.drawImage(QPoint(0, i * height), lanes[std::size_t(i)]->render(1));
        // The target is twice the lane's size in points, as large as the image in pixels, so the
        // scale 2 drawing is shown pixel for pixel.
        painter.drawImage(QRectF(0, count * height + 8 + double(i) * height * 2, width * 2, height * 2),
                          lanes[std::size_t(i)]->render(2));
    }
    // The painter has to be finished with the sheet before it is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(folder + "/clip-lanes.png"));
}
