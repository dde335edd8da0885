/*
 * Shows the whole timeline panel over a live store and checks how its lanes, name cells, ground,
 * room for a carried recording and folded form follow the state and report back to it. A test
 * makes a laid-out state with panelState or carriedPanelState, hands it to a PanelRig, sends
 * events in the content's own points and reads the noted actions, often turned into short words.
 * Changing the state before the lay-out lets the change shape the frame; changing it afterwards
 * replaces what the lay-out made. Effects and Qt events wait in queues, so a test settles the rig
 * before it reads geometry that an event has changed. Some tests also save pictures for a person
 * to look at.
 */
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Carrying/ArrivingView.h>
#include <EditorFeature/UI/Carrying/DropMarksView.h>
#include <EditorFeature/Domain/UseCase/IsMouseDownUseCase.h>
#include <EditorFeature/UI/Carrying/RoomMaking.h>
#include <EditorFeature/UI/Pieces/PiecesTrackView.h>
#include <EditorFeature/UI/Playback/EyeButtonView.h>
#include <EditorFeature/UI/Timeline/TimelineBarView.h>
#include <EditorFeature/UI/TrackViews/TrackNameView.h>
#include <EditorFeature/UI/TrackViews/TrackScrollCatcher.h>
#include <EditorFeature/UI/Tracks/SelectedRangeLayerView.h>
#include <EditorFeature/UI/Tracks/TimelineView.h>
#include <EditorFeature/UI/Tracks/TrackContentView.h>
#include <EditorFeature/UI/Tracks/TrackLanesView.h>
#include <EditorFeature/UI/Angles/AngleNameView.h>
#include <EditorFeature/UI/Angles/AngleTrackView.h>
#include <EditorFeature/UI/Tracks/TrackNamesView.h>
#include <EditorFeature/UI/Tracks/TrackRowNameView.h>
#include <EditorFeature/UI/Tracks/WaitingMarksView.h>
#include <EditorFeature/UI/Tracks/TracksView.h>
#include <EditorFeature/UI/TracksLayout/TracksLineView.h>
#include <EditorFeature/UI/Zooms/ZoomTrackView.h>

#include <AsyncKit/TestClock.h>
#include <DesignKit/AppColor.h>

#include <TestSupport.h>

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace timeline_support;

namespace timeline_panel_tests {

constexpr int panelWidth = 1280;
constexpr int panelHeight = 330;

// A minute-long take with both recorded sounds, laid out as the relay lays it.
TL::State panelState(const std::function<void(TL::State&)>& also = {}, TimelineParts parts = timelineParts(60))
{
    auto state = TL::State::make(timelineID, EditorLayout{}, std::nullopt);
    // What the lanes get once the names column and one point between them are taken off. The
    // empty-column test finds a column 164 wide, which leaves 1280 - 164 - 1 = 1115. The state is
    // laid for the width the shown panel will have.
    state.layout.zoom.width = panelWidth - TrackNamesView::columnWidth - 1;
    // Set on whatever parts are passed in, so every panel state has the system and microphone rows
    // and tests can count on them.
    parts.soundKinds = {OwnSoundKind::system, OwnSoundKind::microphone};
    state.parts = parts;
    // Runs before the lay-out, so a trim, a magnification or an open room set here is part of the
    // frame. Anything the lay-out makes itself has to be changed after this function returns.
    if (also) also(state);
    timelineLaid(state);
    return state;
}

// The panel over a live timeline store in a shown window; every action it sends is noted.
struct PanelRig {
    // Outlives the store and the window, being declared first: the store's callback reads it
    // through this rig.
    TimelineFakes fakes;
    std::unique_ptr<StoreKit::Store<TL>> store;
    std::shared_ptr<std::vector<TL::Action>> sent = std::make_shared<std::vector<TL::Action>>();
    QWidget window;
    TimelineView* panel = nullptr;

    explicit PanelRig(TL::State state, int width = panelWidth, int height = panelHeight)
    {
        store = std::make_unique<StoreKit::Store<TL>>(std::move(state), TL(timelineStopKey),
                                                      [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
        // Notes what the panel sends on its way to the store. Actions a test sends through `store`
        // itself do not show up in `sent`.
        auto noted = store->view().scope<TL::State, TL::Action>([](const TL::State& s) -> const TL::State& { return s; },
                                                                [sent = sent](TL::Action action) {
                                                                    sent->push_back(action);
                                                                    return action;
                                                                });
        window.setAutoFillBackground(true);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, DesignKit::AppColor::canvas());
        window.setPalette(ground);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        panel = new TimelineView(noted, false, &window);
        // Aligned to the top with a stretch below, so the panel keeps its own height instead of
        // filling the window; the folded test measures that height.
        column->addWidget(panel, 0, Qt::AlignTop);
        column->addStretch(1);
        window.resize(width, height);
        window.show();
        // Being exposed is enough here, as these tests use the mouse and the wheel and need no
        // keyboard focus.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    ~PanelRig() { StoreKit::detail::drainMainExecutor(); }

    // Store work can post Qt events and Qt events can queue store work, so the two are emptied in
    // turn. Three rounds cover a short chain of that kind; timers and animations are not waited
    // for.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            StoreKit::detail::drainMainExecutor();
            QApplication::processEvents();
        }
    }

    TrackLanesView* lanes() const { return panel->tracks()->lanes(); }
    // The widget that holds the rows. Its points are the ones `at` and `mouse` take, also when it
    // is scrolled or moved within the lanes.
    TrackContentView* content() const { return lanes()->content(); }

    // A point of the content in the window.
    QPoint at(QPointF inContent) const { return content()->mapTo(&window, inContent.toPoint()); }

    // Sent to the native window and not to a widget, so Qt itself finds the widget under the point
    // and keeps the drag with it. This is what lets the tests show that a layer lets a press
    // through. The point is rounded to whole pixels.
    void mouse(QTest::MouseAction action, QPointF inContent, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseEvent(action, window.windowHandle(), Qt::LeftButton, modifiers, at(inContent));
    }

    std::vector<TL::Action> take()
    {
        // Hands over everything noted since the last call. The vector is cleared after the move
        // because a moved-from vector has no promised content; the shared object stays, as the
        // closure still writes to it.
        auto taken = std::move(*sent);
        sent->clear();
        return taken;
    }

    QImage picture() { return window.grab().toImage(); }
};

// What the ground sent, in words: "cleared", "seek 200 press", "seek 250", "range 100 200".
std::vector<std::string> groundWords(const std::vector<TL::Action>& actions)
{
    std::vector<std::string> words;
    // Rounds to the nearest whole point, so the words do not depend on fractions that come from
    // mapping between widgets.
    const auto number = [](double x) { return std::to_string(int(std::lround(x))); };
    for (const auto& action : actions) {
        if (const auto* pieces = std::get_if<PiecesReducer::Action>(&action)) {
            const auto* view = std::get_if<PiecesReducer::View>(pieces);
            // Skips what the pieces send among themselves; only their view actions are told. Words
            // keep the order of sending, which several tests rely on.
            if (!view) continue;
            if (const auto* range = std::get_if<PiecesReducer::RangeDragged>(view))
                words.push_back("range " + number(range->startX) + " " + number(range->endX));
            if (std::holds_alternative<PiecesReducer::RangeCleared>(*view)) words.push_back("cleared");
        }
        if (const auto* playback = std::get_if<PlaybackReducer::Action>(&action)) {
            const auto* view = std::get_if<PlaybackReducer::View>(playback);
            if (!view) continue;
            if (const auto* pressed = std::get_if<PlaybackReducer::GroundPressed>(view))
                words.push_back("seek " + number(pressed->x) + (pressed->isPress ? " press" : ""));
        }
    }
    return words;
}

// Collects one kind of the layout's view actions, in the order sent. An action is unwrapped level
// by level, from the timeline to the layout, its view and the wanted kind, and is passed over
// where a level does not match.
template <class Wanted>
std::vector<Wanted> layoutViewSends(const std::vector<TL::Action>& actions)
{
    std::vector<Wanted> found;
    for (const auto& action : actions)
        if (const auto* layout = std::get_if<TracksLayoutReducer::Action>(&action))
            if (const auto* view = std::get_if<TracksLayoutReducer::View>(layout))
                if (const auto* wanted = std::get_if<Wanted>(view)) found.push_back(*wanted);
    return found;
}

// Puts the zoom's view actions in words: "pinched 1.10 at 400", "scrolled 10", "pinch ended". The
// zoom lies inside the layout, so its actions are unwrapped twice before their view is read. Two
// decimals hide the rounding in products such as 1.1 * 1.1.
std::vector<std::string> zoomWords(const std::vector<TL::Action>& actions)
{
    std::vector<std::string> words;
    for (const auto& action : actions) {
        const auto* layout = std::get_if<TracksLayoutReducer::Action>(&action);
        const auto* zoom = layout ? std::get_if<TracksZoomReducer::Action>(layout) : nullptr;
        const auto* view = zoom ? std::get_if<TracksZoomReducer::View>(zoom) : nullptr;
        if (!view) continue;
        char text[64];
        if (const auto* pinched = std::get_if<TracksZoomReducer::Pinched>(view)) {
            std::snprintf(text, sizeof text, "pinched %.2f at %.0f", pinched->magnification, pinched->atX);
            words.emplace_back(text);
        } else if (const auto* scrolled = std::get_if<TracksZoomReducer::Scrolled>(view)) {
            std::snprintf(text, sizeof text, "scrolled %.0f", scrolled->by);
            words.emplace_back(text);
        } else if (std::holds_alternative<TracksZoomReducer::PinchEnded>(*view)) {
            words.emplace_back("pinch ended");
        }
    }
    return words;
}

// Grabs the panel alone, without the empty window below it. A picture that cannot be saved fails
// the test but lets the rest of it run.
void savePanel(PanelRig& rig, const char* name)
{
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    QDir().mkpath(folder);
    const QImage picture = rig.panel->grab().toImage();
    EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + QLatin1String(name))) << name;
}


// Each angle row holds the angle's own track and name cell, read from the angles' state and the playhead's eyes.
TEST(TrackContent, AngleRowsShowTheirTracksAndNameCells)
{
    const Uuid shown{{0x5A}};
    AngleLane front;
    front.file = "front.mov";
    front.name = "Front";
    front.matched = true;
    front.spans = {{5, 50, 0}};
    front.offset = 5;
    front.reaches = {{5, 50}};
    front.pieces = {{shown, 12, 24}};
    // Copied from the first angle, so that the two differ in file, name, match and pieces and in
    // nothing else.
    AngleLane side = front;
    side.file = "side.mov";
    side.name = "Side";
    side.matched = false;
    side.pieces.clear();
    EditedRecording recording;
    recording.fps = 30;
    recording.angles = {front, side};
    auto parts = timelineParts(60);
    parts.angles = AnglesPartMapper().map(recording);
    parts.angleFiles = {"front.mov", "side.mov"};
    // The playhead offers each angle's eye, as the edited recording's parts do.
    parts.playhead.eyes = {EyeInput{std::nullopt, 1, std::nullopt}, EyeInput{"front.mov", 2, std::nullopt},
                           EyeInput{"side.mov", 3, std::nullopt}};
    PanelRig rig(panelState({}, parts));
    // Three eyes go in and two come out here: the one without a file belongs to the recording
    // itself.
    ASSERT_EQ(rig.store->state().playback.place.angleEyes.size(), 2u);
    auto* track = dynamic_cast<AngleTrackView*>(rig.content()->rowWidget(TrackRow::angle("front.mov")));
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->track());
    EXPECT_EQ(track->track()->pieces.at(0).id, shown);
    const auto& cells = rig.panel->tracks()->names()->cells();
    std::vector<AngleNameView*> names;
    // Cells of other rows give null for the angle's name and are left out.
    for (auto* cell : cells)
        if (auto* name = cell->angleName()) names.push_back(name);
    ASSERT_EQ(names.size(), 2u);
    for (AngleNameView* name : names) {
        EXPECT_FALSE(name->keyButton()->isHidden());
        // The second angle is the one left unmatched above. Its cell is titled Video 3, and it
        // alone must carry the warning.
        EXPECT_EQ(name->name().settingsSymbolIsWarning, name->name().title == "Video 3");
    }
    savePanel(rig, "timeline-angles.png");
}

TEST(TrackContent, APressOnTheRulerSeeksAndADragScrubs)
{
    PanelRig rig(panelState());
    // Makes sure that nothing lies over the ruler at this point; otherwise the presses below would
    // test another widget.
    EXPECT_EQ(rig.window.childAt(rig.at({200, 10})), rig.content());
    // Drops what the panel sent while it was being shown, such as its measured width.
    rig.take();
    rig.mouse(QTest::MousePress, {200, 10});
    rig.mouse(QTest::MouseMove, {240, 12});
    rig.mouse(QTest::MouseRelease, {240, 12});
    // The press and the move each seek, and the release adds nothing. The move's y differs by two
    // points, which must not matter.
    EXPECT_EQ(groundWords(rig.take()), (std::vector<std::string>{"seek 200 press", "seek 240"}));
}

TEST(TrackContent, AClickWithARangeClearsItFirstAndAShiftClickSendsEqualXs)
{
    PanelRig rig(panelState([](TL::State& state) { state.pieces.selectedRange = RodeDid::ClosedRange{10, 20}; }));
    rig.take();
    // On the ruler, which is the ground, away from the range's buttons.
    rig.mouse(QTest::MousePress, {600, 10});
    rig.mouse(QTest::MouseRelease, {600, 10});
    // The order matters: the range goes first and then the playhead moves, both from a single
    // click.
    EXPECT_EQ(groundWords(rig.take()), (std::vector<std::string>{"cleared", "seek 600 press"}));
    EXPECT_FALSE(rig.store->state().pieces.selectedRange);

    rig.mouse(QTest::MousePress, {420, 10}, Qt::ShiftModifier);
    rig.mouse(QTest::MouseRelease, {420, 10}, Qt::ShiftModifier);
    // A Shift click without a move is sent as a range that starts and ends at the same x, and it
    // does not seek.
    EXPECT_EQ(groundWords(rig.take()), (std::vector<std::string>{"range 420 420"}));
    // Shorter than 0.05 s: no range.
    EXPECT_FALSE(rig.store->state().pieces.selectedRange);
}

TEST(TrackContent, ShiftIsReadAtEveryMoveOfOneDrag)
{
    PanelRig rig(panelState());
    rig.take();
    rig.mouse(QTest::MousePress, {100, 10});
    rig.mouse(QTest::MouseMove, {150, 10});
    // Shift goes down only after the drag has begun and already moved once.
    rig.mouse(QTest::MouseMove, {300, 10}, Qt::ShiftModifier);
    ASSERT_TRUE(rig.store->state().pieces.selectedRange);
    // Shift is up again, so the drag must drop its range and go back to scrubbing.
    rig.mouse(QTest::MouseMove, {320, 10});
    rig.mouse(QTest::MouseRelease, {320, 10});
    // The range runs from 100, where the button went down, and not from 150, where the pointer was
    // before Shift. Letting go of Shift clears the range before the next seek.
    EXPECT_EQ(groundWords(rig.take()),
              (std::vector<std::string>{"seek 100 press", "seek 150", "range 100 300", "cleared", "seek 320"}));
    EXPECT_FALSE(rig.store->state().pieces.selectedRange);
}

TEST(TrackContent, PressesOnLayersThatOnlyShowAndOnAnEmptyStretchOfARowReachTheGround)
{
    PanelRig rig(panelState(
        [](TL::State& state) {
            state.pieces.selectedRange = RodeDid::ClosedRange{10, 20};
            // Puts the guide at a known x, so that one case can press exactly on it.
            state.pieces.ends.snapGuideX = 500;
        },
        timelineParts(60, "screen.mov", {{5, 60}})));
    auto* zoomRow = rig.content()->rowWidget(TrackRow::zoom());
    ASSERT_NE(zoomRow, nullptr);
    // The lines test below puts the zoom row between 72 and 106, so 17 points down is its middle.
    const double zoomY = zoomRow->y() + 17;
    const auto& gaps = rig.store->state().layout.marks.gaps;
    ASSERT_FALSE(gaps.empty());
    const auto range = rig.store->state().pieces.track.selectedRange;
    ASSERT_TRUE(range);
    struct Case {
        const char* name;
        QPointF at;
    };
    const Case cases[] = {
        {"the selected range's shade, low down", {range->x + range->width / 2, zoomY + 40}},
        {"the dimmed trimmed start", {gaps[0].x() + gaps[0].width() / 2, 60}},
        {"the snap guide", {500, 10}},
        {"the zoom row where it has no block", {700, zoomY}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.take();
        // Shift makes the expected answer the same for all layers: a range with both ends at the
        // pressed x. Were a layer to take the press, the ground would send nothing and the list
        // would be empty.
        rig.mouse(QTest::MousePress, c.at, Qt::ShiftModifier);
        rig.mouse(QTest::MouseRelease, c.at, Qt::ShiftModifier);
        const int x = int(std::lround(c.at.x()));
        EXPECT_EQ(groundWords(rig.take()),
                  std::vector<std::string>{"range " + std::to_string(x) + " " + std::to_string(x)});
    }
}

TEST(TrackContent, LinesStandUnderEveryRowButTheRulerAndTheLast)
{
    const auto sound = TrackRow::sound(OwnSoundKind::system);
    struct Case {
        const char* name;
        std::vector<TrackRow> rows;
        // Line positions in points from the top of the rows; empty when no line is due.
        std::vector<double> lines;
    };
    const Case cases[] = {
        {"no rows", {}, {}},
        {"one row", {TrackRow::screen()}, {}},
        {"the ruler alone", {TrackRow::ruler()}, {}},
        {"ruler, screen, zoom, sound", {TrackRow::ruler(), TrackRow::screen(), TrackRow::zoom(), sound}, {72, 106}},
        {"the ruler below the band", {TrackRow::addAngle(), TrackRow::ruler(), TrackRow::screen()}, {32}},
    };
    // Worked out from the rows alone, so the rule can be tested without a widget.
    for (const auto& c : cases) EXPECT_EQ(TrackContentView::lines(c.rows), c.lines) << c.name;
}

TEST(TrackContent, RowsStackByTheHeightTableAndADamagedTakesTwiceListedAngleShowsTwice)
{
    auto parts = timelineParts(60);
    AngleLane camera;
    camera.file = "same.mov";
    camera.name = "Camera";
    // Two angles with the same file and different names. Rows are told apart by file, so both rows
    // have equal keys.
    AngleLane other = camera;
    other.name = "Other";
    EditedRecording recording;
    recording.fps = 30;
    recording.angles = {camera, other};
    parts.angles = AnglesPartMapper().map(recording);
    parts.angleFiles = {"same.mov", "same.mov"};
    PanelRig rig(panelState({}, parts));
    const auto& rows = rig.content()->rows();
    // The two angles, the screen, the zoom, the ruler and the two sounds that panelState sets.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1].first, TrackRow::angle("same.mov"));
    EXPECT_EQ(rows[2].first, TrackRow::angle("same.mov"));
    // Equal keys must still give two widgets, or one row would be left without a view.
    EXPECT_NE(rows[1].second, rows[2].second);
    // The top of the next row in the stack, summed from the height table rather than read from the
    // widgets.
    double y = 0;
    for (const auto& [row, view] : rows) {
        // The screen row reaches over the row above for its cut marks.
        const int above = std::holds_alternative<TrackRow::Screen>(row.value) ? PiecesTrackView::reachAbove : 0;
        // The screen row's widget starts higher and is taller by the same amount, so its lower
        // edge still meets the row below. The stack itself grows by the plain height of the row.
        EXPECT_EQ(view->geometry(), QRect(0, int(y) - above, rig.content()->width(), int(row.height()) + above));
        y += row.height();
    }
    EXPECT_EQ(rig.content()->height(), int(y));
    // Both cells show the first name, each level with its row.
    const auto& cells = rig.panel->tracks()->names()->cells();
    ASSERT_EQ(cells.size(), rows.size());
    const auto& names = rig.store->state().angles.names;
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0].title, names[1].title);
    // The two names differ, yet both cells show the first: a name is looked up by the file, and
    // the first match wins.
    for (std::size_t i : {1u, 2u}) {
        ASSERT_TRUE(cells[i]->shown());
        EXPECT_EQ(cells[i]->shown()->title, names[0].title);
        EXPECT_EQ(cells[i]->y(), rows[i].second->y());
    }
}

TEST(TrackLanes, TheWidthIsSentAtShowAndOnChange)
{
    PanelRig rig(panelState());
    const auto shown = layoutViewSends<TracksLayoutReducer::WidthMeasured>(rig.take());
    // One send, although the state was already laid for a width: the layout learns the real one
    // from the lanes themselves.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].width, rig.lanes()->width());
    EXPECT_EQ(rig.store->state().layout.zoom.width, rig.lanes()->width());

    rig.window.resize(1000, panelHeight);
    rig.settle();
    const auto changed = layoutViewSends<TracksLayoutReducer::WidthMeasured>(rig.take());
    // Settling may lay the widgets out more than once, but a width that stays the same must not be
    // sent again.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].width, rig.lanes()->width());
    // Read from the mapped view, so the new width has gone all the way through the reducer.
    EXPECT_EQ(rig.store->state().layout.view.width, rig.lanes()->width());
}

// The lanes tell the transitions' carry their rectangle in the panel once at their first layout and once per
// change of it; a repaint tells nothing.
TEST(TrackLanes, TheirGroundIsSentAtTheFirstLayoutAndPerChangeNeverOnARepaint)
{
    // Picks the ground's rectangle out of the nested actions, from the transitions to their carry,
    // its view and the measurement. Other actions give null and are passed over.
    const auto grounds = [](const std::vector<TL::Action>& sent) {
        std::vector<FoundationKit::Rect> found;
        for (const auto& action : sent) {
            if (const auto* measured = StoreKit::match<TransitionsReducer::Action, TransitionCarryReducer::Action,
                                                       TransitionCarryReducer::View, TransitionCarryReducer::GroundMeasured>(action))
                found.push_back(measured->ground);
        }
        return found;
    };
    PanelRig rig(panelState());
    const auto first = grounds(rig.take());
    ASSERT_EQ(first.size(), 1u);
    // The lanes' place is worked out in the panel's coordinates, since that is the space the
    // rectangle is told in.
    const QRect lanes(rig.lanes()->mapTo(rig.panel, QPoint(0, 0)), rig.lanes()->size());
    EXPECT_EQ(first[0].x(), lanes.x());
    EXPECT_EQ(first[0].y(), lanes.y());
    EXPECT_EQ(first[0].width(), lanes.width());
    EXPECT_EQ(first[0].height(), lanes.height());

    // repaint() paints at once, so a send made while painting would already be in the list.
    rig.lanes()->repaint();
    rig.panel->repaint();
    rig.settle();
    EXPECT_TRUE(grounds(rig.take()).empty());

    rig.window.resize(1000, panelHeight);
    rig.settle();
    const auto changed = grounds(rig.take());
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].width(), rig.lanes()->width());
}

// The marks cover the lanes in their own points, over the content, and leave every press to what lies beneath.
TEST(TrackLanes, TheDropMarksLieOverTheLanesAndFollowTheDropViewModel)
{
    DropViewModel drop;
    drop.chip = DropChipViewModel{"Put in at the start", false, {120, 40}};
    // Set on the drop's view model directly, as no drag is under way; this test is about showing
    // it.
    PanelRig rig(panelState([&](TL::State& state) { state.carrying.drop.view = drop; }));
    DropMarksView* marks = rig.lanes()->marks();
    EXPECT_EQ(marks->drop(), drop);
    EXPECT_EQ(marks->geometry(), rig.lanes()->rect());
    // Qt draws later children over earlier ones, so being last puts the marks on top of the
    // content.
    EXPECT_EQ(rig.lanes()->children().last(), marks);
    const QPoint over = rig.lanes()->mapTo(&rig.window, QPoint(120, 40));
    // childAt passes over widgets that are transparent for the mouse, so a press at the chip goes
    // to what is under it.
    EXPECT_NE(rig.window.childAt(over), marks);
}

// Qt hands a drag to the innermost widget that takes drops: over any row that is the lanes, which tell the drop in
// their own points.
TEST(TrackLanes, DragsOverTheRowsReachTheDropInTheLanesOwnPoints)
{
    PanelRig rig(panelState());
    // Answers that the button is held for the whole test, since sending a drag event by hand
    // presses no real button.
    rig.store->dependencies().set(IsMouseDownUseCase{[]() -> AsyncKit::Task<bool> { co_return true; }});
    rig.store->dependencies().set(StoreKit::EffectClock{std::make_shared<AsyncKit::TestClock>()});
    // A reference into the store and not a copy, so the checks further down read the state as it
    // is after each event.
    const TL::State& state = rig.store->state();
    ASSERT_TRUE(state.frame);
    // Gives the drop the frame it needs to turn a point into a place on the timeline. It goes to
    // the store directly and is therefore not among the noted actions.
    rig.store->send(TL::child<CarryingReducer>(CarryingReducer::Action(
        std::in_place_type<DropReducer::Action>, DropReducer::Internal{DropReducer::Laid{Receiving{0, 5, false, false}, *state.frame}})));

    const QPoint inLanes(300, 60);
    // Starts at the innermost widget and climbs to the first that accepts drops, as Qt does in a
    // real drag. A row that accepted drops itself would end the climb too early.
    QWidget* under = rig.window.childAt(rig.lanes()->mapTo(&rig.window, inLanes));
    while (under && !under->acceptDrops()) under = under->parentWidget();
    EXPECT_EQ(under, rig.lanes());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/me/Videos/clip.mov"))});
    rig.take();
    // The position is in the lanes' coordinates, and the event is sent to the lanes, so the same
    // numbers must come back in the action.
    QDragEnterEvent entered(inLanes, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.lanes(), &entered);
    // If the enter event is not accepted, Qt sends the widget no further moves of the drag and no
    // drop.
    EXPECT_TRUE(entered.isAccepted());
    const auto sent = rig.take();
    ASSERT_FALSE(sent.empty());
    const auto* over = StoreKit::match<CarryingReducer::Action, DropReducer::Action, DropReducer::View,
                                       DropReducer::CarriedOver>(sent.front());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->point, (FoundationKit::Point{300, 60}));
    EXPECT_EQ(over->urls, std::vector<std::filesystem::path>{"/home/me/Videos/clip.mov"});
    // The file exists nowhere on disk; its kind is known from the path.
    EXPECT_EQ(state.carrying.drop.carrying(), Carried::ofFiles({Carried::FileKind::video}));
    ASSERT_TRUE(state.carrying.drop.aim());
    EXPECT_EQ(state.carrying.drop.aim()->point, (FoundationKit::Point{300, 60}));

    // Leaving must forget what was carried, or the marks would stay after the drag has gone
    // elsewhere.
    QDragLeaveEvent left;
    QCoreApplication::sendEvent(rig.lanes(), &left);
    EXPECT_FALSE(state.carrying.drop.carrying());
    rig.settle();
}

TEST(TrackLanes, TwoSlicesDrawTheContentTwiceEachCutAndMoved)
{
    // The guide gives the compared pictures something to show at x 100 besides the rows.
    PanelRig rig(panelState([](TL::State& state) { state.pieces.ends.snapGuideX = 100; }));
    // Taken before the slices are shown, as the reference that both parts are compared with.
    const QImage whole = rig.content()->grab().toImage();
    // A slice has a start, an end and a shift. A missing start or end means the content's own
    // edge, so the first runs up to 250 in place and the second from 250 on, 80 further right.
    rig.lanes()->showSlices({SliceViewModel{std::nullopt, 250, 0}, SliceViewModel{250, std::nullopt, 80}});
    rig.settle();
    const QImage lanes = rig.lanes()->grab().toImage();
    const double ratio = lanes.devicePixelRatio();
    const auto pixel = [](const QImage& image, double x, double y, double r) {
        // Widget points are multiplied by the device pixel ratio, since a grab on a dense screen
        // has more pixels than points.
        return image.pixelColor(int(x * r), int(y * r));
    };
    EXPECT_GT(rig.lanes()->copiesPainted(), 0);
    // The first slice shows the content in place up to 250, the second moved right by 80 from 250 on.
    for (const double y : {10.0, 20.0, 40.0}) {
        for (const double x : {20.0, 100.0, 200.0}) EXPECT_EQ(pixel(lanes, x, y, ratio), pixel(whole, x, y, ratio));
        // The content's x 260 must be found at 340 in the lanes. The 80 points from 250 to 330 are
        // the opened gap and are not compared.
        for (const double x : {260.0, 400.0, 700.0})
            EXPECT_EQ(pixel(lanes, x + 80, y, ratio), pixel(whole, x, y, ratio)) << x << "," << y;
    }
    rig.lanes()->showSlices({});
    rig.settle();
    // No slices means the whole content again, and that counts as one slice and not as none.
    EXPECT_EQ(rig.lanes()->shownSlices().size(), 1u);
    EXPECT_EQ(rig.content()->pos(), QPoint(0, 0));
}

TEST(TrackLanes, AChipStandsInEachOpenRoomOverTheScreenRowAndLetsPressesThrough)
{
    PanelRig rig(panelState());
    const double y = rig.store->state().layout.view.arrivingY;
    // The first three numbers are the place, the x and the width. Chips are given straight to the
    // lanes, so no room is needed in the state.
    rig.lanes()->showArriving({ArrivingViewModel{1, 137, 74, "00:12", "plus", std::nullopt},
                               ArrivingViewModel{3, 697, 94, "Here", "plus", std::nullopt}});
    rig.settle();
    const auto& chips = rig.lanes()->arrivingViews();
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0]->geometry(), QRect(137, int(y), 74, 38));
    EXPECT_EQ(chips[1]->geometry(), QRect(697, int(y), 94, 38));
    EXPECT_EQ(chips[1]->arriving().words, "Here");
    EXPECT_TRUE(chips[0]->isVisible());
    // A chip only shows; the ground below it must still get the press.
    EXPECT_TRUE(chips[0]->testAttribute(Qt::WA_TransparentForMouseEvents));

    rig.lanes()->showArriving({});
    // Chips go at once, without waiting for the event loop.
    EXPECT_TRUE(rig.lanes()->arrivingViews().empty());
}

TEST(TrackLanes, TheWheelScrollsSidewaysWhileZoomedAndCtrlWithTheWheelPinches)
{
    PanelRig rig(panelState([](TL::State& state) { state.layout.zoom.magnified = 4; }));
    // Without the magnification the content is no wider than the lanes, and the wheel would have
    // nothing to scroll sideways.
    ASSERT_TRUE(rig.store->state().layout.view.scrollIsOn);
    rig.take();
    const QPoint over = rig.at({400, 60});
    const QPointF global = rig.window.mapToGlobal(QPointF(over));
    // The lanes are where a wheel event the rows leave ends up.
    const auto wheel = [&](QPoint angle, Qt::KeyboardModifiers modifiers) {
        // A plain wheel starts at the innermost widget and must find its own way up, which shows
        // that the rows let it pass. With Ctrl it is handed to the lanes directly.
        QWidget* target = modifiers ? static_cast<QWidget*>(rig.lanes()) : rig.window.childAt(over);
        // The pixel delta is empty and only the angle is set, as with a mouse wheel that turns in
        // notches of 120.
        QWheelEvent event(target->mapFrom(&rig.window, QPointF(over)), global, QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        // As the window system delivers it: passed up to the parents when ignored.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(target, &event);
    };
    wheel({0, -120}, {});
    // A notch towards the user has a negative angle and scrolls by a positive amount, so the sign
    // is turned round.
    EXPECT_EQ(zoomWords(rig.take()), std::vector<std::string>{"scrolled 10"});

    wheel({0, 120}, Qt::ControlModifier);
    wheel({0, 120}, Qt::ControlModifier);
    // A pinch is told in the lanes' points, so the expected x is mapped from the content to the
    // lanes.
    const double laneX = rig.content()->mapTo(rig.lanes(), QPoint(400, 60)).x();
    char first[64], second[64];
    std::snprintf(first, sizeof first, "pinched 1.10 at %.0f", laneX);
    // The magnification of one pinch builds up over its notches: 1.10 after the first and 1.10 *
    // 1.10 = 1.21 after the second.
    std::snprintf(second, sizeof second, "pinched 1.21 at %.0f", laneX);
    EXPECT_EQ(zoomWords(rig.take()), (std::vector<std::string>{first, second}));
    // A wheel has no event for letting go, so the pinch ends by a timer after the last notch. The
    // wait is in real time, with 100 ms to spare.
    QTest::qWait(TrackLanesView::wheelPinchEndsAfter + 100);
    EXPECT_EQ(zoomWords(rig.take()), std::vector<std::string>{"pinch ended"});
}

// Every Ctrl notch zooms by its own step, also far into a long zoom out where a notch moves the pinch little.
TEST(TrackLanes, EachCtrlNotchZoomsByItsStepNearAndFar)
{
    // `notch` is the wheel angle of one turn, positive to zoom in; `notches` says how many turns
    // follow one another.
    struct Case {
        const char* name;
        double magnified;
        int notch;
        int notches;
    };
    // The runs stay clear of the whole-take limit of 1. With the 1.1 step of the test above, eight
    // notches from 1 reach about 2.14, six out from 4 reach about 2.26, and thirty out from 30
    // still end near 1.72.
    for (const Case& c : {Case{"in from the whole", 1, 120, 8}, Case{"out from near", 4, -120, 6},
                          Case{"far out", 30, -120, 30}}) {
        SCOPED_TRACE(c.name);
        auto state = panelState([&](TL::State& state) { state.layout.zoom.magnified = c.magnified; });
        // As the layout passes its frame on to the zoom.
        state.layout.zoom.frame = state.layout.frame;
        PanelRig rig(std::move(state));
        const QPointF over = rig.lanes()->mapFrom(&rig.window, QPointF(rig.at({400, 60})));
        // Zooming out divides by the step, so one notch in and one notch out cancel each other.
        const double step = c.notch > 0 ? TrackLanesView::notchZoom : 1 / TrackLanesView::notchZoom;
        double before = rig.store->state().layout.zoom.magnified;
        for (int i = 1; i <= c.notches; ++i) {
            QWheelEvent event(over, rig.lanes()->mapToGlobal(over), QPoint(), QPoint(0, c.notch), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&event);
            QApplication::sendEvent(rig.lanes(), &event);
            // The next notch starts from the frame the last one led to, so the layout has to be up
            // to date first.
            rig.settle();
            const double now = rig.store->state().layout.zoom.magnified;
            // Compared with the notch before and not with the start, so one wrong step is caught
            // where it happens and cannot be hidden by another.
            EXPECT_NEAR(now / before, step, 1e-9) << "notch " << i << " from " << before;
            before = now;
        }
    }
}

TEST(TracksArea, ScrollsUpAndDownOnlyWhileTallerThanShown)
{
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "not tall");
        auto parts = timelineParts(60);
        // Four more lanes make the rows taller than 120 points but not taller than 1000, which is
        // what separates the two cases.
        parts.lanes = {Uuid{{1}}, Uuid{{2}}, Uuid{{3}}, Uuid{{4}}};
        PanelRig rig(panelState(
            [&](TL::State& state) {
                state.layout.layout.tracks = tall ? 120 : 1000;
                // Plenty of room, so the chosen height of the tracks decides how much is shown,
                // and not the space available.
                state.layout.available = 2000;
            },
            parts),
                     panelWidth, 700);
        const auto& view = rig.store->state().layout.view;
        ASSERT_EQ(view.isTall, tall);
        auto* scroll = rig.panel->tracks()->scrollArea();
        EXPECT_EQ(scroll->height(), int(view.shownHeight));
        // The names are as tall as all the tracks and not just the part shown, so they scroll
        // together with the lanes.
        EXPECT_EQ(rig.panel->tracks()->names()->height(), int(view.tracksHeight));
        // Where a wheel event the lanes leave ends up.
        const QPoint over = rig.at({400, 60});
        QWidget* target = scroll->viewport();
        QWheelEvent event(target->mapFrom(&rig.window, QPointF(over)), rig.window.mapToGlobal(QPointF(over)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(target, &event);
        // One notch down moves the bar when the tracks are taller than their area and leaves it at
        // 0 when they fit.
        EXPECT_EQ(scroll->verticalScrollBar()->value() > 0, tall);
    }
}

TEST(TrackNames, CellsShowTheFirstMatchingNameOrNothingAndKeepTheirRowsHeight)
{
    auto state = panelState();
    // After the lay-out, which makes the names from the sounds part.
    state.sounds.names = {
        SoundNameViewModel{OwnSoundKind::microphone, "mic", "Microphone", false, "speaker.slash", true, "Unmute", ""},
        SoundNameViewModel{OwnSoundKind::microphone, "mic", "Second", false, "speaker", false, "Mute", ""},
    };
    // Built after the names were replaced, and without a rig, so that no lay-out puts its own
    // names back. The window comes later and is therefore destroyed before the store.
    StoreKit::Store<TL> store(state, TL(timelineStopKey));
    QWidget window;
    auto* names = new TrackNamesView(store.view(), &window);
    window.resize(400, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto& rows = state.layout.view.rows;
    const auto& cells = names->cells();
    ASSERT_EQ(cells.size(), rows.size());
    double y = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Each cell begins where the one above ends, so names and lanes stay level though they are
        // separate widgets.
        EXPECT_EQ(cells[i]->geometry(), QRect(0, int(y), TrackNamesView::columnWidth, int(rows[i].height())));
        y += rows[i].height();
    }
    // Gives the first cell of a row, or null when there is none; callers must check before they
    // use it.
    const auto cellOf = [&](const TrackRow& row) {
        for (auto* cell : cells)
            if (cell->row() == row) return cell;
        return static_cast<TrackRowNameView*>(nullptr);
    };
    auto* ruler = cellOf(TrackRow::ruler());
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->height(), 24);
    // The ruler keeps its height but never has a name.
    EXPECT_EQ(ruler->name(), nullptr);
    // The system sound has no name yet: nothing, at its row's height.
    auto* system = cellOf(TrackRow::sound(OwnSoundKind::system));
    EXPECT_EQ(system->name(), nullptr);
    EXPECT_EQ(system->height(), 36);
    auto* microphone = cellOf(TrackRow::sound(OwnSoundKind::microphone));
    ASSERT_NE(microphone->name(), nullptr);
    // Two names have the microphone's kind, and the first in the list wins over "Second".
    EXPECT_EQ(microphone->shown()->title, "Microphone");
    EXPECT_EQ(microphone->buttonColor(), DesignKit::AppColor::warning());
    EXPECT_FALSE(microphone->accessory()->isHidden());

    auto unwarned = state;
    // With the first name gone, the second becomes the match and brings its own look, without the
    // warning.
    unwarned.sounds.names.erase(unwarned.sounds.names.begin());
    EXPECT_EQ(TrackRowNameView::cell(unwarned, TrackRow::sound(OwnSoundKind::microphone))->title, "Second");
    EXPECT_FALSE(TrackRowNameView::cell(unwarned, TrackRow::sound(OwnSoundKind::microphone))->isWarning);

    // A mute click goes to the sounds with the row's kind.
    std::vector<TL::Action> sent;
    auto noted = store.view().scope<TL::State, TL::Action>([](const TL::State& s) -> const TL::State& { return s; },
                                                           [&sent](TL::Action action) {
                                                               sent.push_back(action);
                                                               return action;
                                                           });
    TrackRowNameView muting(noted, TrackRow::sound(OwnSoundKind::microphone));
    muting.resize(TrackNamesView::columnWidth, 36);
    auto* button = static_cast<QAbstractButton*>(muting.accessory());
    // click() needs an enabled button but not a visible one, so this cell is never shown.
    button->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], TL::child<SoundsReducer>(SoundsReducer::View{SoundsReducer::TrackMuteTapped{OwnSoundKind::microphone}}));
}

TEST(TrackNames, TheScreensEyeShowsOnlyWhenOfferedAndPresent)
{
    const EyeViewModel eye{true, "eye", "Show the recording"};
    struct Case {
        bool showsEye;
        std::optional<EyeViewModel> recordingEye;
        bool shown;
    };
    // The eye needs both: the screen part must offer it and the playhead must have one. Each alone
    // shows nothing.
    const Case cases[] = {{false, std::nullopt, false}, {true, std::nullopt, false}, {false, eye, false}, {true, eye, true}};
    for (const auto& c : cases) {
        auto state = panelState();
        state.pieces.part.screen.showsEye = c.showsEye;
        state.playback.place.recordingEye = c.recordingEye;
        // cell() works from the state alone, so the four cases need neither a widget nor a window.
        const auto cell = TrackRowNameView::cell(state, TrackRow::screen());
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->eye.has_value(), c.shown) << c.showsEye << " " << c.recordingEye.has_value();
    }
    // The eye's click tells the angles what it showed.
    auto state = panelState();
    state.pieces.part.screen.showsEye = true;
    state.playback.place.recordingEye = eye;
    StoreKit::Store<TL> store(state, TL(timelineStopKey));
    std::vector<TL::Action> sent;
    auto noted = store.view().scope<TL::State, TL::Action>([](const TL::State& s) -> const TL::State& { return s; },
                                                           [&sent](TL::Action action) {
                                                               sent.push_back(action);
                                                               return action;
                                                           });
    TrackRowNameView screen(noted, TrackRow::screen());
    auto* button = dynamic_cast<EyeButtonView*>(screen.accessory());
    // The accessory is an eye here and a mute button on a sound row, so its type is checked before
    // it is clicked.
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isHidden());
    button->click();
    ASSERT_EQ(sent.size(), 1u);
    // The missing file stands for the recording itself, and true is the value the eye was showing
    // when it was clicked.
    EXPECT_EQ(sent[0], TL::child<AnglesReducer>(AnglesReducer::View{AnglesReducer::EyeTapped{std::nullopt, true}}));
}

TEST(TrackNames, AnEmptyColumnIsStillAsWideAsItsNames)
{
    // This state is never laid out, so it has no rows and the column no cells.
    StoreKit::Store<TL> store(TL::State::make(timelineID, EditorLayout{}, std::nullopt), TL(timelineStopKey));
    QWidget window;
    auto* column = new QHBoxLayout(&window);
    auto* names = new TrackNamesView(store.view());
    column->addWidget(names);
    // The stretch takes all spare width, so the column gets what it asks for itself. A column
    // sized by its cells would shrink to nothing here.
    column->addStretch(1);
    window.resize(600, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(names->cells().empty());
    EXPECT_EQ(names->width(), 164);
}

TEST(TimelinePanel, FoldedItIsAHairlineAndTheBarAndItTellsTheTimelineOncePerShow)
{
    PanelRig rig(panelState([](TL::State& state) { state.layout.layout.folded = true; }));
    EXPECT_TRUE(rig.panel->hairline()->isVisible());
    EXPECT_FALSE(rig.panel->line()->isVisible());
    EXPECT_TRUE(rig.panel->bar()->isVisible());
    EXPECT_FALSE(rig.panel->tracks()->isVisible());
    // One point of hairline and the bar; the hidden tracks must leave no empty space behind.
    EXPECT_EQ(rig.panel->height(), 1 + TimelineBarView::height);
    savePanel(rig, "timeline-folded.png");

    // Counts the appearances since the last call, as each call empties the noted list.
    const auto appears = [&] {
        int count = 0;
        for (const auto& action : rig.take())
            if (action == TL::Action(TL::View{TL::OnAppear{}})) ++count;
        return count;
    };
    // One send for the whole panel, although both the bar and the panel itself came into view.
    EXPECT_EQ(appears(), 1);
    rig.panel->hide();
    rig.panel->show();
    rig.settle();
    // Hiding adds nothing; showing again adds exactly one.
    EXPECT_EQ(appears(), 1);

    // Unfolds while the window is shown, so the widgets must swap by following the state and not
    // just at construction.
    rig.store->send(TL::child<TracksLayoutReducer>(TracksLayoutReducer::View{TracksLayoutReducer::FoldTapped{}}));
    rig.settle();
    EXPECT_TRUE(rig.panel->line()->isVisible());
    EXPECT_FALSE(rig.panel->hairline()->isVisible());
    EXPECT_TRUE(rig.panel->tracks()->isVisible());
}

TEST(TimelinePanel, SnapshotsForAPersonToJudge)
{
    const Uuid cut{{0x77}};
    // Keeps 3 to 20 s and 26 to 60 s, which gives a trimmed start and a cut with six seconds taken
    // out.
    auto cutParts = timelineParts(60, "screen.mov", {{3, 20}, {26, 60}});
    cutParts.reel.pieces[1].cutBefore = cut;
    {
        PanelRig rig(panelState(
            [&](TL::State& state) {
                state.pieces.selectedRange = RodeDid::ClosedRange{30, 38};
                state.pieces.ends.snapGuideX = 600;
                // Names the same cut as the second piece above; with another id there would be no
                // cut here to draw open.
                state.pieces.ends.opened = OpenedCut{cut, 18, 0};
            },
            cutParts));
        savePanel(rig, "timeline-normal.png");
    }
    {
        PanelRig rig(panelState([](TL::State& state) {
            state.work.anglingHere = AngleWorkViewModel{"phone.mov", true, 40};
            state.angles.tracks.addingNote = "Bringing phone.mov in 40%";
        }));
        // Each rig has a block of its own, so one window is gone before the next is shown.
        savePanel(rig, "timeline-band.png");
    }
    {
        // Magnified this far, the ruler's marks stand close enough in time to need tenths of a
        // second.
        PanelRig rig(panelState([](TL::State& state) { state.layout.zoom.magnified = 12; }, timelineParts(60)));
        ASSERT_FALSE(rig.store->state().layout.marks.ruler.empty());
        bool tenths = false;
        // A dot in a label is how tenths are told from whole seconds; one such label is enough.
        for (const auto& mark : rig.store->state().layout.marks.ruler)
            if (mark.label && mark.label->find('.') != std::string::npos) tenths = true;
        EXPECT_TRUE(tenths);
        savePanel(rig, "timeline-zoomed.png");
    }
}

// A minute in three pieces (places at 0, 20, 40 and the end) with a recording carried over it; `room` sets the
// room's own fields, and the tracks are laid with its open widths as the timeline lays them.
TL::State carriedPanelState(const std::function<void(RoomReducer::State&)>& room,
                            TimelineParts parts = timelineParts(60, "screen.mov", {{0, 20}, {20, 40}, {40, 60}}),
                            const std::function<void(TL::State&)>& also = {})
{
    TL::State state = panelState(
        [&](TL::State& s) {
            // The room is filled in before the lay-out because its open widths change how the
            // tracks are drawn.
            room(s.carrying.room);
            if (also) also(s);
        },
        std::move(parts));
    RoomReducer::State& carried = state.carrying.room;
    // The room gets its frame only now, as the lay-out above is what makes it.
    carried.frame = state.frame;
    // One width per place, all closed, unless the caller opened some. Three pieces have four
    // places, so this gives four zeros.
    if (carried.rooms.empty()) carried.rooms.assign(state.frame->places.size(), 0.0);
    // Mapped last, from the frame and the widths just set. Made any earlier, the view would
    // describe a room without them.
    carried.view = RoomViewModelMapper{}.map(RoomReducer::viewInput(carried));
    return state;
}

Picture carriedGuestPicture()
{
    auto image = std::make_shared<QImage>(QSize(160, 90), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(image.get());
    QLinearGradient ground(0, 0, 160, 90);
    ground.setColorAt(0, QColor(40, 90, 160));
    ground.setColorAt(1, QColor(220, 140, 60));
    painter.fillRect(image->rect(), ground);
    // Ended before the image is handed on, since a painter still active on it would have to finish
    // first.
    painter.end();
    return Picture{std::move(image)};
}

// Shared by the coming recording and the work that puts it in, so both speak of the same guest.
const Uuid carriedGuest{{0x6C}};

// For a person to judge: the marks of the places, an open room with the guest's length and picture, a landed
// room being put in, a joined stretch half opened.
TEST(TrackLanes, ACarriedRecordingShowsTheMarksTheRoomItsLandingAndItsArrival)
{
    const ComingViewModel coming{carriedGuest, "00:12", carriedGuestPicture(), std::nullopt};
    {
        PanelRig rig(carriedPanelState([&](RoomReducer::State& room) {
            room.coming = coming;
            room.offersBetween = true;
        }));
        const auto& view = rig.store->state().carrying.room.view;
        // One mark for each place: before the first piece, at both cuts and at the end.
        ASSERT_EQ(view.waiting.size(), 4u);
        WaitingMarksView* marks = rig.lanes()->waitingMarks();
        EXPECT_EQ(marks->waiting(), view.waiting);
        EXPECT_EQ(marks->grown(), 1);
        EXPECT_TRUE(marks->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Ink under the second mark's centre, canvas between marks.
        const QImage lanes = rig.lanes()->grab().toImage();
        const double r = lanes.devicePixelRatio();
        // Two points below the top of the marks, which lands inside their ink.
        const double y = rig.store->state().layout.view.waitingY + 2;
        // Marks are placed in points while the picture is in pixels, so both coordinates are
        // scaled first.
        EXPECT_EQ(lanes.pixelColor(int(view.waiting[1] * r), int(y * r)).rgb(), DesignKit::AppColor::ink().rgb());
        savePanel(rig, "carry-room-marks.png");
    }

    const TL::State bare = carriedPanelState([](RoomReducer::State&) {});
    // The width of a room for the guest's 12 seconds, measured on a frame with no room open.
    const double width = RoomMaking::width(*bare.frame, 12);
    const auto openAtOne = [&](RoomReducer::State& room) {
        room.coming = coming;
        room.offersBetween = true;
        // Holds one width per place, and only place 1 is open. `making` and `standing` name that
        // same place and must agree with it.
        room.rooms = {0, width, 0, 0};
        room.making = 1;
        room.standing = {1};
    };
    {
        PanelRig rig(carriedPanelState(openAtOne));
        const auto& chips = rig.lanes()->arrivingViews();
        ASSERT_EQ(chips.size(), 1u);
        EXPECT_EQ(chips[0]->arriving().words, "00:12");
        EXPECT_TRUE(chips[0]->arriving().picture);
        // The marks invite the user to a place, so they go once a room has opened.
        EXPECT_TRUE(rig.store->state().carrying.room.view.waiting.empty());
        // A single open room splits the content in two: what lies before it and what lies after.
        EXPECT_EQ(rig.lanes()->shownSlices().size(), 2u);
        savePanel(rig, "carry-room-open.png");
    }
    {
        PanelRig rig(carriedPanelState([&](RoomReducer::State& room) {
            openAtOne(room);
            // The recording is no longer being carried but is being put in, so the picture must
            // now come from the arrival and the words from the work.
            room.coming.reset();
            room.offersBetween = false;
            room.input = RoomInput{true, PutInWorkViewModel{carriedGuest, "Talk", false, 40}};
            room.arrival.guestPicture = carriedGuestPicture();
        }));
        const auto& chips = rig.lanes()->arrivingViews();
        ASSERT_EQ(chips.size(), 1u);
        // The words follow the work's progress of 40 and no longer show the guest's length.
        EXPECT_EQ(chips[0]->arriving().words, "Adding 40%");
        savePanel(rig, "carry-room-landed.png");
    }
    {
        // Joined at 20 s for 15 s: the stretch from its room's width halfway to its own.
        PanelRig rig(carriedPanelState(
            [&](RoomReducer::State& room) {
                room.arrival.arrival = TimeScale::Arrival{20, 35, width};
                // Half way between the width of the room and the full width of the new piece.
                room.arrival.spread = 0.5;
            },
            timelineParts(75, "joined.mov", {{0, 20}, {20, 35}, {35, 75}})));
        const TL::State& state = rig.store->state();
        // `drawn` is the scale with the arrival still opening, `plain` the one without it. The
        // stretch must lie strictly between the room's width and its own natural one.
        const double opened = state.frame->drawn.x(35) - state.frame->drawn.x(20);
        const double natural = state.frame->plain.x(35) - state.frame->plain.x(20);
        EXPECT_GT(opened, width);
        EXPECT_LT(opened, natural);
        savePanel(rig, "carry-room-half-opened.png");
    }
}

// The room's slices and chip spring open from where they stood and come to rest where the room puts them.
TEST(TrackLanes, ARoomSpringsOpenAndComesToRestAtItsSlices)
{
    PanelRig rig(carriedPanelState([](RoomReducer::State&) {}));
    // This state serves only for its room's view model, which is given to the lanes directly; the
    // rig's store keeps its closed room.
    const TL::State open = carriedPanelState([](RoomReducer::State& room) {
        room.rooms = {0, 120, 0, 0};
        room.making = 1;
        room.standing = {1};
    });
    const RoomViewModel& target = open.carrying.room.view;
    ASSERT_EQ(target.slices.size(), 2u);
    rig.lanes()->showRoom(target);
    EXPECT_TRUE(rig.lanes()->isMoving());
    // Still where it stood: the content after the place not yet moved.
    EXPECT_LT(rig.lanes()->shownSlices()[1].offset, 120);
    // The tracks laid again for the open room (the pieces drawn narrower) while it moves: it goes on there.
    RoomViewModel relaid = target;
    // Everything up to the room is drawn 10 points narrower. The second slice has to begin where
    // the first ends, and the chip moves along with them.
    relaid.slices[0].to = *relaid.slices[0].to - 10;
    relaid.slices[1].from = relaid.slices[0].to;
    relaid.arriving[0].x -= 10;
    rig.lanes()->showRoom(relaid);
    EXPECT_TRUE(rig.lanes()->isMoving());
    // The new cut point holds at once, while the shift goes on from where it was. Starting the
    // spring afresh would make the content jump.
    EXPECT_EQ(rig.lanes()->shownSlices()[1].from, relaid.slices[1].from);
    // The spring runs in real time, so the wait has a limit of five seconds; it returns as soon as
    // the movement ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.lanes()->isMoving(); }, 5000));
    // Exact equality: at rest the lanes take the target's own numbers and do not stop a fraction
    // short of them.
    EXPECT_EQ(rig.lanes()->shownSlices(), relaid.slices);
    ASSERT_EQ(rig.lanes()->arrivingViews().size(), 1u);
    EXPECT_EQ(rig.lanes()->arrivingViews()[0]->arriving(), relaid.arriving[0]);

    // What changes without the rooms or the spread shows at once.
    RoomViewModel words = relaid;
    // The widths stay as they were, so there is nothing to animate and the chip changes its words
    // straight away.
    words.arriving[0].words = "Here";
    rig.lanes()->showRoom(words);
    EXPECT_FALSE(rig.lanes()->isMoving());
    EXPECT_EQ(rig.lanes()->arrivingViews()[0]->arriving().words, "Here");
}

} // namespace timeline_panel_tests
