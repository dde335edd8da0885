/*
 * Drives a live ZoomTrackView with synthetic mouse events and off-screen rendering, then checks
 * the actions it sends, the pixels it paints and the labels it places. ZoomRowHarness lays a
 * ZoomsPart and a TrackFrame into a real store, builds the view on a scope of that store, and
 * notes the Zooms::View actions on their way to the reducer. Tests clear `sent` before an input
 * and compare it once settle() has run Qt's event queue. Mouse positions are worked out from times
 * at a width of 628 points, so another width or duration in rowFrame would leave the written
 * coordinates pointing at the wrong blocks.
 */
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Zooms/ZoomTrackView.h>

#include <DesignKit/AppColor.h>

#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using Zooms = ZoomsReducer;

namespace zoom_track_view_tests {

const Uuid ownWide{{0xC1}};
const Uuid ownNarrow{{0xC2}};

// 10 s on a row 628 points wide: x = 14 + 60 t.
TrackFrame rowFrame(std::optional<EditorSelection> selection)
{
    TrackFrameInput input;
    input.reel = ReelMap{{{0, 10}}};
    input.duration = 10;
    input.width = 628;
    input.selection = std::move(selection);
    return TrackFrameMapper().map(input);
}

// Click zooms at 74...164 and 134...194 (overlapping) and one switched off at 224...314; placed zooms at
// 374...494 (picked) and 554...578 (24 points).
ZoomsPart rowPart()
{
    ZoomsPart part;
    part.isOn = true;
    part.level = 2;
    part.levelText = zoomLevelText(2);
    part.stretches = {{ZoomStretchID::clicks(1), 1, 2.5, false, std::nullopt},
                      {ZoomStretchID::clicks(2), 2, 3, false, std::nullopt},
                      {ZoomStretchID::clicks(3.5), 3.5, 5, true, std::nullopt},
                      {ZoomStretchID::placed(ownWide), 6, 8, false, ownWide},
                      {ZoomStretchID::placed(ownNarrow), 9, 9.4, false, ownNarrow}};
    // The last pair of each entry is the room the zoom has between its neighbours: the wide one
    // may use 5 to 9 because the click zoom before it ends at 5 and the narrow one starts at 9.
    part.placed = {{ownWide, 6, 8, 2.5, zoomLevelText(2.5), {5, 9}}, {ownNarrow, 9, 9.4, 2, zoomLevelText(2), {8, 10}}};
    part.hasPointer = true;
    part.clicks = 3;
    return part;
}

// Owns the store, the window and the view for one test. The action closure captures `this`, so a
// harness has to stay where it was built; the tests keep it as a local.
struct ZoomRowHarness {
    explicit ZoomRowHarness(ZoomsPart part = rowPart())
    {
        Zooms::State state = Zooms::State::make(Uuid{{0x77}});
        // The use cases are stand-alone closures that finish at once: a change is always answered
        // with done and the playhead is a default moment. The reducer can thus run its full course
        // without an editor behind it.
        store = std::make_unique<StoreKit::Store<Zooms>>(state, Zooms{}, [](StoreKit::DependencyValues& values) {
            values.set(ChangeRecordingUseCase{
                [](RecordingChange, Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> { co_return ChangeOutcome::done(); }});
            values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
            values.set(SignalRefusalUseCase{[]() -> AsyncKit::Task<void> { co_return; }});
            values.set(GetPlayheadUseCase{[]() -> AsyncKit::Task<PlayheadMoment> { co_return PlayheadMoment{}; }});
        });
        // Part and frame are laid before the view exists, so the view is built on a state that
        // already has blocks. The selection picks the wide placed zoom, and nothing lays a new one
        // after a tap, so the pick stays as it is through a test.
        store->send(Zooms::Internal{Zooms::Laid{part, rowFrame(EditorSelection::zoom(ZoomStretchID::placed(ownWide)))}});
        // State passes through unchanged and the action is returned as it came, so the reducer
        // still handles what is noted here. The Laid actions the tests send straight to the store
        // do not take this path and never show up in `sent`.
        auto noted = store->view().scope<Zooms::State, Zooms::Action>(
            [](const Zooms::State& s) -> const Zooms::State& { return s; },
            [this](Zooms::Action action) {
                if (const auto* view = std::get_if<Zooms::View>(&action)) sent.push_back(*view);
                return action;
            });
        window.resize(628, ZoomTrackView::rowHeight);
        auto* stack = new QVBoxLayout(&window);
        // Without margins the view fills the window from its top left corner, at the row's own
        // height and the width the frame was mapped for.
        stack->setContentsMargins(0, 0, 0, 0);
        view = new ZoomTrackView(noted);
        stack->addWidget(view);
        window.show();
        settle();
    }

    static void settle()
    {
        // Handling one event may post another, such as a layout or a repaint, so the queue is run
        // several times before the short wait.
        for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
        QTest::qWait(10);
    }
    void click(QPoint at)
    {
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        settle();
    }
    // Press, move by dx in steps, release.
    void dragFrom(QPoint at, std::vector<int> steps)
    {
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        // Each step is an offset from the press point, not from the step before: {20, 45} moves to
        // 20 and then to 45 points, not to 65.
        for (const int dx : steps) QTest::mouseMove(view, at + QPoint(dx, 0));
        // The release lands where the last move ended, or on the press point when there are no
        // steps, so it adds no distance of its own.
        QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(steps.empty() ? 0 : steps.back(), 0));
        settle();
    }
    void snapshot(const std::string& name)
    {
        settle();
        const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
        // ASSERT_TRUE leaves this function alone; the calling test goes on after a folder that
        // could not be made.
        ASSERT_TRUE(QDir().mkpath(folder));
        // On the tracks' own ground, as a person sees the row.
        QImage image(view->size() * 2, QImage::Format_ARGB32_Premultiplied);
        // The image has twice the pixels each way, and the ratio keeps painting in points, so the
        // row fills it at double sharpness.
        image.setDevicePixelRatio(2);
        image.fill(DesignKit::AppColor::canvas());
        // DrawChildren without DrawWindowBackground keeps the view from painting its window
        // background over the canvas colour filled in above.
        view->render(&image, {}, {}, QWidget::DrawChildren);
        EXPECT_TRUE(image.save(folder + "/" + QString::fromStdString(name) + ".png"));
    }

    // Members are destroyed from the last to the first, so the window goes before `sent` and the
    // store, and deletes the view as its child. Were the store declared after the window, the view
    // would outlive it.
    std::unique_ptr<StoreKit::Store<Zooms>> store;
    std::vector<Zooms::View> sent;
    QWidget window;
    ZoomTrackView* view = nullptr;
};

Zooms::View rowTapped(ZoomStretchID id)
{
    return Zooms::StretchTapped{id};
}
Zooms::View rowDragged(Uuid id, ZoomGrip grip, double dx)
{
    return Zooms::PlacedDragged{id, grip, dx};
}
const Zooms::View rowLetGo = Zooms::PlacedLetGo{};

} // namespace zoom_track_view_tests

using namespace zoom_track_view_tests;

// The band runs from y = 6 for 22 points, which is why 6 hits while 5 and 29 miss. At x = 150 both
// click blocks, 74 to 164 and 134 to 194, are under the pointer and the earlier one answers; at
// 180 only the second is left.
TEST(ZoomTrackView, ClicksPickWithinTheBandAndOverlapsTakeTheEarlierBlock)
{
    struct Row {
        const char* name;
        QPoint at;
        std::vector<Zooms::View> sent;
    };
    const std::vector<Row> rows{
        {"inside", {100, 17}, {rowTapped(ZoomStretchID::clicks(1))}},
        {"band's top edge", {100, 6}, {rowTapped(ZoomStretchID::clicks(1))}},
        {"above the band", {100, 5}, {}},
        {"below the band", {100, 29}, {}},
        {"the overlap", {150, 17}, {rowTapped(ZoomStretchID::clicks(1))}},
        {"past the overlap", {180, 17}, {rowTapped(ZoomStretchID::clicks(2))}},
        {"a switched-off block", {250, 17}, {rowTapped(ZoomStretchID::clicks(3.5))}},
        {"between blocks", {340, 17}, {}},
    };
    ZoomRowHarness row;
    for (const Row& c : rows) {
        SCOPED_TRACE(c.name);
        row.sent.clear();
        row.click(c.at);
        EXPECT_EQ(row.sent, c.sent);
    }
}

// Press, moves and release go through one harness for all rows. This works because each drag ends
// in a let-go that clears the reducer's hold, which the gesture check after each row confirms.
TEST(ZoomTrackView, PlacedBlocksDragByBodyOrGripAndEndInOneLetGo)
{
    struct Row {
        const char* name;
        QPoint at;
        Uuid id;
        ZoomGrip grip;
    };
    // The wide block is 374...494; its grips cover 371...386 and 482...497.
    const std::vector<Row> rows{
        {"body", {430, 17}, ownWide, ZoomGrip::whole},
        {"leading grip", {378, 17}, ownWide, ZoomGrip::start},
        {"3 points before the leading edge", {371, 17}, ownWide, ZoomGrip::start},
        {"trailing grip", {490, 17}, ownWide, ZoomGrip::end},
        {"3 points past the trailing edge", {497, 17}, ownWide, ZoomGrip::end},
        // 24 points: the grips cover it all, the trailing one above.
        {"24-point block, left half", {557, 17}, ownNarrow, ZoomGrip::start},
        {"24-point block, middle", {566, 17}, ownNarrow, ZoomGrip::end},
    };
    ZoomRowHarness row;
    for (const Row& c : rows) {
        SCOPED_TRACE(c.name);
        row.sent.clear();
        row.dragFrom(c.at, {20, 45});
        // The press already sends a drag of 0, and later distances are totals from the press. The
        // release at 45 brings the let-go but no further drag.
        EXPECT_EQ(row.sent, (std::vector<Zooms::View>{rowDragged(c.id, c.grip, 0), rowDragged(c.id, c.grip, 20),
                                                      rowDragged(c.id, c.grip, 45), rowLetGo}));
        EXPECT_EQ(row.store->state().gesture, std::nullopt);
    }
    // A press without moving: one drag of 0, then the let-go.
    row.sent.clear();
    row.dragFrom({430, 17}, {});
    EXPECT_EQ(row.sent, (std::vector<Zooms::View>{rowDragged(ownWide, ZoomGrip::whole, 0), rowLetGo}));

    // Hiding the row mid-drag still lets go, once.
    row.sent.clear();
    // No release follows this press, so hiding is what has to end the drag; otherwise the reducer
    // would go on holding the zoom.
    QTest::mousePress(row.view, Qt::LeftButton, {}, {430, 17});
    row.view->hide();
    ZoomRowHarness::settle();
    EXPECT_EQ(row.sent, (std::vector<Zooms::View>{rowDragged(ownWide, ZoomGrip::whole, 0), rowLetGo}));
    EXPECT_EQ(row.store->state().held, std::nullopt);
}

// Blocks repeat in a few looks and are drawn from pictures kept for them; wherever a block stands within a
// pixel, its picture must land where the block drawn straight lies. A painter turned half round draws straight.
TEST(ZoomTrackView, KeptBlocksLieWhereBlocksDrawnStraightLie)
{
    ZoomsPart part = rowPart();
    // Fractions of a point apart: x = 14 + 60 t.
    part.stretches = {{ZoomStretchID::clicks(1.013), 1.013, 1.1, false, std::nullopt},
                      {ZoomStretchID::clicks(2.271), 2.271, 2.4, true, std::nullopt},
                      {ZoomStretchID::clicks(3.104), 3.104, 3.7, false, std::nullopt},
                      {ZoomStretchID::placed(ownWide), 4.337, 4.6, false, ownWide},
                      {ZoomStretchID::placed(ownNarrow), 6.551, 6.7, false, ownNarrow}};
    part.placed = {{ownWide, 4.337, 4.6, 2, zoomLevelText(2), {4, 5}}, {ownNarrow, 6.551, 6.7, 2, zoomLevelText(2), {6, 7}}};
    ZoomRowHarness row(part);
    // Renders the same view twice into images of one pixel per point. For the turned pass the
    // origin moves to the bottom right corner before the half turn, which keeps the row inside the
    // image; mirroring both ways then undoes the turn, so pixel (x, y) means the same spot in
    // both.
    const auto drawn = [&](bool turned) {
        QImage image(row.view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        if (turned) {
            painter.translate(image.width(), image.height());
            painter.rotate(180);
        }
        row.view->render(&painter);
        painter.end();
        return turned ? image.mirrored(true, true) : image;
    };
    const QImage kept = drawn(false);
    const QImage straight = drawn(true);
    int painted = 0;
    int largest = 0;
    for (int y = 0; y < kept.height(); ++y) {
        for (int x = 0; x < kept.width(); ++x) {
            const QRgb a = kept.pixel(x, y);
            const QRgb b = straight.pixel(x, y);
            painted += qAlpha(b) > 0;
            // Holds the worst difference of any single channel at any pixel, so one misplaced edge
            // counts in full instead of being averaged away.
            largest = std::max({largest, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                                std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    // Two blank images would agree perfectly, so the comparison counts only if enough pixels were
    // painted.
    EXPECT_GT(painted, 400);
    EXPECT_LE(largest, 16);
}

TEST(ZoomTrackView, PicturesForAPersonToJudge)
{
    ZoomRowHarness row;
    row.view->setToolTip({});
    EXPECT_EQ(row.view->hit({430, 17})->placed, ownWide);
    row.snapshot("zooms");
    ZoomRowHarness empty(ZoomsPart::empty());
    empty.snapshot("zooms-empty");
    EXPECT_TRUE(empty.store->state().track.emptyNote.has_value());
}

// At every width of the tracks, from the whole recording on a narrow row to a close look, no two labels of the
// zoom row overlap and no click block's label lies under a placed zoom: a placed 2.0× inside a switched-off
// click stretch, two click stretches side by side, and one near the row's end, where labels keep a margin.
TEST(ZoomTrackView, LabelsNeverOverlapAtAnyWidthOfTheTracks)
{
    ZoomsPart part = rowPart();
    part.stretches = {{ZoomStretchID::clicks(0.5), 0.5, 1.6, false, std::nullopt},
                      {ZoomStretchID::clicks(1.7), 1.7, 2.9, false, std::nullopt},
                      {ZoomStretchID::clicks(3.5), 3.5, 5.5, true, std::nullopt},
                      {ZoomStretchID::placed(ownWide), 4.2, 4.9, false, ownWide},
                      {ZoomStretchID::clicks(9.2), 9.2, 10, true, std::nullopt}};
    part.placed = {{ownWide, 4.2, 4.9, 2, zoomLevelText(2), {3, 6}}};
    ZoomRowHarness row(part);
    bool offSeen = false;
    // The same view is laid out anew at each width without a selection. Its widget keeps its size;
    // only the frame in the state changes.
    for (const double width : {300.0, 480.0, 628.0, 900.0, 1400.0, 2600.0, 6000.0}) {
        SCOPED_TRACE(width);
        TrackFrameInput input;
        input.reel = ReelMap{{{0, 10}}};
        input.duration = 10;
        input.width = width;
        row.store->send(Zooms::Internal{Zooms::Laid{part, TrackFrameMapper().map(input)}});
        ZoomRowHarness::settle();
        const auto labels = row.view->labels();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Collected over all widths, since a label may be left out where it has no room.
            // Without it, a row that draws no labels at all would pass the overlap checks.
            offSeen = offSeen || labels[i].text == "Clicks \u00B7 off";
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
                    << labels[i].text.toStdString() << " over " << labels[j].text.toStdString();
        }
        const auto& track = row.store->state().track;
        for (const auto& placed : track.placedBlocks) {
            const QRectF block(placed.x, 6, placed.width, 22);
            // A placed zoom's own label is told apart by its text and may lie on its block; labels
            // with other text must stay clear of the band rectangle.
            for (const auto& label : labels)
                if (label.text.toStdString() != placed.label.value_or(""))
                    EXPECT_FALSE(label.rect.intersects(block)) << label.text.toStdString() << " under a placed zoom";
        }
    }
    EXPECT_TRUE(offSeen) << "the switched-off stretch's label is drawn where it has room";
}
