#include "EditorViewHarness.h"
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Tracks/TimelineView.h>

#include <EditorFeature/UI/Pieces/KindChipButton.h>
#include <EditorFeature/UI/Transitions/TransitionChipView.h>
#include <EditorFeature/UI/Transitions/TransitionKindTable.h>
#include <EditorFeature/UI/Transitions/TransitionMenuView.h>
#include <EditorFeature/UI/Transitions/TransitionOptionsView.h>
#include <EditorFeature/UI/Transitions/TransitionsReducer.h>
#include <EditorFeature/UI/Transitions/TransitionsViewModel.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Chip.h>
#include <DesignKit/ChipRow.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/SwitchRow.h>
#include <DesignKit/WrappedText.h>
#include <StoreKit/TestStore.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace transition_views_tests {

using namespace EditorFeature;
using namespace timeline_support;
using namespace editor_view_harness;
using StoreKit::TestStore;

using Transitions = TransitionsReducer;
using Block = TransitionBlockReducer;

const FoundationKit::Uuid shownCut{{0x7c}};

// The views' store: it applies nothing, so each action a view sends must be received, in order, and a new view
// model comes in as a send that sets it.
struct ViewsOnly {
    using State = Transitions::State;
    using Action = Transitions::Action;
    StoreKit::Effect<Action> reduce(State& state, const Action& action) const
    {
        if (StoreKit::match<Transitions::Internal, Transitions::SceneFinished>(action) && next && *next) {
            state.view = **next;
            next->reset();
        }
        return StoreKit::Effect<Action>::none();
    }
    std::shared_ptr<std::optional<TransitionsViewModel>> next = std::make_shared<std::optional<TransitionsViewModel>>();
};

struct ViewsRig {
    ViewsOnly reducer;
    std::unique_ptr<TestStore<ViewsOnly>> store;
    QWidget window;

    explicit ViewsRig(TransitionsViewModel view)
    {
        auto state = Transitions::State::make(FoundationKit::Uuid{{0x71}});
        state.view = std::move(view);
        store = std::make_unique<TestStore<ViewsOnly>>(std::move(state), reducer);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        window.setAutoFillBackground(true);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, DesignKit::AppColor::canvas());
        window.setPalette(ground);
    }
    ~ViewsRig()
    {
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
        store.reset();
    }

    template <class View>
    View* host(View* view)
    {
        window.layout()->addWidget(view);
        static_cast<QVBoxLayout*>(window.layout())->addStretch(1);
        showAt(window, 360, 760);
        return view;
    }

    void show(TransitionsViewModel view)
    {
        *reducer.next = view;
        store->send(Transitions::Internal{Transitions::SceneFinished{}}, [&](Transitions::State& state) { state.view = view; });
        QApplication::processEvents();
    }

    void expectBlock(Block::View action, std::source_location where = std::source_location::current())
    {
        store->receive(Transitions::Action(Block::Action(action)), {}, where);
    }
};

void clickAt(QWidget* widget, QPoint at)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    clickAt(widget, widget->rect().center());
}

void snapshot(QWidget& widget, const std::string& name)
{
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(DesignKit::AppColor::canvas());
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_TRUE(image.save(folder + "/" + QString::fromStdString(name) + ".png"));
}

// The menu as the mapper makes it while something is picked and a dissolve is carried.
TransitionsViewModel menuModel()
{
    TransitionsInput input;
    input.showsMenu = true;
    CarriedTransition carried;
    carried.look.kind = TransitionKind::dissolve;
    input.carried = carried;
    input.optionsShown = shownCut;
    return TransitionsViewModelMapper().map(input);
}

TransitionOptionsViewModel optionsOf(TransitionKind kind, bool manyCuts = true)
{
    TransitionOptionsViewModel options;
    options.cut = shownCut;
    for (const auto& entry : TransitionKindTable::all)
        options.kinds.push_back({std::string(entry.title), std::string(entry.symbol), entry.kind, entry.kind == kind});
    options.curves = {{"Snappy", TransitionCurve::snappy, false},
                      {"Smooth", TransitionCurve::smooth, true},
                      {"Linear", TransitionCurve::linear, false}};
    options.selectedCurve = TransitionCurve::smooth;
    options.directions = {{"Left", "arrow.left", TransitionDirection::left, true},
                          {"Right", "arrow.right", TransitionDirection::right, false},
                          {"Up", "arrow.up", TransitionDirection::up, false},
                          {"Down", "arrow.down", TransitionDirection::down, false}};
    options.hasDirection = kind == TransitionKind::slide || kind == TransitionKind::wipe;
    options.supportsAudioCrossfade = kind != TransitionKind::fade && kind != TransitionKind::fadeWhite;
    options.crossfadesAudio = true;
    options.canApplyToAll = manyCuts;
    options.note = std::string(TransitionKindTable::of(kind).note);
    options.lengthText = "0.50 s";
    options.duration = 0.5;
    options.range = {0.2, 1.5};
    return options;
}

TransitionsViewModel withOptions(TransitionOptionsViewModel options)
{
    TransitionsViewModel view;
    view.options = std::move(options);
    return view;
}

double lightness(QRgb pixel) { return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3.0; }

bool near(QRgb pixel, const QColor& colour, int within = 24)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <= within;
}

// Menu: seven resting chips in the kinds' order, none dimmed though something is picked and carried, each 22
// high with its help as tooltip; the help line wraps within 220 points and the menu is no wider than it.
TEST(TransitionMenu, ListsTheSevenKindsAsRestingChipsOverAWrappedHelpLine)
{
    const TransitionsViewModel model = menuModel();
    ViewsRig rig(model);
    auto* menu = rig.host(new TransitionMenuView(rig.store->view()));
    QApplication::processEvents();

    std::vector<std::string> titles;
    for (TransitionChipView* chip : menu->chips()) {
        titles.push_back(chip->text().toStdString());
        EXPECT_FALSE(chip->isLifted());
        EXPECT_TRUE(chip->isEnabled());
        EXPECT_EQ(chip->box().height(), 22);
        EXPECT_EQ(chip->QWidget::height(), 22);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Dissolve", "Blur", "Fade", "White", "Slide", "Wipe", "Zoom"}));
    for (const auto& chip : model.menu) EXPECT_FALSE(chip.isDimmed);
    EXPECT_EQ(menu->chips()[5]->toolTip().toStdString(),
              "Wipe: A clean directional wipe reveals the next piece underneath.");

    auto* help = menu->findChild<DesignKit::WrappedText*>("transitionMenuHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->width(), 220);
    EXPECT_GE(help->lineCountFor(220), 3);
    EXPECT_EQ(help->height(), int(std::ceil(help->heightFor(220))));
    EXPECT_EQ(menu->width(), 220 + 2 * 14);
    snapshot(*menu, "transitions-menu");
}

// A press on a chip's padding, left of its symbol, chooses it.
TEST(TransitionMenu, AClickOnAChipsPaddingChoosesItsKind)
{
    ViewsRig rig(menuModel());
    auto* menu = rig.host(new TransitionMenuView(rig.store->view()));
    TransitionChipView* fade = menu->chips()[2];
    clickAt(fade, QPoint(3, 11));
    rig.store->receive(Transitions::View{Transitions::MenuChosen{TransitionKind::fade}});
}

// Resting: light letters on the raised box with its thin border and no shadow. Lifted: dark letters on a light
// box, and its shadow below it.
TEST(TransitionChips, RestingAndLiftedColoursAndShadowFromPixels)
{
    QWidget holder;
    holder.setAutoFillBackground(true);
    QPalette ground = holder.palette();
    ground.setColor(QPalette::Window, DesignKit::AppColor::canvas());
    holder.setPalette(ground);
    auto* resting = new TransitionChipView("Dissolve", "circle.lefthalf.filled", false, &holder);
    auto* lifted = new TransitionChipView("Dissolve", "circle.lefthalf.filled", true, &holder);
    resting->move(10, 10);
    resting->resize(resting->sizeHint());
    lifted->move(10, 50);
    lifted->resize(lifted->sizeHint());
    showAt(holder, 200, 110);
    const QImage picture = holder.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QRectF rest = resting->box().translated(resting->pos());
    const QRectF lift = lifted->box().translated(lifted->pos());
    EXPECT_EQ(lift.size(), rest.size());
    // Inside the padding, by the left edge, half way down.
    EXPECT_TRUE(near(picture.pixel(int(rest.left()) + 4, int(rest.center().y())), DesignKit::AppColor::raised()));
    EXPECT_TRUE(near(picture.pixel(int(lift.left()) + 4, int(lift.center().y())), DesignKit::AppColor::ink()));
    // The border: ink at 0.55 over raised is lighter than the fill.
    EXPECT_GT(lightness(picture.pixel(int(rest.center().x()), int(rest.top()))),
              lightness(picture.pixel(int(rest.center().x()), int(rest.top()) + 4)) + 20);
    // The letters: the lightest pixel of the resting text and the darkest of the lifted text.
    double restLightest = 0, liftDarkest = 255;
    for (int x = int(rest.left()) + 20; x < int(rest.right()) - 9; ++x) {
        for (int y = int(rest.top()) + 6; y < int(rest.bottom()) - 6; ++y) {
            restLightest = std::max(restLightest, lightness(picture.pixel(x, y)));
            liftDarkest = std::min(liftDarkest, lightness(picture.pixel(x, int(lift.top()) + (y - int(rest.top())))));
        }
    }
    EXPECT_GT(restLightest, 180);
    EXPECT_LT(liftDarkest, 80);
    // Below each box: the lifted chip darkens the canvas there, the resting one leaves it as it is.
    const double canvas = lightness(DesignKit::AppColor::canvas().rgb());
    const QRgb underResting = picture.pixel(int(rest.center().x()), int(rest.bottom()) + 4);
    const QRgb underLifted = picture.pixel(int(lift.center().x()), int(lift.bottom()) + 4);
    EXPECT_NEAR(lightness(underResting), canvas, 1);
    EXPECT_LT(lightness(underLifted), canvas - 1);
    EXPECT_TRUE(lifted->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(resting->testAttribute(Qt::WA_TransparentForMouseEvents));
    snapshot(holder, "transition-chips");
}

// A fade has neither Direction nor Crossfade audio; switched to Slide in the same popover both appear and it
// grows to hold them.
TEST(TransitionOptions, RowsComeAndGoWithTheKindInTheSamePopover)
{
    ViewsRig rig(withOptions(optionsOf(TransitionKind::fade)));
    auto* options = rig.host(new TransitionOptionsView(rig.store->view(), optionsOf(TransitionKind::fade)));
    EXPECT_EQ(options->QWidget::width(), 316);
    EXPECT_FALSE(options->directionRow()->isVisible());
    EXPECT_FALSE(options->crossfadeRow()->isVisible());
    const int fadeHeight = options->height();
    snapshot(*options, "transition-options-fade");

    options->showOptions(optionsOf(TransitionKind::slide));
    QApplication::processEvents();
    EXPECT_TRUE(options->directionRow()->isVisible());
    EXPECT_TRUE(options->crossfadeRow()->isVisible());
    EXPECT_GT(options->height(), fadeHeight + 40);
    EXPECT_EQ(options->directionButtons().size(), 4u);
    for (KindChipButton* button : options->directionButtons()) EXPECT_NEAR(button->width(), 67, 1);
    snapshot(*options, "transition-options-slide");
}

// Seven kinds in rows of three, three and one, in the kinds' order, the chosen one light.
TEST(TransitionOptions, TheKindsStandInRowsOfThreeThreeAndOne)
{
    ViewsRig rig(withOptions(optionsOf(TransitionKind::wipe)));
    auto* options = rig.host(new TransitionOptionsView(rig.store->view(), optionsOf(TransitionKind::wipe)));
    const auto& kinds = options->kindButtons();
    ASSERT_EQ(kinds.size(), 7u);
    std::map<int, int> perRow;
    for (KindChipButton* kind : kinds) ++perRow[kind->y()];
    std::vector<int> counts;
    for (const auto& [y, count] : perRow) counts.push_back(count);
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 1}));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i]->text().toStdString(), TransitionKindTable::all[i].title);
        EXPECT_EQ(kinds[i]->isChosen(), TransitionKindTable::all[i].kind == TransitionKind::wipe);
        EXPECT_EQ(kinds[i]->QWidget::height(), 22);
    }
    EXPECT_NEAR(kinds[0]->width(), (280 - 8) / 3.0, 1);
}

// With one cut the actions line holds only Remove, at its right end.
TEST(TransitionOptions, OneCutLeavesOnlyRemoveAtTheRightEnd)
{
    ViewsRig rig(withOptions(optionsOf(TransitionKind::dissolve, false)));
    auto* options = rig.host(new TransitionOptionsView(rig.store->view(), optionsOf(TransitionKind::dissolve, false)));
    EXPECT_FALSE(options->applyToAllButton()->isVisible());
    ASSERT_TRUE(options->removeButton()->isVisible());
    EXPECT_EQ(options->removeButton()->mapTo(options, QPoint(options->removeButton()->width(), 0)).x(), 316 - 18);
    snapshot(*options, "transition-options-one-cut");
}

// Every control sends its one block action naming the shown cut, the chosen kind, curve and direction too.
TEST(TransitionOptions, EveryControlSendsItsActionForTheShownCutAlsoWhenAlreadyChosen)
{
    const auto model = optionsOf(TransitionKind::slide);
    ViewsRig rig(withOptions(model));
    auto* options = rig.host(new TransitionOptionsView(rig.store->view(), model));
    click(options->kindButtons()[4]);
    rig.expectBlock(Block::OptionsKindChosen{shownCut, TransitionKind::slide});
    click(options->kindButtons()[0]);
    rig.expectBlock(Block::OptionsKindChosen{shownCut, TransitionKind::dissolve});
    click(options->curveRow()->chip(1));
    rig.expectBlock(Block::OptionsCurveChosen{shownCut, TransitionCurve::smooth});
    EXPECT_EQ(options->curveRow()->chosenIndex(), 1);
    click(options->curveRow()->chip(2));
    rig.expectBlock(Block::OptionsCurveChosen{shownCut, TransitionCurve::linear});
    // The row shows the model's curve until the model says otherwise.
    EXPECT_EQ(options->curveRow()->chosenIndex(), 1);
    click(options->directionButtons()[0]);
    rig.expectBlock(Block::OptionsDirectionChosen{shownCut, TransitionDirection::left});
    click(options->directionButtons()[3]);
    rig.expectBlock(Block::OptionsDirectionChosen{shownCut, TransitionDirection::down});
    click(options->previewButton());
    rig.expectBlock(Block::PreviewTapped{shownCut});
    click(options->applyToAllButton());
    rig.expectBlock(Block::ApplyToAllTapped{shownCut});
    click(options->removeButton());
    rig.expectBlock(Block::TakeOffTapped{shownCut});
}

// Two quick clicks on the crossfade row both send the opposite of the shown flag: the row keeps nothing.
TEST(TransitionOptions, TwoQuickCrossfadeClicksSendTheSameValueTwice)
{
    const auto model = optionsOf(TransitionKind::zoom);
    ViewsRig rig(withOptions(model));
    auto* options = rig.host(new TransitionOptionsView(rig.store->view(), model));
    click(options->crossfadeRow());
    click(options->crossfadeRow());
    rig.expectBlock(Block::OptionsCrossfadeAudioToggled{shownCut, false});
    rig.expectBlock(Block::OptionsCrossfadeAudioToggled{shownCut, false});
    EXPECT_TRUE(options->crossfadeRow()->isOn());
}

// A drag along the slider sends one raw value per move, each within 0.2 ... 1.5; the knob stays at the model's.
TEST(TransitionOptions, ASliderDragSendsEachRawValueAndTheKnobShowsTheModel)
{
    const auto model = optionsOf(TransitionKind::dissolve);
    ViewsRig rig(withOptions(model));
    auto* options = rig.host(new TransitionOptionsView(rig.store->view(), model));
    DesignKit::DotSlider* slider = options->slider();
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(20, y));
    for (int x = 40; x <= slider->width() - 10; x += 37) QTest::mouseMove(slider, QPoint(x, y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 10, y));
    int received = 0;
    double last = 0;
    for (const auto& action : rig.store->pending()) {
        rig.store->receive(action);
        const auto* changed = StoreKit::match<Block::Action, Block::View, Block::OptionsLengthChanged>(action);
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->cut, shownCut);
        EXPECT_GE(changed->seconds, 0.2);
        EXPECT_LE(changed->seconds, 1.5);
        EXPECT_GE(changed->seconds, last);
        last = changed->seconds;
        ++received;
    }
    EXPECT_GE(received, 4);
    EXPECT_DOUBLE_EQ(slider->value(), 0.5);
    auto moved = model;
    moved.duration = 1.1;
    options->showOptions(moved);
    EXPECT_DOUBLE_EQ(slider->value(), 1.1);
}

// A timeline panel over a store that takes whatever state the test hands it next.
struct HandedTimeline {
    using State = TL::State;
    using Action = TL::Action;
    StoreKit::Effect<Action> reduce(State& state, const Action&) const
    {
        if (*next) {
            state = std::move(**next);
            next->reset();
        }
        return StoreKit::Effect<Action>::none();
    }
    std::shared_ptr<std::optional<TL::State>> next = std::make_shared<std::optional<TL::State>>();
};

// The lifted chip floats over the panel with its box centred at the carry's point and takes no presses; it
// goes when the carry ends.
TEST(TimelinePanel, TheLiftedChipIsCentredAtTheCarrysPointAndGoesWithIt)
{
    auto state = TL::State::make(timelineID, EditorLayout{}, std::nullopt);
    state.parts = timelineParts(60);
    timelineLaid(state);
    state.transitions.view.lifted = LiftedChipViewModel{"Fade", "moon.fill", {400, 150}};
    HandedTimeline handed;
    StoreKit::Store<HandedTimeline> store(state, handed);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TimelineView(store.view(), false, &window);
    column->addWidget(panel);
    showAt(window, 1000, 330);

    TransitionChipView* chip = panel->liftedChip();
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(chip->isVisible());
    EXPECT_EQ(chip->text(), "Fade");
    EXPECT_TRUE(chip->isLifted());
    const QPointF centre = QPointF(chip->mapTo(panel, QPoint(0, 0))) + chip->box().center();
    EXPECT_NEAR(centre.x(), 400, 1);
    EXPECT_NEAR(centre.y(), 150, 1);
    EXPECT_TRUE(chip->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Over everything else of the panel.
    // Over every shown part of the panel it overlaps.
    const auto siblings = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto chipAt = siblings.indexOf(chip);
    for (qsizetype i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == chip || !siblings[i]->isVisible() || !siblings[i]->geometry().intersects(chip->geometry()))
            continue;
        EXPECT_LT(i, chipAt) << siblings[i]->objectName().toStdString();
    }
    saveSnapshot(window, "transition-lifted-chip");

    state.transitions.view.lifted.reset();
    *handed.next = state;
    store.send(TL::View{TL::OnAppear{}});
    QApplication::processEvents();
    EXPECT_FALSE(chip->isVisible());
}


} // namespace transition_views_tests
