/*
 * Drives a real AddMenuView with clicks and scrolls against a StoreKit TestStore, and checks both
 * the actions that reach the store and the pixels that are painted. A test builds a state with
 * opened() and gives it to MenuRig, which maps it, shows the window and lets the opening settle;
 * the test then acts on widgets and matches what follows with receive(). The state carries its own
 * mapped view model, so an expected change of anything the mapper reads has to end with relayed().
 * Some tests also write pictures of the widgets to the snapshot folder.
 */
#include <EditorFeature/Domain/UseCase/AddAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFileUseCase.h>
#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/UI/AddMenu/AddMenuView.h>
#include <EditorFeature/UI/AddMenu/AnglePickerView.h>
#include <EditorFeature/UI/Timeline/FlagPopover.h>

#include <CoordinatorsKit/Popover.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/LineButton.h>
#include <StoreKit/TestStore.h>
#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;

// Inside a namespace of their own, tests and all: twelve test files share a unit.
namespace add_menu_view_tests {

using FoundationKit::Uuid;
using Menu = AddMenuReducer;
using Facts = Carried::Recording;

// The recording the menu is open on. Its first byte differs from the 0xB0 that begins each rowId,
// so it never equals a candidate.
const Uuid openId{{0x0E}};

// A predictable identifier for row n: 0xB0, then n. The cast keeps the low eight bits, so numbers
// from 0 to 255 stay distinct.
Uuid rowId(int n)
{
    return Uuid{{0xB0, static_cast<unsigned char>(n)}};
}

// Recomputes s.view from the other fields. It must come last in a change, because s.view is a
// stored result and would still describe the fields as they were. Its signature also lets it be
// passed to receive() as it is, where no other change is expected.
void relayed(Menu::State& s)
{
    s.view = AddMenuViewModelMapper{}.map(
        AddMenuViewInput{s.part, s.input, s.candidates, s.pictures, s.showsAdd, s.isChoosing});
}

// Goes through the real mapper, so a row shows what the app would show. With the default facts a
// candidate is not refused; a test that wants a refusal passes its own.
AngleCandidatePart viewCandidate(int n, std::string name, Facts facts = {false, true, false, std::nullopt},
                                 bool hasSound = true)
{
    return AngleCandidatePartMapper{}.map(AngleCandidate{rowId(n), std::move(name), 75.5 + n,
                                                         RecordingSourceKind::camera, std::nullopt, hasSound, facts});
}

// One flat colour, so a pixel inside a drawn thumbnail can be compared however the picture was
// scaled or cropped.
Picture stripes(QColor colour)
{
    QImage image(240, 135, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return Picture{std::make_shared<const QImage>(std::move(image))};
}

// Paints at one pixel per point, so widget coordinates are image coordinates. Leaving out
// DrawWindowBackground keeps the canvas colour behind the widget's own drawing.
QImage rendered(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(DesignKit::AppColor::canvas());
    widget->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// The highest grey level, 0 to 255, where a single pixel decides. Text at full opacity pushes it
// up and faded text does not, which is how the tests tell the two apart. By qGray's weights (200,
// 60, 60) counts as 108.
int brightest(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) most = std::max(most, qGray(image.pixel(x, y)));
    return most;
}

// Counts pixels whose three channel differences add up to less than `within`. Differences of 15,
// 15 and 9 make 39 and count; 15, 15 and 10 make 40 and do not. The slack lets in softened edges
// of text.
int pixelsNear(const QImage& image, const QColor& colour, int within = 40)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < within)
                ++count;
        }
    return count;
}

// A failed ASSERT_TRUE here returns from this helper only; the calling test goes on.
void addMenuSnapshot(QWidget* widget, const std::string& name, QWidget* below = nullptr)
{
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    // As wide as the wider of the two, with a gap of 20 between them: 300 by 200 above 300 by 336
    // gives 300 by 556.
    const QSize size(std::max(widget->width(), below ? below->width() : 0),
                     widget->height() + (below ? below->height() + 20 : 0));
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    // Twice the pixels at a ratio of 2 keeps all positions below in points. Without the ratio the
    // widgets would fill only the top left quarter.
    image.setDevicePixelRatio(2);
    image.fill(DesignKit::AppColor::canvas());
    widget->render(&image, {}, {}, QWidget::DrawChildren);
    if (below) below->render(&image, QPoint(0, widget->height() + 20), {}, QWidget::DrawChildren);
    EXPECT_TRUE(image.save(folder + "/" + QString::fromStdString(name) + ".png"));
}

// The menu over a test store, in a shown window, its popover following the state.
struct MenuRig {
    // Declared before the window, so it is destroyed after it: the menu, a child of the window,
    // uses the store's view until it is deleted.
    std::unique_ptr<StoreKit::TestStore<Menu>> store;
    QWidget window;
    AddMenuView* menu = nullptr;

    // The open panel is cancelled; an angle is added at once; no still can be made. Unless `told`, what the
    // picker tells of the rows it shows, and the stills asked for, are taken as they come.
    explicit MenuRig(Menu::State state, bool told = false)
    {
        // Mapped before the store is made, so the menu's first reading already has its view model.
        relayed(state);
        store = std::make_unique<StoreKit::TestStore<Menu>>(state, Menu{}, [](StoreKit::DependencyValues& values) {
            values.set(ChooseFileUseCase{[](PickedFileKind) -> AsyncKit::Task<std::optional<std::filesystem::path>> {
                co_return std::nullopt;
            }});
            values.set(AddAngleUseCase{[](Guest, Uuid, std::optional<double>, bool) -> AsyncKit::Task<AngleOutcome> {
                co_return AngleOutcome::linedUp;
            }});
            values.set(GetRecordingPictureUseCase{[](Uuid) -> AsyncKit::Task<std::optional<Picture>> {
                co_return std::nullopt;
            }});
        });
        window.setAutoFillBackground(true);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, DesignKit::AppColor::canvas());
        window.setPalette(ground);
        auto* column = new QVBoxLayout(&window);
        // Takes up the free height, which puts the menu at the bottom right of the window.
        column->addStretch(1);
        window.resize(600, 500);
        window.show();
        window.activateWindow();
        // ASSERT cannot be used in a constructor, so a window that never becomes active is
        // reported and the setup carries on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Put in the active window, so a popover it opens does not take the activation first.
        menu = new AddMenuView(store->view(), &window);
        column->addWidget(menu, 0, Qt::AlignRight);
        menu->show();
        QApplication::processEvents();
        // Lets the opening's events and tasks run and then drops the actions they sent, so the
        // first receive() of a test meets only what the test caused. With `told` they stay for the
        // test to match.
        if (!told) {
            QApplication::processEvents();
            StoreKit::detail::drainMainExecutor();
            store->skipReceived();
        }
    }
    // Hides the window while the store and the menu are both alive, so whatever hiding sets off
    // still finds them.
    ~MenuRig() { window.hide(); }

    CoordinatorsKit::Popover* popover() const { return menu->popover().popover(); }
    AddMenuContentView* content() const { return menu->content(); }
    AnglePickerView* picker() const { return content()->picker(); }
    void click(QWidget* widget) const { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
};

// The menu already open on openId. An angleCount of 5 dims the angle item and 0 leaves it enabled.
// The view is not mapped yet: MenuRig does that, and a state used without a rig needs its own
// relayed().
Menu::State opened(int angleCount = 0, std::vector<AngleCandidatePart> candidates = {}, bool choosing = false)
{
    auto state = Menu::State::make(openId);
    state.part = {angleCount};
    state.input = AddMenuInput{Receiving{angleCount, 5, false, false}, false};
    state.candidates = std::move(candidates);
    state.showsAdd = true;
    state.isChoosing = choosing;
    return state;
}

TEST(AddMenuView, TheItemsGoToTheTimelineAndADimmedAngleIsFaintAndSilent)
{
    {
        // The block ends this rig before the second one has to become the active window.
        MenuRig rig(opened(5));
        ASSERT_TRUE(rig.popover() && rig.popover()->isVisible());
        EXPECT_EQ(rig.popover()->width(), 300);
        const auto& items = rig.content()->items();
        ASSERT_EQ(items.size(), 4u);
        auto* angle = items[0];
        EXPECT_FALSE(angle->isEnabled());
        EXPECT_LT(brightest(rendered(angle)), 110) << "the dimmed item is drawn faint";
        EXPECT_GT(brightest(rendered(items[1])), 200);
        rig.click(angle);
        EXPECT_TRUE(rig.store->pending().empty());
        addMenuSnapshot(rig.content(), "add-menu-dimmed");
    }
    MenuRig rig(opened(0));
    EXPECT_TRUE(rig.content()->items()[0]->isEnabled());
    addMenuSnapshot(rig.content(), "add-menu-items");
    rig.click(rig.content()->items()[1]);
    // One tap gives two actions in this order: the view's, which closes the menu, then the
    // delegate's, which carries the choice out.
    rig.store->receive(Menu::View{Menu::SoundTapped{}}, [](auto& s) {
        s.showsAdd = false;
        relayed(s);
    });
    rig.store->receive(Menu::Delegate{Menu::Chosen{AddChoice::sound}});
    QApplication::processEvents();
    EXPECT_FALSE(rig.popover()->isVisible());
}

// Rows keep the order of the candidates, so rows[i] is candidate i + 1: rows[1] is the silent one
// that can still be chosen, and rows[2] to rows[4] are refused by their facts.
TEST(AddMenuView, PickerRowsShowWhyTheyCannotBeTakenAndOnlyChoosableOnesSend)
{
    std::vector<AngleCandidatePart> candidates{
        viewCandidate(1, "Second camera, a long name that cannot fit in the row at all.mov"),
        viewCandidate(2, "Quiet side", {false, false, false, std::nullopt}, false),
        viewCandidate(3, "Still", {true, false, false, std::nullopt}, false),
        viewCandidate(4, "This one", {false, true, true, std::nullopt}),
        viewCandidate(5, "Top", {false, true, false, 3}),
    };
    auto state = opened(1, candidates, true);
    state.pictures[rowId(1)] = stripes(QColor(200, 60, 60));
    state.pictures[rowId(3)] = stripes(QColor(60, 200, 60));
    state.pictures[rowId(4)] = stripes(QColor(60, 60, 200));
    state.pictures[rowId(5)] = stripes(QColor(200, 200, 60));
    MenuRig rig(state);
    ASSERT_TRUE(rig.popover()->isVisible());
    EXPECT_FALSE(rig.content()->itemList()->isVisible());
    const auto& rows = rig.picker()->rows();
    ASSERT_EQ(rows.size(), 5u);

    const QColor warning = DesignKit::AppColor::warning();
    // A silent choosable candidate: in the warning colour, at full opacity, enabled.
    EXPECT_TRUE(rows[1]->isEnabled());
    // More than three pixels are asked for, so a few blended ones do not pass for text in the
    // warning colour.
    EXPECT_GT(pixelsNear(rendered(rows[1]), warning), 3);
    EXPECT_GT(brightest(rendered(rows[1])), 200);
    // With its sound: its facts faint.
    EXPECT_EQ(pixelsNear(rendered(rows[0]), warning), 0);
    // Refused: half opacity, disabled, silent.
    for (std::size_t i : {2u, 3u, 4u}) {
        EXPECT_FALSE(rows[i]->isEnabled()) << i;
        EXPECT_LT(brightest(rendered(rows[i])), 150) << i;
        rig.click(rows[i]);
    }
    EXPECT_TRUE(rig.store->pending().empty());

    // The snapshot: a refusal of each kind, a silent candidate, one still missing.
    auto full = opened(5, candidates, true);
    full.pictures = state.pictures;
    full.input = AddMenuInput{Receiving{5, 5, false, false}, false};
    relayed(full);
    // This state and the next differ from `full` only in their input, so a changed row comes from
    // the input alone.
    auto angling = full;
    angling.input = AddMenuInput{Receiving{1, 5, true, true}, false};
    relayed(angling);
    auto putting = full;
    putting.input = AddMenuInput{Receiving{1, 5, true, false}, false};
    relayed(putting);
    // A copy, so the rows added below do not touch the store's state.
    auto shown = rig.store->state().view.picker;
    for (const auto* other : {&full, &angling, &putting}) {
        // Candidate 1, which its own facts do not refuse: what its row shows here comes from the
        // state around it.
        auto refused = other->view.picker.rows[0];
        // The three copies would all carry rowId(1). The growing list gives them rowId(15),
        // rowId(16) and rowId(17).
        refused.id = rowId(10 + int(shown.rows.size()));
        shown.rows.push_back(refused);
    }
    // Every row, as the list would show it scrolled, under the popover's content.
    QWidget all;
    // Eight rows at a step of 42 make 336 points.
    all.resize(AddMenuContentView::width, int(shown.rows.size()) * 42);
    for (std::size_t i = 0; i < shown.rows.size(); ++i) {
        auto* row = new AngleCandidateRowView(&all);
        row->setRow(shown.rows[i]);
        row->setGeometry(0, int(i) * 42, AddMenuContentView::width, AngleCandidateRowView::rowHeight);
        row->show();
    }
    addMenuSnapshot(rig.content(), "add-angle-picker", &all);

    // Clicked last, because taking a candidate closes the picker.
    rig.click(rows[1]);
    rig.store->receive(Menu::View{Menu::CandidateTapped{rowId(2)}}, [](auto& s) {
        s.showsAdd = false;
        s.isChoosing = false;
        relayed(s);
    });
}

TEST(AddMenuView, NoCandidatesGiveNoListAndSixScroll)
{
    {
        MenuRig rig(opened(0, {}, true));
        auto* picker = rig.picker();
        // The rule goes with the list, while the file button stays: a file can be chosen without
        // any candidates.
        EXPECT_FALSE(picker->list()->isVisible());
        EXPECT_FALSE(picker->rule()->isVisible());
        EXPECT_TRUE(picker->fileButton()->isVisible());
        addMenuSnapshot(rig.content(), "add-angle-picker-empty");
        rig.click(picker->fileButton());
        rig.store->receive(Menu::View{Menu::FileTapped{}}, [](auto& s) {
            s.showsAdd = false;
            s.isChoosing = false;
            relayed(s);
        });
    }
    std::vector<AngleCandidatePart> six;
    for (int i = 0; i < 6; ++i) six.push_back(viewCandidate(i, "Take " + std::to_string(i)));
    MenuRig rig(opened(0, six, true));
    auto* list = rig.picker()->list();
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(rig.picker()->rule()->isVisible());
    // Six rows 42 apart need about 252 points, more than the 208 the list takes, so there is
    // something to scroll.
    EXPECT_EQ(list->height(), 208);
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
}

// A still that comes later fills the same row; the list stays where it was scrolled to.
TEST(AddMenuView, AStillArrivingLaterRepaintsItsRowInPlace)
{
    std::vector<AngleCandidatePart> seven;
    for (int i = 0; i < 7; ++i) seven.push_back(viewCandidate(i, "Take " + std::to_string(i)));
    MenuRig rig(opened(0, seven, true));
    auto* list = rig.picker()->list();
    // Scrolled to the end before the still arrives, so a rebuilt list would show up as a changed
    // scroll value.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const int scrolled = list->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    AngleCandidateRowView* last = rig.picker()->rows().back();
    // A point within the row's thumbnail, 29 across and half way down. It has the raised colour
    // until the still is drawn there.
    const QPoint thumb(6 + 23, AngleCandidateRowView::rowHeight / 2);
    EXPECT_EQ(rendered(last).pixel(thumb), DesignKit::AppColor::raised().rgb());

    const Picture arrived = stripes(QColor(230, 40, 160));
    rig.store->send(Menu::Internal{Menu::CandidatePicture{rowId(6), arrived}}, [&](auto& s) {
        s.pictures[rowId(6)] = arrived;
        relayed(s);
    });
    QApplication::processEvents();
    // The same widget, not a new one in its place: the row is updated where it stands.
    EXPECT_EQ(rig.picker()->rows().back(), last);
    const QColor drawn = rendered(last).pixelColor(thumb);
    EXPECT_NEAR(drawn.red(), 230, 4);
    EXPECT_NEAR(drawn.blue(), 160, 4);
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
}

// A long list: the picker tells the rows in sight and the next screenful, then the rows a scroll brings, each once
// and only while it has no still.
TEST(AddMenuView, ThePickerTellsTheRowsItShowsOnceEach)
{
    std::vector<AngleCandidatePart> forty;
    for (int i = 0; i < 40; ++i) forty.push_back(viewCandidate(i, "Take " + std::to_string(i)));
    auto state = opened(0, forty, true);
    state.pictures[rowId(1)] = stripes(QColor(200, 60, 60));
    MenuRig rig(state, true);
    // Lists `from` as given, then counts on from its last entry to `to`: ids({0, 2}, 9) is 0, 2, 3
    // and so on to 9, without row 1. `from` must not be empty, because its last entry is read.
    const auto ids = [](std::initializer_list<int> from, int to) {
        std::vector<Uuid> listed;
        for (int i : from) listed.push_back(rowId(i));
        for (int i = *std::prev(from.end()) + 1; i <= to; ++i) listed.push_back(rowId(i));
        return listed;
    };
    // 208 points in sight, rows 42 apart: rows 0 to 9 (416 points), but row 1 has its still.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.store->pending().empty(); }));
    const std::vector<Uuid> first = ids({0, 2}, 9);
    // No relayed() here, because `asked` is not among the mapper's inputs.
    rig.store->receive(Menu::View{Menu::RowsShown{first}}, [&](auto& s) { s.asked.insert(first.begin(), first.end()); });
    // The rig's use case finds no still, so each row asked for answers once with nullopt, in the
    // order asked, and the state stays as it was.
    for (const Uuid& id : first) rig.store->receive(Menu::Internal{Menu::CandidatePicture{id, std::nullopt}}, relayed);

    auto* bar = rig.picker()->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.store->pending().empty(); }));
    // At the end: its last rows, from the first one in sight.
    const int top = bar->value() / 42;
    const std::vector<Uuid> last = ids({top}, 39);
    rig.store->receive(Menu::View{Menu::RowsShown{last}}, [&](auto& s) { s.asked.insert(last.begin(), last.end()); });
    for (const Uuid& id : last) rig.store->receive(Menu::Internal{Menu::CandidatePicture{id, std::nullopt}}, relayed);
    // Back at the start: rows told before tell nothing.
    bar->setValue(0);
    // An action that must not come cannot be waited for, so two rounds of events give it the
    // chance to show up.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(rig.store->pending().empty());
}

TEST(AddMenuView, ClosedFromOutsideOnceAndTheButtonOnlyClosesWhileOpen)
{
    MenuRig rig(opened(0, {viewCandidate(1, "Side")}, true));
    ASSERT_TRUE(rig.popover()->isVisible());
    EXPECT_TRUE(rig.picker()->isVisible());
    EXPECT_FALSE(rig.content()->itemList()->isVisible());
    // The button itself still sends its tap while the picker shows.
    rig.menu->addButton()->click();
    rig.store->receive(Menu::View{Menu::AddTapped{}}, [](auto& s) {
        s.showsAdd = false;
        s.isChoosing = false;
        relayed(s);
    });
    QApplication::processEvents();
    EXPECT_FALSE(rig.popover()->isVisible());

    rig.click(rig.menu->addButton());
    // The same action opens what it closed before. isChoosing was cleared on closing, so the menu
    // opens on its items and not on the picker.
    rig.store->receive(Menu::View{Menu::AddTapped{}}, [](auto& s) {
        s.showsAdd = true;
        relayed(s);
    });
    ASSERT_TRUE(rig.popover()->isVisible());
    EXPECT_TRUE(rig.content()->itemList()->isVisible());
    // Closed from outside: one dismiss.
    rig.popover()->close();
    rig.store->receive(Menu::View{Menu::AddDismissed{}}, [](auto& s) {
        s.showsAdd = false;
        relayed(s);
    });
    EXPECT_TRUE(rig.store->pending().empty());

    // A press on the button while open reaches the popup, which closes: no tap.
    rig.click(rig.menu->addButton());
    rig.store->receive(Menu::View{Menu::AddTapped{}}, [](auto& s) {
        s.showsAdd = true;
        relayed(s);
    });
    ASSERT_TRUE(rig.popover()->isVisible());
    // The button's centre in the popover's coordinates, since an open popup is what receives the
    // mouse.
    const QPoint onButton =
        rig.popover()->mapFromGlobal(rig.menu->addButton()->mapToGlobal(rig.menu->addButton()->rect().center()));
    QTest::mouseClick(rig.popover(), Qt::LeftButton, {}, onButton);
    QApplication::processEvents();
    rig.store->receive(Menu::View{Menu::AddDismissed{}}, [](auto& s) {
        s.showsAdd = false;
        relayed(s);
    });
    // Neither a second dismiss nor an AddTapped, which would have opened the menu again.
    EXPECT_TRUE(rig.store->pending().empty());
}

} // namespace add_menu_view_tests
