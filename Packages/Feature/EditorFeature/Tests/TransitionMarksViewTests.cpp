#include "EditorViewHarness.h"

#include <EditorFeature/UI/Timeline/FlagPopover.h>
#include <EditorFeature/UI/Transitions/TransitionMarksView.h>
#include <EditorFeature/UI/Transitions/TransitionOptionsView.h>
#include <EditorFeature/UI/Transitions/TransitionKindTable.h>
#include <EditorFeature/UI/Transitions/TransitionsReducer.h>

#include <CoordinatorsKit/Popover.h>
#include <DesignKit/AppColor.h>
#include <StoreKit/TestStore.h>
#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace transition_marks_tests {

using namespace EditorFeature;
using StoreKit::TestStore;

using Transitions = TransitionsReducer;
using Block = TransitionBlockReducer;
using Carry = TransitionCarryReducer;

const FoundationKit::Uuid cutA{{0xA1}};
const FoundationKit::Uuid cutB{{0xB2}};
constexpr double rowTop = 60;

// The marks' store applies nothing: each action the view sends must be received, in order; a new view model
// comes in as a send that sets it.
struct MarksOnly {
    using State = Transitions::State;
    using Action = Transitions::Action;
    StoreKit::Effect<Action> reduce(State& state, const Action& action) const
    {
        if (StoreKit::match<Transitions::Internal, Transitions::SceneFinished>(action) && next && *next) {
            state.view = **next;
            next->reset();
        }
        if (StoreKit::match<Block::Action, Block::View>(action) &&
            std::holds_alternative<Block::OptionsDismissed>(*StoreKit::match<Block::Action, Block::View>(action)))
            ++*dismissals;
        return StoreKit::Effect<Action>::none();
    }
    std::shared_ptr<std::optional<TransitionsViewModel>> next = std::make_shared<std::optional<TransitionsViewModel>>();
    // Every dismissal the store takes, also those a view sends while a new model is being drawn.
    std::shared_ptr<int> dismissals = std::make_shared<int>(0);
};

TransitionBlockViewModel block(FoundationKit::Uuid cut, double x, double width, double shade = 0)
{
    TransitionBlockViewModel made;
    made.cut = cut;
    made.x = x;
    made.width = width;
    made.seamX = x;
    made.shadeWidth = shade > 0 ? shade : width;
    made.showsTitle = width > TransitionsViewModelMapper::titledAbove;
    made.title = "Fade";
    made.symbol = std::string(TransitionKindTable::of(TransitionKind::fade).symbol);
    made.help = "Fade: 0.50 s";
    made.liveBadgeX = x + width - TransitionsViewModelMapper::badgeInset;
    return made;
}

TransitionsViewModel withBlocks(std::vector<TransitionBlockViewModel> blocks)
{
    TransitionsViewModel view;
    view.blocks = std::move(blocks);
    return view;
}

TransitionOptionsViewModel optionsFor(FoundationKit::Uuid cut)
{
    TransitionOptionsViewModel options;
    options.cut = cut;
    for (const auto& entry : TransitionKindTable::all)
        options.kinds.push_back({std::string(entry.title), std::string(entry.symbol), entry.kind,
                                 entry.kind == TransitionKind::fade});
    options.curves = {{"Snappy", TransitionCurve::snappy, true},
                      {"Smooth", TransitionCurve::smooth, false},
                      {"Linear", TransitionCurve::linear, false}};
    options.note = std::string(TransitionKindTable::of(TransitionKind::fade).note);
    options.lengthText = "0.50 s";
    options.duration = 0.5;
    options.range = {0.2, 1.5};
    options.canApplyToAll = true;
    return options;
}

struct MarksRig {
    MarksOnly reducer;
    std::unique_ptr<TestStore<MarksOnly>> store;
    QWidget window;
    TransitionMarksView* marks = nullptr;

    explicit MarksRig(TransitionsViewModel view)
    {
        auto state = Transitions::State::make(FoundationKit::Uuid{{0x71}});
        state.view = std::move(view);
        store = std::make_unique<TestStore<MarksOnly>>(std::move(state), reducer);
        window.setObjectName(QStringLiteral("timeline"));
        window.setAutoFillBackground(true);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, DesignKit::AppColor::canvas());
        window.setPalette(ground);
        marks = new TransitionMarksView(store->view(), rowTop, window);
        marks->setGeometry(0, 0, 700, 160);
        editor_view_harness::showAt(window, 700, 160);
    }
    ~MarksRig()
    {
        delete marks;
        store->skipReceived();
        store.reset();
    }

    void show(TransitionsViewModel view)
    {
        *reducer.next = view;
        store->send(Transitions::Internal{Transitions::SceneFinished{}}, [&](Transitions::State& state) { state.view = view; });
        QApplication::processEvents();
    }

    // What Qt would hand a press at this point of the window: the widget under it, masks counted.
    QWidget* under(QPoint at) const { return window.childAt(at) ? window.childAt(at) : const_cast<QWidget*>(&window); }

    void press(QPoint at)
    {
        QWidget* target = under(at);
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
    }
    void move(QPoint at)
    {
        QWidget* target = marks->presses();
        QMouseEvent event(QEvent::MouseMove, target->mapFrom(&window, at), target->mapToGlobal(target->mapFrom(&window, at)),
                          Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(target, &event);
    }
    void release(QPoint at)
    {
        QTest::mouseRelease(marks->presses(), Qt::LeftButton, {}, marks->presses()->mapFrom(&window, at));
    }

    std::vector<Transitions::Action> sent() const { return store->pending(); }

    // The window as drawn, at one pixel a point.
    QImage picture()
    {
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(DesignKit::AppColor::canvas());
        window.render(&image, {}, {}, QWidget::DrawChildren);
        return image.convertToFormat(QImage::Format_RGB32);
    }
};

Transitions::Action dragged(FoundationKit::Uuid cut, QPointF at, QPointF by)
{
    return Carry::Action{Carry::View{Carry::BlockDragged{cut, {at.x(), at.y()}, {by.x(), by.y()}}}};
}
Transitions::Action lengthDragged(FoundationKit::Uuid cut, double dx)
{
    return Block::Action{Block::View{Block::LengthDragged{cut, dx}}};
}
const Transitions::Action lengthLetGo = Block::Action{Block::View{Block::LengthLetGo{}}};
Transitions::Action letGo(FoundationKit::Uuid cut)
{
    return Transitions::View{Transitions::BlockLetGo{cut}};
}
const Transitions::Action dismissed = Block::Action{Block::View{Block::OptionsDismissed{}}};

QColor over(const QColor& colour, double opacity)
{
    const QColor& ground = DesignKit::AppColor::canvas();
    const auto mix = [&](int a, int b) { return int(std::lround(a + (b - a) * opacity)); };
    return QColor(mix(ground.red(), colour.red()), mix(ground.green(), colour.green()), mix(ground.blue(), colour.blue()));
}

int distance(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
           std::abs(qBlue(pixel) - colour.blue());
}

// Pixels of an area whose colour is far from the ground's.
int drawnIn(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += distance(image.pixel(x, y), DesignKit::AppColor::canvas()) > 24 ? 1 : 0;
    return count;
}

// The window and any popover over it, as one picture.
void snapshot(MarksRig& rig, const std::string& name)
{
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    QRect whole(rig.window.mapToGlobal(QPoint(0, 0)), rig.window.size());
    auto* popover = rig.marks->popover().popover();
    const bool withPopover = popover && popover->isVisible();
    if (withPopover) whole = whole.united(popover->geometry());
    QImage image(whole.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(QColor(40, 40, 40));
    {
        QPainter painter(&image);
        rig.window.render(&painter, rig.window.mapToGlobal(QPoint(0, 0)) - whole.topLeft(), {}, QWidget::DrawChildren);
        if (withPopover) popover->render(&painter, popover->geometry().topLeft() - whole.topLeft(), {}, QWidget::DrawChildren);
    }
    EXPECT_TRUE(image.save(folder + "/transition-marks-" + QString::fromStdString(name) + ".png"));
}

// While the tracks are parted nothing but the note shows: no shade, block, grip, target or popover, and no press
// is taken.
TEST(TransitionMarks, HiddenLeavesOnlyTheNote)
{
    TransitionsViewModel view = withBlocks({block(cutA, 200, 120)});
    view.blocks[0].isPicked = true;
    view.options = optionsFor(cutA);
    view.targets = {{cutB, 400, false, 26, "plus"}};
    view.showsExplain = true;
    view.isHidden = true;
    MarksRig rig(view);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.marks->noteOpacity() == 1; }, 2000));

    const QImage drawn = rig.picture();
    const QRect note = rig.marks->noteRect().toAlignedRect();
    EXPECT_EQ(note.left(), 20);
    EXPECT_EQ(note.top(), int(rowTop) + 13);
    EXPECT_GT(drawnIn(drawn, note), note.width() * note.height() / 2);
    QImage rest = drawn;
    {
        QPainter painter(&rest);
        painter.fillRect(note.adjusted(-1, -1, 1, 1), DesignKit::AppColor::canvas());
    }
    EXPECT_EQ(drawnIn(rest, rest.rect()), 0) << "something besides the note is drawn";
    EXPECT_EQ(rig.marks->hit(QPointF(250, rowTop + 30)), std::nullopt);
    EXPECT_EQ(rig.under(QPoint(250, int(rowTop) + 30)), &rig.window) << "a press on the hidden block is taken";
    EXPECT_TRUE(!rig.marks->popover().popover() || !rig.marks->popover().popover()->isVisible());
    snapshot(rig, "note");

    // Shown again: the block and its popover come back, and the note still shows.
    view.isHidden = false;
    rig.show(view);
    EXPECT_EQ(rig.under(QPoint(250, int(rowTop) + 30)), rig.marks->presses());
    ASSERT_NE(rig.marks->popover().popover(), nullptr);
    EXPECT_TRUE(rig.marks->popover().popover()->isVisible());
}

// Shade, block, title, grip and colours as a person sees them: a transition covering 10 points has a 10-point
// shade under a 26-point block sharing its left edge; a block of 78 points shows only its symbol, a wider one
// its capital title too; picked is light with dark content and a 0.16 shade, plain dark with a 0.09 shade.
TEST(TransitionMarks, ShadesBlocksTitlesAndColoursFromPixels)
{
    TransitionBlockViewModel narrow = block(cutA, 100, 26, 10);
    TransitionBlockViewModel plain = block(cutB, 200, 78);
    TransitionBlockViewModel picked = block(FoundationKit::Uuid{{0xC3}}, 340, 140);
    picked.isPicked = true;
    picked.title = "Fade to black and back again slowly";
    MarksRig rig(withBlocks({narrow, plain, picked}));
    const QImage drawn = rig.picture();
    const int top = int(rowTop);
    const QColor ink = DesignKit::AppColor::ink();

    // Above the blocks, only the shades: the narrow one 10 points from the cut.
    const int shadeY = top + 10;
    EXPECT_LE(distance(drawn.pixel(100, shadeY), over(ink, 0.09)), 6);
    EXPECT_LE(distance(drawn.pixel(109, shadeY), over(ink, 0.09)), 6);
    EXPECT_LE(distance(drawn.pixel(110, shadeY), DesignKit::AppColor::canvas()), 3) << "the shade is wider than 10";
    EXPECT_LE(distance(drawn.pixel(99, shadeY), DesignKit::AppColor::canvas()), 3);
    EXPECT_LE(distance(drawn.pixel(400, shadeY), over(ink, 0.16)), 6) << "the picked shade";
    EXPECT_LE(distance(drawn.pixel(100, top + 4), DesignKit::AppColor::canvas()), 3) << "the shade starts 5 below";
    EXPECT_LE(distance(drawn.pixel(100, top + 42), over(ink, 0.09)), 6);
    EXPECT_LE(distance(drawn.pixel(100, top + 43), DesignKit::AppColor::canvas()), 3);

    // The narrow block is 26 wide from the cut: its border at 100 and 125, none at 126.
    const int blockMiddle = top + 21 + 8;
    EXPECT_GT(distance(drawn.pixel(100, blockMiddle), over(ink, 0.09)), 60) << "no border at the cut";
    EXPECT_GT(distance(drawn.pixel(125, blockMiddle), over(ink, 0.09)), 60);
    EXPECT_LE(distance(drawn.pixel(127, blockMiddle), DesignKit::AppColor::canvas()), 3);
    EXPECT_EQ(rig.marks->blockRect(narrow), QRectF(100, top + 21, 26, 17));
    EXPECT_EQ(rig.marks->shadeRect(narrow), QRectF(100, top + 5, 10, 38));

    // Fills inside the blocks, between content and border: plain dark, picked light.
    EXPECT_LE(distance(drawn.pixel(215, top + 23), over(DesignKit::AppColor::canvas(), 0.88)), 12);
    EXPECT_LE(distance(drawn.pixel(360, top + 23), ink), 12);

    // Titles: nothing past the symbol of a 78-point block; the picked one's capitals in dark on light, cut short.
    const auto lettersIn = [&](double left, double right, const QColor& fill) {
        int count = 0;
        for (int y = top + 24; y <= top + 35; ++y)
            for (int x = int(left); x < int(right); ++x) count += distance(drawn.pixel(x, y), fill) > 120 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(lettersIn(200 + 6 + 8 + 3, 200 + 78 - 10, over(DesignKit::AppColor::canvas(), 0.88)), 0)
        << "a 78-point block shows a title";
    EXPECT_GT(lettersIn(340 + 6 + 8 + 3, 340 + 140 - 10, ink), 40) << "the wide block shows no title";
    // The symbol and the grip lines take the content's colour: dark on the picked block.
    EXPECT_GT(lettersIn(340 + 5, 340 + 15, ink), 8);
    EXPECT_GT(lettersIn(340 + 140 - 7, 340 + 140 - 2, ink), 4) << "no grip lines";
    snapshot(rig, "blocks");
}

// A click on a block without moving sends zero-translation drags, then its let-go; the options then open through
// the reducers (the view model names the cut), never from the view.
TEST(TransitionMarks, AClickCarriesNothingAndTheOptionsOpenThroughTheReducers)
{
    TransitionsViewModel view = withBlocks({block(cutA, 200, 120)});
    MarksRig rig(view);
    const QPoint body(240, int(rowTop) + 29);
    ASSERT_EQ(rig.under(body), rig.marks->presses());
    const QPointF inTimeline = rig.window.mapFromGlobal(rig.marks->presses()->mapToGlobal(
        rig.marks->presses()->mapFrom(&rig.window, body)));
    rig.press(body);
    rig.move(body);
    rig.release(body);
    const auto sent = rig.sent();
    ASSERT_GE(sent.size(), 2u);
    for (std::size_t i = 0; i + 1 < sent.size(); ++i) EXPECT_EQ(sent[i], dragged(cutA, inTimeline, {0, 0})) << i;
    EXPECT_EQ(sent.back(), letGo(cutA));
    rig.store->skipReceived();
    EXPECT_TRUE(!rig.marks->popover().popover() || !rig.marks->popover().popover()->isVisible());

    view.blocks[0].isPicked = true;
    view.options = optionsFor(cutA);
    rig.show(view);
    auto* popover = rig.marks->popover().popover();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popover->isVisible(); }, 2000));
    EXPECT_EQ(popover->arrowEdge(), CoordinatorsKit::ArrowEdge::top);
    ASSERT_NE(rig.marks->options(), nullptr);
    EXPECT_EQ(rig.marks->options()->options(), *view.options);
    // Hung on the block itself, so it stays with its transition.
    EXPECT_EQ(QRect(popover->anchor().mapTo(&rig.window, QPoint(0, 0)), popover->anchor().size()),
              rig.marks->blockRect(view.blocks[0]).toAlignedRect());
    EXPECT_TRUE(rig.sent().empty()) << "opening sent something";
    snapshot(rig, "picked-options");

    // Closed by a click elsewhere: exactly one dismissal.
    QTest::mouseClick(popover, Qt::LeftButton, {}, popover->mapFromGlobal(rig.window.mapToGlobal(QPoint(600, 140))));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !popover->isVisible(); }, 2000));
    QApplication::processEvents();
    EXPECT_EQ(rig.sent(), (std::vector<Transitions::Action>{dismissed}));
    EXPECT_EQ(*rig.reducer.dismissals, 1);
    rig.store->skipReceived();

    // The state closing it sends nothing.
    view.options.reset();
    rig.show(view);
    view.options = optionsFor(cutA);
    rig.show(view);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popover->isVisible(); }, 2000));
    view.options.reset();
    rig.show(view);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_EQ(*rig.reducer.dismissals, 1) << "the state's own closing was sent as a dismissal";
}

// A drag begun on the grip, or up to 3 points outside it, changes the length only: each change the translation
// since the press, then one let-go; never a carry. 4 points out it is no grip.
TEST(TransitionMarks, AGripDragIsALengthDragUpToThreePointsOutside)
{
    TransitionsViewModel view = withBlocks({block(cutA, 200, 120)});
    const int right = 320;
    const int middle = int(rowTop) + 29;
    struct Case {
        const char* name;
        QPoint at;
        bool grip;
    };
    for (const Case& c : {Case{"on the grip", {right - 4, middle}, true},
                          Case{"2 right of it", {right + 2, middle}, true},
                          Case{"2 below it", {right - 4, int(rowTop) + 21 + 17 + 1}, true},
                          Case{"3 left of it", {right - 9 - 3, middle}, true},
                          Case{"4 left of it: the body", {right - 9 - 4, middle}, false},
                          Case{"4 right of it: nothing", {right + 4, middle}, false}}) {
        SCOPED_TRACE(c.name);
        MarksRig rig(view);
        const bool taken = rig.under(c.at) == rig.marks->presses();
        if (!c.grip && c.at.x() > right) {
            EXPECT_FALSE(taken);
            continue;
        }
        ASSERT_TRUE(taken);
        rig.press(c.at);
        rig.move(c.at + QPoint(3, 0));
        rig.move(c.at + QPoint(25, 6));
        rig.release(c.at + QPoint(25, 6));
        const auto sent = rig.sent();
        if (c.grip) {
            EXPECT_EQ(sent, (std::vector<Transitions::Action>{lengthDragged(cutA, 0), lengthDragged(cutA, 3),
                                                              lengthDragged(cutA, 25), lengthLetGo}));
        } else {
            ASSERT_EQ(sent.size(), 4u);
            EXPECT_EQ(sent.back(), letGo(cutA));
        }
    }
}

// During a length drag the badge shows the model's text, its top edge 16 points above the row, and goes when
// the model clears it; the grip keeps the mouse through every new model.
TEST(TransitionMarks, TheLiveBadgeFloatsSixteenPointsAboveTheRow)
{
    TransitionsViewModel view = withBlocks({block(cutA, 200, 120)});
    MarksRig rig(view);
    const QPoint grip(316, int(rowTop) + 29);
    rig.press(grip);
    rig.store->receive(lengthDragged(cutA, 0));
    view.blocks[0].width = 150;
    view.blocks[0].shadeWidth = 150;
    view.blocks[0].isPicked = true;
    view.blocks[0].liveLengthText = "0.75 s";
    view.blocks[0].liveBadgeX = 200 + 150 - 20;
    rig.show(view);
    rig.move(grip + QPoint(30, 0));
    const auto badge = rig.marks->badgeRect(view.blocks[0]);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->top(), rowTop - 16);
    EXPECT_NEAR(badge->center().x(), 330, 0.5);
    const QImage drawn = rig.picture();
    const QRect box = badge->toAlignedRect();
    EXPECT_GT(drawnIn(drawn, box), box.width() * box.height() / 2);
    EXPECT_EQ(drawnIn(drawn, QRect(box.left(), int(rowTop) - 18, box.width(), 1)), 0) << "the badge reaches higher";
    snapshot(rig, "length-drag");
    rig.release(grip + QPoint(30, 0));
    EXPECT_EQ(rig.sent(), (std::vector<Transitions::Action>{lengthDragged(cutA, 30), lengthLetGo}));
    rig.store->skipReceived();

    view.blocks[0].liveLengthText.reset();
    rig.show(view);
    EXPECT_EQ(drawnIn(rig.picture(), box.adjusted(0, 0, 0, -(box.bottom() - int(rowTop) + 1))), 0) << "the badge stayed";
}

// Carried away: the block stays at 30 % opacity, grip included; the targets stand on the other cuts, dashed,
// and the aimed one turns solid and light with the kind's symbol, easing over 0.12 s.
TEST(TransitionMarks, ABlockCarriedAwayDimsAndTheAimedTargetTurnsSolid)
{
    TransitionsViewModel resting = withBlocks({block(cutA, 200, 120)});
    resting.blocks[0].isPicked = true;
    MarksRig rig(resting);
    const QImage before = rig.picture();

    TransitionsViewModel carried = resting;
    carried.blocks[0].isAway = true;
    carried.targets = {{cutB, 450, false, 26, "plus"}, {FoundationKit::Uuid{{0xC3}}, 550, false, 26, "plus"}};
    rig.show(carried);
    const QImage away = rig.picture();
    const int top = int(rowTop);
    const QColor ink = DesignKit::AppColor::ink();
    EXPECT_LE(distance(before.pixel(230, top + 23), ink), 12);
    // The block at 30 % over its picked shade.
    EXPECT_LE(distance(away.pixel(230, top + 23), over(ink, 0.3 + 0.7 * 0.16)), 12) << "the block is not at 30 %";
    // Dashed: the target's top border has gaps.
    int gaps = 0;
    for (int x = 455; x < 471; ++x) gaps += distance(away.pixel(x, top + 21), DesignKit::AppColor::canvas()) < 60 ? 1 : 0;
    EXPECT_GT(gaps, 2) << "the waiting target's border is solid";

    TransitionsViewModel aimed = carried;
    aimed.targets[0] = {cutB, 441, true, 44, std::string(TransitionKindTable::of(TransitionKind::fade).symbol)};
    rig.show(aimed);
    EXPECT_TRUE(rig.marks->isEasing());
    EXPECT_LT(rig.marks->aimedness(cutB), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.marks->isEasing(); }, 2000));
    EXPECT_EQ(rig.marks->aimedness(cutB), 1);
    const QImage solid = rig.picture();
    EXPECT_LE(distance(solid.pixel(444, top + 23), ink), 12) << "the aimed target is not filled light";
    gaps = 0;
    for (int x = 446; x < 480; ++x) gaps += distance(solid.pixel(x, top + 21), ink) > 60 ? 1 : 0;
    EXPECT_EQ(gaps, 0) << "the aimed target's border is dashed";
    EXPECT_EQ(rig.marks->aimedness(FoundationKit::Uuid{{0xC3}}), 0);
    snapshot(rig, "carry");
}

// The note stands at x = 20 and 13 points below the row's top whatever the tracks' scroll; the blocks move with it.
TEST(TransitionMarks, TheNoteKeepsItsPlaceWhileScrolled)
{
    TransitionsViewModel view = withBlocks({block(cutA, 200, 120)});
    view.showsExplain = true;
    MarksRig rig(view);
    for (const double scrolled : {0.0, 180.0, -60.0}) {
        TransitionsViewModel moved = view;
        moved.blocks[0].x -= scrolled;
        moved.blocks[0].seamX -= scrolled;
        rig.show(moved);
        EXPECT_EQ(rig.marks->noteRect().topLeft(), QPointF(20, rowTop + 13)) << scrolled;
        EXPECT_EQ(rig.marks->noteRect().height(), 22);
    }
}

// A press always ends in one let-go: a popup shown mid-drag takes the mouse, the release goes to it; the view
// going away mid-drag lets go too.
TEST(TransitionMarks, AGrabLostMidDragLetsGoOnce)
{
    TransitionsViewModel view = withBlocks({block(cutA, 200, 120)});
    {
        MarksRig rig(view);
        rig.press({240, int(rowTop) + 29});
        QMenu popup;
        popup.addAction("Something");
        popup.popup(rig.window.mapToGlobal(QPoint(100, 100)));
        QApplication::processEvents();
        QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
        popup.close();
        const auto sent = rig.sent();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent.back(), letGo(cutA));
        EXPECT_FALSE(rig.marks->isHeld());
        rig.store->skipReceived();

        // A length drag, then the view hidden.
        rig.press({316, int(rowTop) + 29});
        rig.marks->hide();
        QApplication::processEvents();
        EXPECT_EQ(rig.sent(), (std::vector<Transitions::Action>{lengthDragged(cutA, 0), lengthLetGo}));
        rig.store->skipReceived();
        rig.marks->show();

        // Destroyed mid-drag.
        rig.press({316, int(rowTop) + 29});
        delete rig.marks;
        rig.marks = nullptr;
        EXPECT_EQ(rig.sent(), (std::vector<Transitions::Action>{lengthDragged(cutA, 0), lengthLetGo}));
    }
}

} // namespace transition_marks_tests
