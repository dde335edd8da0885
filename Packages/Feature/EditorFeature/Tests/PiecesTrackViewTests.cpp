#include "PiecesTestSupport.h"
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Pieces/CutOptionsView.h>
#include <EditorFeature/UI/Pieces/PiecesBlend.h>
#include <EditorFeature/UI/Pieces/PiecesCover.h>
#include <EditorFeature/UI/Pieces/PiecesKeptBand.h>
#include <EditorFeature/UI/Pieces/PiecesPixelPlace.h>
#include <EditorFeature/UI/Pieces/PiecesTrackView.h>

#include <CoordinatorsKit/Popover.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/KeptShapes.h>
#include <TestSupport.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace pieces_support;
using PR = PiecesReducer;
using PE = PieceEndsReducer;

namespace pieces_track_view_tests {

// What the row sends: its own view actions and its grips' drags.
using TrackSent = std::variant<PR::View, PE::View>;

CutOptionsPart trackCut(int n, std::optional<std::string> gapLabel = std::nullopt)
{
    CutOptionsPart cut;
    cut.id = cutID(n);
    cut.leavesOut = "Leaves out 1.0 s of the recording.";
    cut.gapLabel = std::move(gapLabel);
    cut.joinTitle = "Put it back";
    cut.transitionNote = "Pick a transition to smooth the jump.";
    return cut;
}

PiecesPart trackPart(int pieces, std::vector<CutOptionsPart> cuts = {})
{
    PiecesPart part = PiecesPart::empty();
    part.isCut = pieces > 1;
    part.pieceCount = pieces;
    part.cuts = std::move(cuts);
    return part;
}

// Three pieces of 0-3, 4-7 and 8-10 s, laid at x = 14 + 100 t with the gaps folded: pieces at 14...314,
// 314...614 and 614...814, cut marks 1 and 2 centred on 314 and 614.
PR::Internal trackThreePieces(std::optional<EditorSelection> selection = {})
{
    return PR::Laid{trackPart(3, {trackCut(1), trackCut(2)}), piecesFrame(piecesReel({{0, 3}, {4, 7}, {8, 10}}), 10, selection)};
}

PR::Internal trackOnePiece()
{
    return PR::Laid{trackPart(1), piecesFrame(piecesReel({{0, 10}}))};
}

struct PiecesRowHarness {
    explicit PiecesRowHarness(PR::Internal laid = trackThreePieces())
    {
        store = std::make_unique<StoreKit::Store<PR>>(PR::State::make(Uuid{{0x99}}), PR{},
                                                      [this](StoreKit::DependencyValues& values) {
                                                          fakes.inject(values);
                                                          values.set(StoreKit::UuidGenerator::incrementing());
                                                      });
        store->send(laid);
        auto noted = store->view().scope<PR::State, PR::Action>(
            [](const PR::State& s) -> const PR::State& { return s; },
            [this](PR::Action action) {
                if (const auto* view = std::get_if<PR::View>(&action)) sent.push_back(*view);
                if (const auto* ends = std::get_if<PE::Action>(&action))
                    if (const auto* view = std::get_if<PE::View>(ends)) sent.push_back(*view);
                return action;
            });
        const auto& frame = *store->state().frame;
        window.resize(int(frame.width), PiecesTrackView::reachAbove + PiecesTrackView::rowHeight);
        view = new PiecesTrackView(noted, &window);
        view->setGeometry(0, 0, window.width(), window.height());
        // Room above for the cut's popover.
        window.move(0, 400);
        window.show();
        settle();
    }

    // Effects still queued run while the stand-ins they call are alive.
    ~PiecesRowHarness() { settle(); }
    PiecesRowHarness(const PiecesRowHarness&) = delete;
    PiecesRowHarness& operator=(const PiecesRowHarness&) = delete;

    static void settle()
    {
        for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
        QTest::qWait(10);
    }
    // A point of the row: y counted from the row's top edge.
    static QPoint inRow(double x, double y) { return QPoint(int(x), int(y) + PiecesTrackView::reachAbove); }

    void mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        const bool moves = type == QEvent::MouseMove;
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), moves ? Qt::NoButton : button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), modifiers);
        QApplication::sendEvent(view, &event);
    }
    void click(QPoint at)
    {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
        settle();
    }
    void snapshot(const std::string& name, const QImage& image)
    {
        const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(image.save(folder + "/" + QString::fromStdString(name) + ".png"));
    }
    // The row on the tracks' own ground, twice the size, as a person sees it.
    QImage picture()
    {
        settle();
        QImage image(view->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(DesignKit::AppColor::canvas());
        view->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    timeline_support::TimelineFakes fakes;
    std::unique_ptr<StoreKit::Store<PR>> store;
    std::vector<TrackSent> sent;
    QWidget window;
    PiecesTrackView* view = nullptr;
};

TrackSent trackPressed(int piece, double x, bool isPress)
{
    return PR::View{PR::PiecePressed{piece, x, isPress}};
}
TrackSent trackGrip(int piece, bool starts, double startX, double x)
{
    return PE::View{PE::PieceEndDragged{piece, starts, startX, x}};
}
TrackSent trackGripFree(int piece, bool starts, double startX, double x)
{
    return PE::View{PE::PieceEndDraggedBypassingSnap{piece, starts, startX, x}};
}
const TrackSent trackLetGo = PE::View{PE::PieceEndLetGo{}};

} // namespace pieces_track_view_tests

using namespace pieces_track_view_tests;

TEST(PiecesTrackView, APressSeeksOnceAndItsMovesSendTheTracksX)
{
    PiecesRowHarness row;
    // A still press: one report with isPress, nothing at the release.
    row.mouse(QEvent::MouseButtonPress, PiecesRowHarness::inRow(150, 24));
    row.mouse(QEvent::MouseButtonRelease, PiecesRowHarness::inRow(150, 24));
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{trackPressed(0, 150, true)}));

    // Moves report the pointer's x, also beyond the piece and up and down; back on the press point the
    // pointer has not moved.
    row.sent.clear();
    row.mouse(QEvent::MouseButtonPress, PiecesRowHarness::inRow(400, 30));
    row.mouse(QEvent::MouseMove, PiecesRowHarness::inRow(400, 20));
    row.mouse(QEvent::MouseMove, PiecesRowHarness::inRow(700, 60));
    row.mouse(QEvent::MouseMove, PiecesRowHarness::inRow(400, 30));
    row.mouse(QEvent::MouseButtonRelease, PiecesRowHarness::inRow(400, 30));
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{trackPressed(1, 400, true), trackPressed(1, 400, false),
                                              trackPressed(1, 700, false), trackPressed(1, 400, true)}));
}

TEST(PiecesTrackView, HitAreas)
{
    struct Row {
        const char* name;
        double x;
        double y; // from the row's top edge
        std::optional<PiecesTrackView::Hit> hit;
    };
    using Kind = PiecesTrackView::Hit::Kind;
    const auto piece = [](int i) { return PiecesTrackView::Hit{Kind::piece, i, false, {}}; };
    const auto grip = [](int i, bool opens) { return PiecesTrackView::Hit{Kind::grip, i, opens, {}}; };
    const auto mark = [](int n) { return PiecesTrackView::Hit{Kind::mark, 0, false, cutID(n)}; };
    // Band 5...43; outer grips 14...25 and 803...814, inner ones 7 wide at the cuts (307...314, 314...321);
    // mark 1 at 305.5...322.5, −7...10.
    const std::vector<Row> rows{
        {"a piece's middle", 150, 24, piece(0)},
        {"a piece's outline edge goes to the piece", 150, 5.5, piece(0)},
        {"below the band", 150, 44, std::nullopt},
        {"outer start grip", 20, 24, grip(0, true)},
        {"outer start grip, 3 points out", 11, 24, grip(0, true)},
        {"outer start grip, 4 points below", 20, 46.5, grip(0, true)},
        {"outer start grip, 5 points out", 9, 24, std::nullopt},
        {"outer end grip, 3 points out", 817, 24, grip(2, false)},
        {"inner end grip", 310, 30, grip(0, false)},
        {"inner start grip", 318, 30, grip(1, true)},
        {"inner grip, 2 points below", 310, 45, std::nullopt},
        {"inner grip's neighbour", 305, 30, piece(0)},
        {"the mark over the grips", 310, 8, mark(1)},
        {"the mark 2 points left", 303.5, 0, mark(1)},
        {"the mark 4 points left", 301.5, 0, std::nullopt},
        {"the mark 2 points above", 314, -9, mark(1)},
        {"the mark 4 points above", 314, -11, std::nullopt},
    };
    PiecesRowHarness row;
    for (const Row& c : rows) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(row.view->hit(QPointF(c.x, c.y + PiecesTrackView::reachAbove)), c.hit);
    }
    // Above the row only the marks take presses; the rest of that strip is the row above's.
    EXPECT_TRUE(row.view->mask().contains(PiecesRowHarness::inRow(314, -9)));
    EXPECT_FALSE(row.view->mask().contains(PiecesRowHarness::inRow(150, -3)));
    EXPECT_TRUE(row.view->mask().contains(PiecesRowHarness::inRow(150, 0)));
}

// Above the row every mark of many takes its presses and nothing between them does.
TEST(PiecesTrackView, AboveTheRowTheMaskHoldsEachOfManyMarks)
{
    std::vector<std::pair<double, double>> kept;
    std::vector<CutOptionsPart> cuts;
    for (int n = 0; n < 9; ++n) {
        kept.push_back({n * 1.1, n * 1.1 + 1});
        if (n > 0) cuts.push_back(trackCut(n));
    }
    PiecesRowHarness row(PR::Laid{trackPart(9, cuts), piecesFrame(piecesReel(kept), 10)});
    const auto holdsTheMarks = [&](const char* when) {
        SCOPED_TRACE(when);
        const QRegion mask = row.view->mask();
        std::vector<int> markXs;
        for (int x = 0; x < row.view->width(); ++x) {
            const auto hit = row.view->hit(QPointF(x, PiecesTrackView::reachAbove - 9));
            if (hit && hit->kind == PiecesTrackView::Hit::Kind::mark) markXs.push_back(x);
        }
        int marks = 0;
        for (std::size_t i = 0; i < markXs.size(); ++i) {
            EXPECT_TRUE(mask.contains(PiecesRowHarness::inRow(markXs[i], -9))) << "x " << markXs[i];
            if (i == 0 || markXs[i] > markXs[i - 1] + 1) ++marks;
        }
        // A pixel's width from any mark, for the mask's whole pixels.
        for (int x = 0; x < row.view->width(); ++x) {
            const bool nearMark = std::any_of(markXs.begin(), markXs.end(), [x](int m) { return std::abs(m - x) <= 2; });
            if (!nearMark) EXPECT_FALSE(mask.contains(PiecesRowHarness::inRow(x, -9))) << "x " << x;
        }
        EXPECT_EQ(marks, 8);
    };
    holdsTheMarks("as laid");
    // A grip's drag takes the whole view meanwhile; its let-go gives the marks their mask back.
    int grip = 0;
    while (grip < row.view->width()) {
        const auto hit = row.view->hit(QPointF(PiecesRowHarness::inRow(grip, 30)));
        if (hit && hit->kind == PiecesTrackView::Hit::Kind::grip) break;
        ++grip;
    }
    ASSERT_LT(grip, row.view->width());
    row.mouse(QEvent::MouseButtonPress, PiecesRowHarness::inRow(grip, 30));
    row.mouse(QEvent::MouseMove, PiecesRowHarness::inRow(grip + 4, 30));
    row.mouse(QEvent::MouseButtonRelease, PiecesRowHarness::inRow(grip + 4, 30));
    row.settle();
    holdsTheMarks("after a grip's drag");
}

TEST(PiecesTrackView, GripsDragWithTheirEndAndLetGoOnce)
{
    PiecesRowHarness row;
    // A press that does not move: one drag whose start x is its x, then the let-go.
    row.mouse(QEvent::MouseButtonPress, PiecesRowHarness::inRow(610, 30));
    row.mouse(QEvent::MouseButtonRelease, PiecesRowHarness::inRow(610, 30));
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{trackGrip(1, false, 610, 610), trackLetGo}));

    // Alt held for part of the drag skips the snap for exactly those moves.
    row.sent.clear();
    row.mouse(QEvent::MouseButtonPress, PiecesRowHarness::inRow(618, 30));
    row.mouse(QEvent::MouseMove, PiecesRowHarness::inRow(628, 30));
    row.mouse(QEvent::MouseMove, PiecesRowHarness::inRow(638, 30), Qt::AltModifier);
    row.mouse(QEvent::MouseMove, PiecesRowHarness::inRow(648, 30), Qt::AltModifier);
    row.mouse(QEvent::MouseMove, PiecesRowHarness::inRow(658, 30));
    row.mouse(QEvent::MouseButtonRelease, PiecesRowHarness::inRow(658, 30), Qt::AltModifier);
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{trackGrip(2, true, 618, 618), trackGrip(2, true, 618, 628),
                                              trackGripFree(2, true, 618, 638), trackGripFree(2, true, 618, 648),
                                              trackGrip(2, true, 618, 658), trackLetGo}));
    EXPECT_EQ(row.store->state().ends.gesture, std::nullopt);

    // The row moving under the pointer mid-drag changes nothing: the x follows the pointer on screen.
    row.sent.clear();
    row.mouse(QEvent::MouseButtonPress, PiecesRowHarness::inRow(20, 30));
    row.view->move(0, 40);
    row.mouse(QEvent::MouseMove, PiecesRowHarness::inRow(50, 30) - QPoint(0, 40));
    row.mouse(QEvent::MouseButtonRelease, PiecesRowHarness::inRow(50, 30) - QPoint(0, 40));
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{trackGrip(0, true, 20, 20), trackGrip(0, true, 20, 50), trackLetGo}));
}

TEST(PiecesTrackView, ADragWhoseReleaseGoesElsewhereStillLetsGo)
{
    PiecesRowHarness row;
    // A popup takes the mouse mid-drag and gets the release.
    QTest::mousePress(row.view, Qt::LeftButton, {}, PiecesRowHarness::inRow(610, 30));
    QMenu popup;
    popup.addAction("Something");
    popup.popup(row.view->mapToGlobal(QPoint(100, 100)));
    PiecesRowHarness::settle();
    QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(5, 5));
    PiecesRowHarness::settle();
    popup.close();
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{trackGrip(1, false, 610, 610), trackLetGo}));
    EXPECT_EQ(row.store->state().ends.gesture, std::nullopt);

    // The row hidden mid-drag.
    row.sent.clear();
    row.mouse(QEvent::MouseButtonPress, PiecesRowHarness::inRow(610, 30));
    row.view->hide();
    PiecesRowHarness::settle();
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{trackGrip(1, false, 610, 610), trackLetGo}));
}

TEST(PiecesTrackView, TheMenuOffersWhatThePieceAllows)
{
    struct Row {
        const char* name;
        bool three;
        std::set<int> cuttable;
        bool cutHere;
        bool leaveOut;
    };
    const std::vector<Row> rows{
        {"playhead inside the piece", true, {1}, true, true},
        {"playhead in another piece", true, {0}, false, true},
        {"one piece: asking tells why it stays", false, {0}, true, true},
        {"one piece, playhead at its end", false, {}, false, true},
    };
    for (const Row& c : rows) {
        SCOPED_TRACE(c.name);
        PiecesRowHarness row(c.three ? trackThreePieces() : trackOnePiece());
        row.view->setCuttable(c.cuttable);
        row.mouse(QEvent::MouseButtonPress, PiecesRowHarness::inRow(c.three ? 400 : 150, 24), {}, Qt::RightButton);
        QMenu* menu = row.view->menu();
        ASSERT_NE(menu, nullptr);
        const auto actions = menu->actions();
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[0]->text(), "Cut at the playhead");
        EXPECT_EQ(actions[1]->text(), "Leave this piece out");
        EXPECT_EQ(actions[0]->isEnabled(), c.cutHere);
        EXPECT_EQ(actions[1]->isEnabled(), c.leaveOut);
        EXPECT_TRUE(row.sent.empty());
        if (c.cutHere) actions[0]->trigger();
        if (c.leaveOut) actions[1]->trigger();
        std::vector<TrackSent> sent;
        if (c.cutHere) sent.push_back(PR::View{PR::CutHereTapped{}});
        if (c.leaveOut) sent.push_back(PR::View{PR::LeaveOutTapped{c.three ? 1 : 0}});
        EXPECT_EQ(row.sent, sent);
        menu->close();
    }
}

TEST(PiecesTrackView, TheCutsPopoverFollowsCutShown)
{
    PiecesRowHarness row;
    // A click 2 points left of mark 2 (605.5...622.5) shows its options above it.
    row.click(PiecesRowHarness::inRow(603.5, 0));
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{PR::View{PR::CutMarkTapped{cutID(2)}}}));
    FlagPopover& flag = row.view->marks().popover();
    ASSERT_TRUE(flag.popover() && flag.popover()->isVisible());
    EXPECT_EQ(flag.popover()->width(), 304);
    ASSERT_NE(row.view->marks().options(), nullptr);
    EXPECT_EQ(row.view->marks().options()->options().cut, cutID(2));
    EXPECT_LT(flag.popover()->geometry().bottom(), row.view->mapToGlobal(PiecesRowHarness::inRow(0, 0)).y())
        << "the popover stands above the mark";

    // Another cut: the popover follows it; a click 4 points out hits nothing.
    row.sent.clear();
    row.click(PiecesRowHarness::inRow(301.5, 0));
    EXPECT_TRUE(row.sent.empty());
    row.store->send(PR::View{PR::CutMarkTapped{cutID(1)}});
    PiecesRowHarness::settle();
    ASSERT_TRUE(flag.popover()->isVisible());
    EXPECT_EQ(row.view->marks().options()->options().cut, cutID(1));

    // Cleared by the state: closed, nothing sent.
    row.store->send(PR::View{PR::CutOptionsDismissed{}});
    PiecesRowHarness::settle();
    EXPECT_FALSE(flag.popover()->isVisible());

    // Closed from outside: one dismissal.
    row.store->send(PR::View{PR::CutMarkTapped{cutID(1)}});
    PiecesRowHarness::settle();
    row.sent.clear();
    flag.popover()->close();
    PiecesRowHarness::settle();
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{PR::View{PR::CutOptionsDismissed{}}}));
    EXPECT_EQ(row.store->state().cutShown, std::nullopt);
}

TEST(PiecesTrackView, JoinAndChipsSendTheMarksOwnCut)
{
    PiecesRowHarness row;
    const auto open = [&] {
        row.store->send(PR::View{PR::CutMarkTapped{cutID(2)}});
        PiecesRowHarness::settle();
        row.sent.clear();
        CutOptionsView* options = row.view->marks().options();
        EXPECT_NE(options, nullptr);
        return options;
    };
    CutOptionsView* options = open();
    ASSERT_NE(options, nullptr);
    options->findChild<QAbstractButton*>("join")->click();
    PiecesRowHarness::settle();
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{PR::View{PR::JoinTapped{cutID(2)}}}));
    EXPECT_FALSE(row.view->marks().popover().popover()->isVisible());

    options = open();
    ASSERT_NE(options, nullptr);
    options->findChild<QAbstractButton*>("fade")->click();
    PiecesRowHarness::settle();
    EXPECT_EQ(row.sent, (std::vector<TrackSent>{PR::View{PR::QuickTransitionChosen{cutID(2), TransitionKind::fade}}}));
}

TEST(PiecesTrackView, SevenChipsLieInRowsOfThreeThreeAndOne)
{
    PiecesRowHarness row;
    row.store->send(PR::View{PR::CutMarkTapped{cutID(1)}});
    PiecesRowHarness::settle();
    CutOptionsView* options = row.view->marks().options();
    ASSERT_NE(options, nullptr);
    std::map<int, std::vector<QRect>> rows;
    for (const auto& choice : options->options().quickTransitions) {
        auto* chip = options->findChild<QAbstractButton*>(QString::fromUtf8(toString(choice.kind).data()));
        ASSERT_NE(chip, nullptr);
        rows[chip->geometry().top()].push_back(chip->geometry());
        EXPECT_EQ(chip->height(), 22);
    }
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::size_t> counts;
    for (const auto& [top, chips] : rows) counts.push_back(chips.size());
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 3, 1}));
    const auto& first = rows.begin()->second;
    EXPECT_EQ(first[1].left() - first[0].right() - 1, 4);
    EXPECT_EQ(options->width(), 268);
}

TEST(PiecesTrackView, PicturesForAPersonToJudge)
{
    {
        PiecesRowHarness row(trackOnePiece());
        EXPECT_EQ(row.view->hit(PiecesRowHarness::inRow(150, 24))->kind, PiecesTrackView::Hit::Kind::piece);
        row.snapshot("pieces-one", row.picture());
    }
    {
        PiecesRowHarness row(trackThreePieces(EditorSelection::piece(1)));
        row.snapshot("pieces-three-picked", row.picture());
    }
    {
        // Mark 2 picked, its options open above the row.
        PiecesRowHarness row;
        row.click(PiecesRowHarness::inRow(614, 0));
        auto* popover = row.view->marks().popover().popover();
        ASSERT_TRUE(popover && popover->isVisible());
        const QImage below = row.picture();
        const QImage above = popover->grab().toImage();
        QImage both(QSize(std::max(below.width(), above.width() * 2), below.height() + above.height() * 2),
                    QImage::Format_ARGB32_Premultiplied);
        both.fill(DesignKit::AppColor::canvas());
        QPainter painter(&both);
        const int anchorX = (popover->geometry().left() - row.view->mapToGlobal(QPoint(0, 0)).x()) * 2;
        painter.drawImage(QPointF(std::max(0, anchorX), 0), above.scaled(above.size() * 2));
        painter.drawImage(QPointF(0, above.height() * 2), below);
        painter.end();
        row.snapshot("pieces-mark-options", both);
    }
    {
        // The cut after piece 0 held open while its end is dragged onto piece 1's start, which snaps there.
        TrackFrameInput input;
        input.reel = piecesReel({{0, 3}, {4, 7}, {8, 10}});
        input.duration = 10;
        input.fps = 30;
        input.width = 928;
        input.selection = EditorSelection::piece(0);
        input.opened = OpenedCut{cutID(1), 100, 0};
        PiecesRowHarness row(PR::Laid{trackPart(3, {trackCut(1, "\u22121.0 s"), trackCut(2)}), TrackFrameMapper{}.map(input)});
        row.mouse(QEvent::MouseButtonPress, PiecesRowHarness::inRow(310, 30));
        row.mouse(QEvent::MouseMove, PiecesRowHarness::inRow(408, 30));
        PiecesRowHarness::settle();
        const auto guide = row.store->state().ends.snapGuideX;
        ASSERT_TRUE(guide.has_value());
        QImage image = row.picture();
        // The tracks draw the snap guide over every row; here it is drawn over this one alone.
        QPainter painter(&image);
        painter.fillRect(QRectF(*guide - 0.5, 0, 1, row.view->height()), DesignKit::AppColor::ink());
        painter.end();
        row.snapshot("pieces-opened-drag", image);
        row.mouse(QEvent::MouseButtonRelease, PiecesRowHarness::inRow(408, 30));
    }
    {
        // Film strip, click dots (one at the band's very end) and a labelled gap.
        PiecesRowHarness row(PR::Laid{trackPart(2, {trackCut(1, "\u22122.5 s")}), piecesFrame(piecesReel({{0, 4}, {6.5, 10}}))});
        std::vector<StillViewModel> stills;
        for (int s = 0; s < 10; ++s) {
            auto image = std::make_shared<QImage>(160, 90, QImage::Format_ARGB32_Premultiplied);
            image->fill(QColor::fromHsv(s * 36, 160, 220));
            QPainter painter(image.get());
            painter.fillRect(QRect(20, 20, 60, 40), Qt::white);
            painter.end();
            stills.push_back({s * 1.0, s + 1.0, Picture{std::move(image)}});
        }
        row.store->send(PR::Internal{PR::Pictured{stills, {0.5, 1.2, 1.25, 3.9, 5.0, 7.5, 10.0}}});
        row.snapshot("pieces-strip", row.picture());
        EXPECT_EQ(row.store->state().track.clickDots.size(), 6u) << "the click in the gap has no dot";
    }
}

// The film strip is drawn once and kept. At places within a device pixel and at two pixel ratios it looks as drawn
// straight (a painter scaled unevenly by a hair draws it so), and it follows new stills and a wider view.
// 23 slots over 10 s: their edges fall within pixels.
std::vector<StillViewModel> trackStills(int hue)
{
    std::vector<StillViewModel> all;
    for (int s = 0; s < 23; ++s) {
        auto image = std::make_shared<QImage>(160, 90, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(image.get());
        QLinearGradient colours(0, 0, 160, 90);
        colours.setColorAt(0, QColor::fromHsv((hue + s * 15) % 360, 200, 230));
        colours.setColorAt(1, Qt::darkBlue);
        painter.fillRect(image->rect(), colours);
        painter.fillRect(QRect(50 + s, 30, 40, 30), Qt::white);
        painter.end();
        all.push_back({s * 10.0 / 23, (s + 1) * 10.0 / 23, Picture{std::move(image)}});
    }
    return all;
}

TEST(PiecesTrackView, TheKeptFilmStripLooksAsDrawnStraightAndFollowsItsStills)
{
    const auto stills = trackStills;
    const auto paint = [](PiecesTrackView& view, double ratio, QPointF shift, bool straight) {
        QImage image((view.size() + QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(DesignKit::AppColor::canvas());
        QPainter painter(&image);
        painter.translate(shift);
        if (straight) painter.scale(1, 1 + 1e-9);
        view.render(&painter, {}, {}, QWidget::DrawChildren);
        painter.end();
        return image;
    };

    PiecesRowHarness row(trackOnePiece());
    row.store->send(PR::Internal{PR::Pictured{stills(0), {}}});
    PiecesRowHarness::settle();
    // Inside the band, clear of the piece's outline and grips (which are kept pictures themselves).
    const auto& band = row.store->state().track.body;
    const QRectF body(band.x(), band.y(), band.width(), band.height());
    const QRectF inside = body.adjusted(20, 3, -20, -3).translated(0, PiecesTrackView::reachAbove);
    for (const double ratio : {1.0, 2.0})
        for (const QPointF shift : {QPointF(0, 0), QPointF(0.25, 0), QPointF(0.5, 0.5), QPointF(0.7, 0.3), QPointF(0, 0)}) {
            const QImage kept = paint(*row.view, ratio, shift, false);
            const QImage straight = paint(*row.view, ratio, shift, true);
            const QRect area = QRectF(inside.topLeft() * ratio, inside.size() * ratio).toAlignedRect();
            EXPECT_LE(TestSupport::largestChannelDifference(kept.copy(area), straight.copy(area)), 2)
                << "ratio " << ratio << " at " << shift.x() << ", " << shift.y();
        }

    PiecesRowHarness fresh(trackOnePiece());
    fresh.store->send(PR::Internal{PR::Pictured{stills(180), {}}});
    row.store->send(PR::Internal{PR::Pictured{stills(180), {}}});
    EXPECT_EQ(TestSupport::largestChannelDifference(row.picture(), fresh.picture()), 0) << "new stills";
    const QSize full = row.view->size();
    row.view->resize(full.width() / 2, full.height());
    row.picture();
    row.view->resize(full);
    EXPECT_EQ(TestSupport::largestChannelDifference(row.picture(), fresh.picture()), 0) << "a wider view";
}

namespace pieces_track_view_tests {

// A run of changes of one row: the same 8 s laid in each (so the band stays and only what changed is drawn
// anew) but the last, which takes a cut away.
struct RowChange {
    const char* name;
    PR::Internal change;
};

std::vector<RowChange> rowChanges()
{
    const auto laid = [](std::vector<std::pair<double, double>> kept, std::optional<std::string> gapLabel) {
        return PR::Laid{trackPart(3, {trackCut(1, std::move(gapLabel)), trackCut(2)}),
                        piecesFrame(piecesReel(std::move(kept)), 10, EditorSelection::piece(1))};
    };
    const std::vector<std::pair<double, double>> moved{{0, 3.37}, {4.37, 7}, {8, 10}};
    return {
        {"a piece picked", laid({{0, 3}, {4, 7}, {8, 10}}, std::nullopt)},
        {"an end moved a little", laid({{0, 2.93}, {4, 7}, {8, 10}}, std::nullopt)},
        {"the same end moved again", laid({{0, 2.81}, {4, 7}, {8, 10}}, std::nullopt)},
        {"an end moved with its mark", laid(moved, std::nullopt)},
        {"dots", PR::Pictured{{}, {0.5, 2.9, 4.2, 6.1, 9.5}}},
        {"a labelled gap", laid(moved, "\u22121.37 s")},
        {"a cut taken away", PR::Laid{trackPart(2, {trackCut(2)}), piecesFrame(piecesReel({{0, 7}, {8, 10}}), 10)}},
    };
}

} // namespace pieces_track_view_tests

// The row is drawn once and kept, and a change draws anew only the stretch it touches. Through a run of changes
// (a pick, an end moved a little and again, one moved with its mark, new dots, a labelled gap, a cut taken away)
// the kept row stays as the row drawn whole again for the same model; a pixel left behind by an end or a mark
// that moved shows.
TEST(PiecesTrackView, TheKeptRowFollowsEachChangeAsTheRowDrawnWhole)
{
    // At the view's own pixel ratio and place, so the kept row is the one its own paints keep.
    const auto shown = [](PiecesTrackView& view) {
        PiecesRowHarness::settle();
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(DesignKit::AppColor::canvas());
        view.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    PiecesRowHarness row;
    const QSize size = row.view->size();
    shown(*row.view);
    for (const RowChange& step : rowChanges()) {
        row.store->send(step.change);
        const QImage kept = shown(*row.view);
        row.view->resize(size - QSize(1, 0));
        row.view->resize(size);
        EXPECT_EQ(TestSupport::largestChannelDifference(kept, shown(*row.view)), 0) << step.name;
    }
}

// On the screen, each change leaves the row as the row drawn whole shows it: what it paints again covers all that
// the change moved, where it was and where it is.
TEST(X11_PiecesTrackView, EachChangeLeavesTheScreenAsTheRowDrawnWhole)
{
    PiecesRowHarness row;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
    const auto screen = [&] {
        PiecesRowHarness::settle();
        QTest::qWait(50);
        return QGuiApplication::primaryScreen()->grabWindow(row.window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto whole = [&] { return row.window.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(TestSupport::largestChannelDifference(screen(), whole()), 0) << "as first shown";
    for (const RowChange& step : rowChanges()) {
        row.store->send(step.change);
        const QImage seen = screen();
        EXPECT_EQ(TestSupport::largestChannelDifference(seen, whole()), 0) << step.name;
    }
}

// Under grips dense enough to cover the band, the film strip, the dots and the grips behind leave out what the
// grips in front cover. Once the same band holds three pieces, the kept row (with its kept strip) looks as the
// row drawn whole, at both pixel ratios and places within a pixel.
TEST(PiecesTrackView, WhatDenseGripsHidComesBackWhenThePiecesSpread)
{
    const auto evenly = [](int count) {
        std::vector<std::pair<double, double>> kept;
        for (int i = 0; i < count; ++i) kept.push_back({10.0 * i / count, 10.0 * (i + 1) / count});
        return PR::Internal{PR::Laid{trackPart(count), piecesFrame(piecesReel(std::move(kept)), 10)}};
    };
    std::vector<double> clicks;
    for (int c = 0; c < 40; ++c) clicks.push_back(c * 0.25 + 0.1);
    for (const double ratio : {1.0, 2.0})
        for (const QPointF shift : {QPointF(0, 0), QPointF(0.25, 0.5)}) {
            PiecesRowHarness row(evenly(300));
            row.store->send(PR::Internal{PR::Pictured{trackStills(0), clicks}});
            const auto shown = [&] {
                PiecesRowHarness::settle();
                QImage image((row.view->size() + QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(DesignKit::AppColor::canvas());
                QPainter painter(&image);
                painter.translate(shift);
                row.view->render(&painter, {}, {}, QWidget::DrawChildren);
                painter.end();
                return image;
            };
            shown();
            row.store->send(evenly(3));
            const QImage kept = shown();
            const QSize size = row.view->size();
            row.view->resize(size - QSize(1, 0));
            row.view->resize(size);
            EXPECT_EQ(TestSupport::largestChannelDifference(kept, shown()), 0) << "ratio " << ratio << " at " << shift.x();
        }
}

// The row blends its kept pictures into its own picture itself: each must land on the pixel Qt puts it on, cut
// by the clip Qt makes of a rectangle, with Qt's source-over to the last bit, over any backdrop.
TEST(PiecesBlend, PutsAPictureWhereQtDrawsItWithTheSamePixels)
{
    struct Case {
        double ratio;
        QPointF shift;
        QPointF at;
        int from;
        int to;
    };
    std::vector<Case> cases;
    for (const double ratio : {1.0, 2.0})
        for (const QPointF shift : {QPointF(0, 0), QPointF(0.25, 0.5), QPointF(0.5, 0.25), QPointF(0.75, 0)})
            for (const QPointF at : {QPointF(12.3, 6), QPointF(1.6, 0.4), QPointF(33.9, 15.2), QPointF(-3.2, -2)})
                for (const auto& [from, to] : {std::pair(0, -1), std::pair(0, 2), std::pair(3, -1)})
                    cases.push_back({ratio, shift, at, from, to});
    for (const Case& each : cases) {
        const QSize size(40, 22);
        QImage backdrop(size * each.ratio, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < backdrop.height(); ++y)
            for (int x = 0; x < backdrop.width(); ++x)
                backdrop.setPixel(x, y, qPremultiply(qRgba(x * 37 % 256, y * 53 % 256, x * y % 256, (x * 11 + y * 29) % 256)));
        // As the row keeps a grip: antialiased ink with a soft disc on it, a shift within the pixel painted in.
        QPixmap picture((QSizeF(9, 7) * each.ratio).toSize());
        picture.setDevicePixelRatio(each.ratio);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(QRectF(1.5, 0.5, 5, 6), DesignKit::AppColor::ink());
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(200, 40, 90, 130));
            painter.drawEllipse(QRectF(0.3, 0.7, 8.2, 5.1));
        }
        const QTransform local = QTransform::fromTranslate(each.shift.x(), each.shift.y()).scale(each.ratio, each.ratio);
        // The clip's edges fall on half device pixels at some shifts, and pictures reach over them.
        const QRect area = QRect(QPoint(1, 1), backdrop.size() - QSize(2, 2));
        const QRectF clip(2.25, 2.25, 33.5, 16.5);
        const PiecesPixelPlace place = PiecesPixelGrid{local, local.inverted(), each.ratio}.place(each.at);
        const int rows = picture.height();
        const int to = each.to < 0 ? rows : each.to;

        QImage byQt = backdrop.copy();
        {
            QPainter painter(&byQt);
            painter.setClipRect(area);
            painter.setTransform(local);
            painter.setClipRect(clip, Qt::IntersectClip);
            painter.setRenderHint(QPainter::Antialiasing);
            if (each.from == 0 && to == rows) painter.drawPixmap(place.whole, picture);
            else
                painter.drawPixmap(place.whole + QPointF(0, each.from / each.ratio), picture,
                                   QRectF(0, each.from, picture.width(), to - each.from));
        }
        QImage blended = backdrop.copy();
        const QPointF onDevice = local.map(place.whole);
        PiecesBlend(blended, area)
            .narrowed(PiecesBlend::fillRect(clip, local))
            .draw(picture, QPoint(int(std::lround(onDevice.x())), int(std::lround(onDevice.y()))), each.from, each.to);

        EXPECT_EQ(TestSupport::largestChannelDifference(byQt, blended), 0)
            << "ratio " << each.ratio << ", shift (" << each.shift.x() << ", " << each.shift.y() << "), at ("
            << each.at.x() << ", " << each.at.y() << "), rows " << each.from << " to " << each.to;
    }
}

// The band's ground and outline as the kept pictures of the whole band give them, though only what the clip lets
// through is made: short and long bands, one end or both out of sight, places within a pixel, and clips that move
// over what was made before.
TEST(PiecesKeptBand, GivesTheWholeKeptBandsPixelsWhereverTheClipFalls)
{
    constexpr double largest = 7680.0 * 120;
    const QSizeF window(500, 60);
    // Clips that reach past what was made before them on the left, on the right, apart from it, over it on both
    // sides, then one within it.
    const std::vector<QRectF> clips{QRectF(123.4, 0, 200.3, 60), QRectF(100, 0, 100, 60),  QRectF(300, 0, 80.5, 60),
                                    QRectF(0, 0, 50.5, 60),      QRectF(449.75, 0, 50.25, 60), QRectF(0, 0, 500, 60),
                                    QRectF(200, 0, 10, 60)};
    for (const double ratio : {1.0, 2.0})
        for (const QPointF shift : {QPointF(0, 0), QPointF(0.25, 0.5), QPointF(0.5, 0), QPointF(0.37, 0.8)})
            for (const auto& [x, width] : {std::pair(20.3, 300.0), std::pair(-5000.3, 20000.0),
                                           std::pair(-200.7, 700.0), std::pair(100.45, 1500.0)})
                for (const double y : {6.0, 6.3}) {
                    QImage ground((window * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                    for (int row = 0; row < ground.height(); ++row)
                        for (int column = 0; column < ground.width(); ++column)
                            ground.setPixel(column, row, qPremultiply(qRgba(column * 37 % 256, row * 53 % 256,
                                                                           column * row % 256,
                                                                           (column * 11 + row * 29) % 256)));
                    QImage before = ground, after = ground;
                    const QRectF body(x, y, width, 40);
                    PiecesKeptBand band;
                    for (const QRectF& clip : clips) {
                        for (QImage* image : {&before, &after}) {
                            QPainter painter(image);
                            painter.setTransform(QTransform::fromTranslate(shift.x(), shift.y()).scale(ratio, ratio));
                            painter.setRenderHint(QPainter::Antialiasing);
                            painter.setClipRect(clip);
                            if (image == &before) {
                                DesignKit::fillRoundedKept(painter, body, 7, QColor(250, 248, 240), largest);
                                DesignKit::strokeRoundedInsideKept(painter, body, 7, QColor(20, 20, 30, 60), largest);
                            } else {
                                band.fill(painter, body, 7, QColor(250, 248, 240), largest);
                                band.strokeInside(painter, body, 7, QColor(20, 20, 30, 60), largest);
                            }
                        }
                        ASSERT_EQ(TestSupport::largestChannelDifference(before, after), 0)
                            << "ratio " << ratio << ", shift (" << shift.x() << ", " << shift.y() << "), band at "
                            << x << ", " << y << " " << width << " wide, clip from " << clip.left() << " to "
                            << clip.right();
                    }
                    // The band itself was drawn: the ground changed where it shows.
                    ASSERT_GT(TestSupport::largestChannelDifference(ground, after), 0);
                }
}

// A picture handed over in another kind of pixels (straight alpha, no alpha) is blended as Qt draws it, not read
// as if premultiplied.
TEST(PiecesBlend, APictureOfAnotherPixelKindIsBlendedAsQtDrawsIt)
{
    QImage backdrop(16, 12, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < backdrop.height(); ++y)
        for (int x = 0; x < backdrop.width(); ++x)
            backdrop.setPixel(x, y, qPremultiply(qRgba(x * 41 % 256, y * 23 % 256, 90, (x * 13 + y * 31) % 256)));
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB888, QImage::Format_RGB32}) {
        QImage picture(7, 5, format);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba(200, 40 + x * 20, 90 + y * 30, 60 + x * 25));
        QImage byQt = backdrop.copy();
        QPainter(&byQt).drawImage(QPoint(3, 2), picture);
        QImage blended = backdrop.copy();
        PiecesBlend(blended, blended.rect()).draw(picture, QPoint(3, 2));
        EXPECT_EQ(TestSupport::largestChannelDifference(byQt, blended), 0) << "format " << int(format);
    }
}

// A picture needs no drawing only where pictures drawn over it are fully opaque over all its ink: an
// antialiased edge covers nothing, and a cover's column keeps one run of rows.
TEST(PiecesCover, HidesOnlyInkUnderFullyOpaquePixels)
{
    // `rows` alpha values, top to bottom, in every column of a picture `width` wide.
    const auto picture = [](int width, std::vector<int> rows) {
        QImage image(width, int(rows.size()), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(0, 0, 0, rows[std::size_t(y)]));
        return PiecesShape::of(image);
    };
    const PiecesShape solid = picture(4, {255, 255, 255, 255, 255, 255});
    const PiecesShape soft = picture(4, {128, 255, 255, 255, 255, 128});
    const PiecesShape faint = picture(2, {0, 0, 40, 40, 0, 0});
    PiecesCover cover(0, 40);
    cover.add(soft, {10, 0});
    struct Case {
        const char* name;
        const PiecesShape* shape;
        QPoint at;
        bool hidden;
        std::pair<int, int> under;
        // The picture's columns that show.
        std::pair<int, int> columns;
    };
    const std::vector<Case> cases{
        {"inside, its edges under soft ones", &solid, {10, 0}, false, {1, 5}, {0, 4}},
        {"ink only where the cover is opaque", &faint, {11, 0}, true, {1, 5}, {0, 0}},
        {"reaching past the cover's side", &faint, {13, 0}, false, {0, 0}, {1, 2}},
        {"outside the columns kept", &faint, {39, 0}, false, {0, 0}, {0, 2}},
        {"reaching past the cover's left", &faint, {-1, 0}, false, {0, 0}, {0, 2}},
        {"solid from outside over its left", &solid, {-2, 1}, false, {0, 0}, {0, 4}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(cover.hides(*each.shape, each.at), each.hidden) << each.name;
        EXPECT_EQ(cover.rowsUnder(*each.shape, each.at), each.under) << each.name;
        EXPECT_EQ(cover.columnsShown(*each.shape, each.at), each.columns) << each.name;
        // The row asks all three and adds the picture in one walk: the same answers, the same cover after.
        PiecesCover walked = cover, added = cover;
        const PiecesCover::Seen seen = walked.seeThenAdd(*each.shape, each.at);
        added.add(*each.shape, each.at);
        EXPECT_EQ(seen.hidden, each.hidden) << each.name;
        if (!each.hidden) {
            EXPECT_EQ(seen.under, each.under) << each.name;
            EXPECT_EQ(seen.columns, each.columns) << each.name;
        }
        EXPECT_TRUE(walked == added) << each.name;
    }
    cover.add(solid, {10, 0});
    EXPECT_TRUE(cover.hides(soft, {10, 0})) << "a solid picture drawn over it";
    EXPECT_TRUE(cover.hides(QRect(10, 0, 4, 6)));
    cover.add(solid, {10, 6});
    EXPECT_TRUE(cover.hides(QRect(10, 0, 4, 12))) << "runs that meet join";
    cover.add(picture(4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255}), {10, 0});
    EXPECT_TRUE(cover.hides(QRect(10, 0, 4, 12))) << "a shorter run apart leaves the longer";
    EXPECT_FALSE(cover.hides(QRect(10, 0, 4, 13)));
}

// The row places thousands of pictures with its own mapping and rounding: each must land where Qt's mapping and
// the standard rounding put it, halves and negative places included.
TEST(PiecesPixelGrid, PlacesAsQtMapsAndTheStandardRoundingRounds)
{
    for (const double ratio : {1.0, 2.0, 1.5})
        for (const QPointF shift : {QPointF(0, 0), QPointF(0.25, 0.5), QPointF(-3.75, 10.5), QPointF(0.1, -0.3)}) {
            const QTransform device = QTransform::fromTranslate(shift.x(), shift.y()).scale(ratio, ratio);
            const PiecesPixelGrid grid{device, device.inverted(), ratio};
            for (const double x : {0.0, 12.3, 2.125, -2.125, 7.25, -0.5, 0.375, 1e6 + 0.625})
                for (const double y : {0.0, 4.25, -1.75, 0.2}) {
                    const QPointF at(x, y);
                    const QPointF onDevice = device.map(at);
                    const std::string where = "ratio " + std::to_string(ratio) + ", shift " + std::to_string(shift.x())
                                              + ", at " + std::to_string(x) + ", " + std::to_string(y);
                    EXPECT_EQ(grid.pixel(at), QPoint(int(std::lround(onDevice.x())), int(std::lround(onDevice.y()))))
                        << where;
                    const QPointF whole(std::floor(onDevice.x()), std::round(onDevice.y()));
                    const PiecesPixelPlace place = grid.place(at);
                    // Exact, not Qt's fuzzy point equality.
                    EXPECT_EQ(place.whole.x(), device.inverted().map(whole).x()) << where;
                    EXPECT_EQ(place.whole.y(), device.inverted().map(whole).y()) << where;
                    EXPECT_EQ(place.quarter, std::clamp(int(std::lround((onDevice.x() - whole.x()) * 4)), 0, 4)) << where;
                }
        }
}
