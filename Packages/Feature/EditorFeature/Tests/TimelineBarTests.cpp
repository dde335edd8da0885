/*
 * Drives the timeline's bar with key presses and mouse clicks over a live store, and checks the
 * actions it sends, the state they leave and what its widgets show. A test builds a state with
 * barState and gives it to a BarRig, which shows the bar behind a scope that notes each action and
 * passes it on unchanged. The reducers therefore really run, and a later step in the same rig
 * meets the state an earlier one left. For that reason tests empty the noted list before the step
 * they measure, and take a new rig where a key may change what it is bound by.
 */
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Timeline/BarKeysView.h>
#include <EditorFeature/UI/Timeline/BarPlayView.h>
#include <EditorFeature/UI/Timeline/BarTrimView.h>
#include <EditorFeature/UI/Timeline/BarZoomView.h>
#include <EditorFeature/UI/Timeline/TimelineBarView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RoundSymbol.h>

#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace timeline_support;

namespace timeline_bar_tests {

// A bar over a live timeline store in a shown, active window; every action it sends is noted.
struct BarRig {
    TimelineFakes fakes;
    std::unique_ptr<StoreKit::Store<TL>> store;
    // Shared because the noting closure keeps its own copy of the pointer; the list lives as long
    // as either the rig or that closure does.
    std::shared_ptr<std::vector<TL::Action>> sent = std::make_shared<std::vector<TL::Action>>();
    // Declared after the store, so the window and the bar inside it go first, while the store they
    // look at still exists.
    QWidget window;
    // Owned by the window through Qt's parent link, so it is not deleted here.
    TimelineBarView* bar = nullptr;

    // Waits until the window is active, as the key tests need. A wait that times out marks the
    // test as failed but does not stop it, because a constructor cannot use the ASSERT macros.
    explicit BarRig(TL::State state, int width = 1100, bool typing = false)
    {
        store = std::make_unique<StoreKit::Store<TL>>(std::move(state), TL(timelineStopKey),
                                                      [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
        // The state passes through by reference and the action comes back as it was, so the bar
        // behaves as it would on the plain store. An action sent straight to `store` does not go
        // through this scope and is not noted.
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
        // With no margins the bar is exactly as wide as the window, which lets the width test
        // compare window widths with what a row needs.
        column->setContentsMargins(0, 0, 0, 0);
        bar = new TimelineBarView(noted, typing, &window);
        column->addWidget(bar);
        window.resize(width, TimelineBarView::height);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Effects still under way (a write, telling the host) end while the stand-ins live.
    ~BarRig() { StoreKit::detail::drainMainExecutor(); }

    // What one key press sent; `repeats` more presses come as a held key's.
    std::vector<TL::Action> press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int repeats = 0)
    {
        // Emptied at the start, so the result holds this press alone. It is returned as a copy,
        // since the next press empties the list again.
        sent->clear();
        // The key goes to the window and not to the bar, so a binding has to work without the bar
        // holding the focus. The last argument marks an event as an auto-repeat: false for the
        // first press, true for the ones after it.
        QTest::simulateEvent(&window, true, key, modifiers, QString(), false);
        for (int i = 0; i < repeats; ++i) QTest::simulateEvent(&window, true, key, modifiers, QString(), true);
        QTest::simulateEvent(&window, false, key, modifiers, QString(), false);
        return *sent;
    }
};

// Writes the view models by hand instead of laying tracks out, with both zoom directions and the
// fit button on. These flags hold until an action makes the layout map its view again, so a test
// that reads them after such an action needs a real frame.
TL::State barState()
{
    auto state = TL::State::make(timelineID, EditorLayout{}, std::nullopt);
    state.layout.view.canNarrow = true;
    state.layout.view.canWiden = true;
    state.layout.view.showsFit = true;
    state.playback.view.clock = "0:12";
    state.playback.view.length = "of 2:00";
    return state;
}

// Wraps a child's view action as the timeline would receive it. The child cannot be deduced from
// `typename Child::View`, so callers name it: childView<PlaybackReducer>(...).
template <class Child>
TL::Action childView(typename Child::View action)
{
    return TL::child<Child>(std::move(action));
}

QString snapshotPath(const char* name)
{
    // The folder comes from a macro that the build has to define. mkpath also succeeds when the
    // folder is already there, so the tests can call this in any order.
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    QDir().mkpath(folder);
    return folder + "/" + name;
}

} // namespace timeline_bar_tests

using namespace timeline_bar_tests;

// Each press is compared with a list of exactly one action, so a key that does its work and also
// sends something else fails as well.
TEST(TimelineBarKeys, EachKeyDoesExactlyOneThing)
{
    using PB = PlaybackReducer;
    using PC = PiecesReducer;
    using LY = TracksLayoutReducer;
    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TL::Action action;
    };
    // T, Left and Right stand here twice with different modifiers. A binding that ignored the
    // modifier would send the other row's action and fail by name.
    const std::vector<Row> rows{
        {"Space plays", Qt::Key_Space, {}, childView<PB>(PB::PlayTapped{})},
        {"C cuts", Qt::Key_C, {}, TL::View{TL::CutTapped{}}},
        {"Q trims the piece from its start", Qt::Key_Q, {}, childView<PC>(PC::RippleTrimTapped{true})},
        {"W from its end", Qt::Key_W, {}, childView<PC>(PC::RippleTrimTapped{false})},
        {"Ctrl+T puts a transition", Qt::Key_T, Qt::ControlModifier,
         childView<TransitionsReducer>(TransitionsReducer::QuickApplyTapped{})},
        {"I starts here", Qt::Key_I, {}, childView<PC>(PC::TrimStartTapped{})},
        {"O ends here", Qt::Key_O, {}, childView<PC>(PC::TrimEndTapped{})},
        {"T folds", Qt::Key_T, {}, childView<LY>(LY::FoldTapped{})},
        {"F shows the picture alone", Qt::Key_F, {}, childView<LY>(LY::AloneTapped{})},
        {"Z adds a zoom", Qt::Key_Z, {}, childView<ZoomsReducer>(ZoomsReducer::AddTapped{})},
        {"Left steps a frame back", Qt::Key_Left, {}, childView<PB>(PB::FramePressed{-1})},
        {"Right a frame on", Qt::Key_Right, {}, childView<PB>(PB::FramePressed{1})},
        {"Shift+Left a second back", Qt::Key_Left, Qt::ShiftModifier, childView<PB>(PB::SecondPressed{-1})},
        {"Shift+Right a second on", Qt::Key_Right, Qt::ShiftModifier, childView<PB>(PB::SecondPressed{1})},
    };
    // One rig serves all rows, so a binding must survive what the rows before it did, such as
    // folding the tracks and showing the picture alone.
    BarRig rig(barState());
    for (const auto& row : rows) EXPECT_EQ(rig.press(row.key, row.modifiers), std::vector<TL::Action>{row.action}) << row.name;

    // Typing: no key reaches the timeline; all come back after.
    rig.bar->setTyping(true);
    // Nothing may be bound at all while typing. A key that was bound but ignored would still be
    // kept from the text field.
    EXPECT_TRUE(rig.bar->keys()->boundKeys().empty());
    for (const auto& row : rows) EXPECT_TRUE(rig.press(row.key, row.modifiers).empty()) << row.name;
    rig.bar->setTyping(false);
    EXPECT_EQ(rig.press(Qt::Key_C), std::vector<TL::Action>{TL::View{TL::CutTapped{}}});
}

TEST(TimelineBarKeys, DigitsFollowTheAngleRowsUpToNine)
{
    // Any angle at all binds one digit more than there are angles, up to 9: three angles bind 1 to
    // 4, and ten stop at 9 instead of 11. With no angles not even 1 is bound.
    struct Case {
        int angles;
        int highest; // 0: none bound
    };
    for (const auto c : {Case{0, 0}, Case{1, 2}, Case{3, 4}, Case{10, 9}}) {
        SCOPED_TRACE(c.angles);
        auto state = barState();
        // Only the number of names matters here, so they stay default-made.
        state.angles.names.resize(std::size_t(c.angles));
        BarRig rig(state);
        for (int n = 1; n <= 9; ++n) {
            // Qt numbers its digit keys in sequence, so Key_0 + 3 is Key_3.
            const auto sent = rig.press(Qt::Key(Qt::Key_0 + n));
            if (n <= c.highest) {
                EXPECT_EQ(sent, std::vector<TL::Action>{childView<AnglesReducer>(AnglesReducer::NumberPressed{n})}) << n;
            } else {
                EXPECT_TRUE(sent.empty()) << n;
            }
        }
    }
}

// Delete is bound by a pick, by a range, or when there is a single piece. Escape leaves the
// picture alone first and clears a range only when the picture is not alone.
TEST(TimelineBarKeys, DeleteAndEscapeAreBoundByTheState)
{
    const TL::Action deleted = TL::View{TL::DeletePressed{}};
    const TL::Action escaped = childView<TracksLayoutReducer>(TracksLayoutReducer::EscapePressed{});
    const TL::Action cleared = childView<PiecesReducer>(PiecesReducer::RangeCleared{});
    struct Case {
        const char* name;
        bool picked;
        bool range;
        bool alone;
        bool deletes;
        // Empty means that Escape is not bound and sends nothing.
        std::optional<TL::Action> escape;
        // Two by default, so that delete is not bound merely because one piece is left; the uncut
        // case sets 1 itself.
        int pieces = 2;
    };
    const std::vector<Case> cases{
        {"nothing", false, false, false, false, std::nullopt},
        {"nothing on an uncut recording: its only piece, to say why it stays", false, false, false, true,
         std::nullopt, 1},
        {"a pick", true, false, false, true, std::nullopt},
        {"a range", false, true, false, true, cleared},
        {"alone with a range: alone wins", false, true, true, true, escaped},
        {"alone", false, false, true, false, escaped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = barState();
        if (c.picked) state.selection = EditorSelection::piece(0);
        if (c.range) state.pieces.selectedRange = RodeDid::ClosedRange{1, 2};
        state.layout.layout.alone = c.alone;
        state.pieces.part.pieceCount = c.pieces;
        // A rig each: a delete or Escape may clear the range it was bound by.
        for (const auto key : {Qt::Key_Backspace, Qt::Key_Delete}) {
            BarRig rig(state);
            // Backspace and Delete must give the same result, an empty list included when nothing
            // can be deleted.
            EXPECT_EQ(rig.press(key), c.deletes ? std::vector<TL::Action>{deleted} : std::vector<TL::Action>{});
        }
        BarRig rig(state);
        EXPECT_EQ(rig.press(Qt::Key_Escape), c.escape ? std::vector<TL::Action>{*c.escape} : std::vector<TL::Action>{});
    }

    // Bound as soon as the state changes, and a held key acts once.
    auto cut = barState();
    // With two pieces and no pick, Backspace starts out unbound. A single piece would bind it at
    // once and hide whether the pick did.
    cut.pieces.part.pieceCount = 2;
    BarRig rig(cut);
    EXPECT_TRUE(rig.press(Qt::Key_Backspace).empty());
    // Goes straight to the store as the message the pieces send when one is picked, so the keys
    // must follow the state and not something the bar did itself.
    rig.store->send(TL::child<PiecesReducer>(PiecesReducer::Delegate{PiecesReducer::Picked{{EditorSelection::piece(1), PickWay::pressed}}}));
    rig.fakes.answer = ChangeOutcome::refused(ChangeRefusal::told); // the pick stays through the test
    // One press and five repeats still give a single delete, or a held key would eat piece after
    // piece.
    EXPECT_EQ(rig.press(Qt::Key_Backspace, {}, 5), std::vector<TL::Action>{deleted});
    // One press and two repeats make three steps.
    EXPECT_EQ(rig.press(Qt::Key_Right, {}, 2).size(), 3u); // the arrows step while held
}

// Both rows exist all the time and one of them is shown, so the references to `wide` and `narrow`
// stay usable while the window changes size.
TEST(TimelineBar, ShowsTheWideRowWhenItFitsElseTheNarrowOne)
{
    auto state = barState();
    BarRig rig(state, 1400);
    ASSERT_EQ(rig.bar->shown(), TimelineBarView::BarWidth::wide);
    const auto& wide = rig.bar->row(TimelineBarView::BarWidth::wide);
    EXPECT_TRUE(wide.widget->isVisible());
    EXPECT_TRUE(wide.play->length()->isVisible());
    EXPECT_EQ(wide.play->clock()->width(), 56);
    EXPECT_TRUE(qobject_cast<DesignKit::LineButton*>(wide.trim->startButton()));
    EXPECT_TRUE(qobject_cast<DesignKit::LineButton*>(wide.transitions));
    // The narrowest window that still fits the wide row: its size hint and a margin on either
    // side. One point less must switch to the narrow row, and exactly this width must switch back.
    const int wideNeeds = wide.widget->sizeHint().width() + 2 * TimelineBarView::margin;

    for (const int width : {wideNeeds - 1, 300}) {
        rig.window.resize(width, TimelineBarView::height);
        // Lets the resize reach the bar before its choice of row is read.
        QApplication::processEvents();
        EXPECT_EQ(rig.bar->shown(), TimelineBarView::BarWidth::narrow) << width;
    }
    const auto& narrow = rig.bar->row(TimelineBarView::BarWidth::narrow);
    EXPECT_TRUE(narrow.widget->isVisible());
    EXPECT_FALSE(wide.widget->isVisible());
    // The narrow row has no length label at all, so anything that reads length() has to expect
    // null.
    EXPECT_EQ(narrow.play->length(), nullptr);
    EXPECT_FALSE(qobject_cast<DesignKit::LineButton*>(narrow.trim->startButton()));
    EXPECT_TRUE(qobject_cast<DesignKit::RoundSymbol*>(narrow.transitions));
    rig.window.resize(wideNeeds, TimelineBarView::height);
    QApplication::processEvents();
    EXPECT_EQ(rig.bar->shown(), TimelineBarView::BarWidth::wide);

    // Cut and the trim buttons send their actions; the buttons take no focus.
    for (const auto* button : rig.window.findChildren<QAbstractButton*>()) EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    rig.sent->clear();
    QTest::mouseClick(wide.cut, Qt::LeftButton);
    QTest::mouseClick(wide.trim->startButton(), Qt::LeftButton);
    QTest::mouseClick(wide.trim->endButton(), Qt::LeftButton);
    // The whole list is compared, which proves the order of the clicks and that none of them sent
    // anything more.
    EXPECT_EQ(*rig.sent, (std::vector<TL::Action>{TL::View{TL::CutTapped{}},
                                                   childView<PiecesReducer>(PiecesReducer::TrimStartTapped{}),
                                                   childView<PiecesReducer>(PiecesReducer::TrimEndTapped{})}));
}

TEST(TimelineBar, ControlsFollowTheirViewModels)
{
    // A button without an opacity effect counts as fully opaque, so a control that is never dimmed
    // needs no effect to pass.
    const auto opacity = [](QWidget* button) {
        const auto* dim = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
        return dim ? dim->opacity() : 1.0;
    };
    struct Case {
        const char* name;
        // Changes the view model before the rig is built; the four flags below are what the
        // widgets must then show.
        std::function<void(TracksLayoutViewModel&)> view;
        bool narrows, widens, fits, folds;
    };
    const std::vector<Case> cases{
        {"in between", [](TracksLayoutViewModel&) {}, true, true, true, true},
        {"the smallest magnification", [](TracksLayoutViewModel& v) { v.canNarrow = false; v.showsFit = false; },
         false, true, false, true},
        {"the largest", [](TracksLayoutViewModel& v) { v.canWiden = false; }, true, false, true, true},
        {"the picture alone", [](TracksLayoutViewModel& v) {
             v.foldIsEnabled = false;
             v.aloneSymbol = "arrow.down.right.and.arrow.up.left";
         }, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = barState();
        c.view(state.layout.view);
        BarRig rig(state, 1400);
        const auto* zoom = rig.bar->row(TimelineBarView::BarWidth::wide).zoom;
        EXPECT_EQ(zoom->narrowButton()->isEnabled(), c.narrows);
        // A button that cannot act is dimmed to 0.4 as well as disabled, and both are checked,
        // since either could change without the other.
        EXPECT_EQ(opacity(zoom->narrowButton()), c.narrows ? 1.0 : 0.4);
        EXPECT_EQ(zoom->widenButton()->isEnabled(), c.widens);
        EXPECT_EQ(opacity(zoom->widenButton()), c.widens ? 1.0 : 0.4);
        EXPECT_EQ(zoom->fitButton()->isVisible(), c.fits);
        EXPECT_EQ(zoom->foldButton()->isEnabled(), c.folds);
        EXPECT_EQ(opacity(zoom->foldButton()), c.folds ? 1.0 : 0.4);
        // Stays enabled also when the picture is alone and folding is off, as it is the way back.
        EXPECT_TRUE(zoom->aloneButton()->isEnabled());
        EXPECT_EQ(zoom->aloneButton()->name().toStdString(), state.layout.view.aloneSymbol);
        // A dimmed minus does nothing (the first click: what it sends remaps the layout's own view).
        rig.sent->clear();
        QTest::mouseClick(zoom->narrowButton(), Qt::LeftButton, {}, zoom->narrowButton()->rect().center());
        // The flag turns into a count: one action when the button can act, none when it is dimmed.
        EXPECT_EQ(rig.sent->size(), std::size_t(c.narrows));
    }

    // The trim's undo only while trimmed, in either form.
    for (const bool trimmed : {false, true}) {
        auto state = barState();
        state.pieces.track.showsTrimReset = trimmed;
        BarRig rig(state, 1400);
        EXPECT_EQ(rig.bar->row(TimelineBarView::BarWidth::wide).trim->resetButton()->isVisible(), trimmed);
        rig.window.resize(400, TimelineBarView::height);
        QApplication::processEvents();
        // A widget is visible in Qt only if its parents are, so the trimmed case also proves that
        // 400 points bring up the narrow row.
        EXPECT_EQ(rig.bar->row(TimelineBarView::BarWidth::narrow).trim->resetButton()->isVisible(), trimmed);
    }
}

TEST(TimelineBar, PopoversOpenByTheirFlagAndCloseFromOutsideOnce)
{
    BarRig rig(barState(), 1400);
    const auto& row = rig.bar->row(TimelineBarView::BarWidth::wide);
    const TL::Action dismissed = childView<TransitionsReducer>(TransitionsReducer::MenuDismissed{});
    QTest::mouseClick(row.transitions, Qt::LeftButton, {}, row.transitions->rect().center());
    // The click opens the menu by way of the store: it sets the flag, and the popover follows the
    // flag.
    ASSERT_TRUE(rig.store->state().transitions.view.showsMenu);
    ASSERT_TRUE(row.menu->popover() && row.menu->popover()->isVisible());

    // Closed from outside: one dismiss, and the menu stays closed.
    rig.sent->clear();
    row.menu->popover()->close();
    // Exactly one action: when the flag then goes false, the popover it closes is already closed
    // and must not report a second dismissal.
    EXPECT_EQ(*rig.sent, std::vector<TL::Action>{dismissed});
    EXPECT_FALSE(rig.store->state().transitions.view.showsMenu);
    EXPECT_FALSE(row.menu->popover()->isVisible());

    // A press on its button while open: the popup takes the press and closes; nothing reopens it.
    QTest::mouseClick(row.transitions, Qt::LeftButton, {}, row.transitions->rect().center());
    ASSERT_TRUE(row.menu->popover()->isVisible());
    // Without this attribute Qt replays the press that closed a popup to the widget under the
    // cursor. Here that is the button, which would open the menu again at once.
    EXPECT_TRUE(row.menu->popover()->testAttribute(Qt::WA_NoMouseReplay));
    rig.sent->clear();
    // The popover is a window of its own, so the button's centre goes through global coordinates
    // to become a point of the popover.
    const QPoint onButton = row.menu->popover()->mapFromGlobal(row.transitions->mapToGlobal(row.transitions->rect().center()));
    QTest::mouseClick(row.menu->popover(), Qt::LeftButton, {}, onButton);
    QApplication::processEvents();
    EXPECT_EQ(*rig.sent, std::vector<TL::Action>{dismissed});
    EXPECT_FALSE(rig.store->state().transitions.view.showsMenu);

    // The keys help likewise, through the layout.
    const auto* zoom = row.zoom;
    QTest::mouseClick(zoom->keysButton(), Qt::LeftButton, {}, zoom->keysButton()->rect().center());
    ASSERT_TRUE(rig.store->state().layout.view.showsKeys);
    ASSERT_TRUE(zoom->keysHelp().popover()->isVisible());
    rig.sent->clear();
    zoom->keysHelp().popover()->close();
    EXPECT_EQ(*rig.sent, std::vector<TL::Action>{childView<TracksLayoutReducer>(TracksLayoutReducer::KeysDismissed{})});
    EXPECT_FALSE(rig.store->state().layout.view.showsKeys);
}

TEST(TimelineBar, SnapshotsWithTheKeysHelpOpen)
{
    // One width for each form of the bar: 1400 shows the wide row and 620 the narrow one.
    for (const auto& [width, name] : {std::pair{1400, "timeline-bar-wide.png"}, std::pair{620, "timeline-bar-narrow.png"}}) {
        // A two-minute take magnified twice: every zoom control can act.
        auto state = barState();
        state.pieces.track.showsTrimReset = true;
        TrackFrameInput input;
        input.reel = ReelMap{{{0, 120}}};
        input.duration = 120;
        input.width = 1028;
        input.magnified = 2;
        auto& layout = state.layout;
        // Opening the help goes through the layout's reducer, so the zoom flags should come from a
        // real frame and not from barState. The width and the magnification are given to the
        // mapper and to the zoom state alike, since both must describe one layout.
        layout.frame = TrackFrameMapper().map(input);
        layout.zoom.width = 1028;
        layout.zoom.magnified = 2;
        layout.zoom.frame = layout.frame;
        layout.available = 800;
        BarRig rig(state, width);
        const auto& row = rig.bar->row(rig.bar->shown());
        QTest::mouseClick(row.zoom->keysButton(), Qt::LeftButton, {}, row.zoom->keysButton()->rect().center());
        auto* help = row.zoom->keysHelp().popover();
        ASSERT_TRUE(help && help->isVisible());
        EXPECT_TRUE(row.zoom->narrowButton()->isEnabled());
        EXPECT_TRUE(row.zoom->fitButton()->isVisible());
        // The bar with the help hung under its button.
        const int under = row.zoom->keysButton()->mapTo(&rig.window, row.zoom->keysButton()->rect().center()).x();
        // Centres the help under its button but keeps it inside the window: in a window of 620,
        // help 300 wide under x 590 would start at 440 and is moved to 320. The inner max keeps
        // the upper bound from going below 0, which std::clamp does not allow.
        const QPoint at(std::clamp(under - help->width() / 2, 0, std::max(0, rig.window.width() - help->width())),
                        rig.window.height() + 2);
        // Grows past the window's width when the help is the wider of the two, so the picture
        // never cuts it off.
        QImage shot(QSize(std::max(rig.window.width(), at.x() + help->width()), at.y() + help->height()),
                    QImage::Format_ARGB32);
        shot.fill(DesignKit::AppColor::canvas());
        QPainter painter(&shot);
        rig.window.render(&painter);
        // Rendering the window leaves out the popover, which is a window of its own, so it is
        // painted separately at its place.
        help->render(&painter, at);
        painter.end();
        EXPECT_TRUE(shot.save(snapshotPath(name)));
    }
}
