/*
 * Builds the real ZoomSectionView on two live stores and checks which parts show, what its
 * controls send and how a drag on the aim picture begins and ends. SectionHarness replaces the use
 * cases with stubs, lays the zoom data, the aim data and a common track frame into the stores, and
 * only then creates the widget. Between widget and stores sit two scopes that log actions and pass
 * them on unchanged, so a test can compare the log while the state still moves. Tests that look at
 * one gesture clear the log first. The last test writes images for a person to look at.
 */
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayerPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayerViewUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Panel/PanelChipsView.h>
#include <EditorFeature/UI/Panel/PanelLabelView.h>
#include <EditorFeature/UI/Panel/PanelNoteView.h>
#include <EditorFeature/UI/Zooms/ZoomSectionView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Chip.h>
#include <DesignKit/ChipRow.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/InspectorCard.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/SwitchRow.h>

#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using Zooms = ZoomsReducer;
using ZoomAim = ZoomAimReducer;
using AimDrag = ZoomAimDragReducer;

namespace zoom_section_view_tests {

const Uuid sectionPlaced{{0xE1}};

TrackFrame sectionFrame(std::optional<EditorSelection> selection)
{
    TrackFrameInput input;
    // One piece covers the whole 10 seconds, so the zooms at 1 s and at 4 to 6 s both lie inside
    // the frame.
    input.reel = ReelMap{{{0, 10}}};
    input.duration = 10;
    input.width = 628;
    input.selection = std::move(selection);
    return TrackFrameMapper().map(input);
}

// A click zoom at 1 s and a placed zoom at 4...6 s (level 2, on a spot), or nothing at all.
ZoomsPart sectionZooms(bool hasPointer = true, bool isOn = true, bool onlyPlaced = false)
{
    ZoomsPart part;
    part.isOn = isOn;
    part.level = 2;
    part.levelText = zoomLevelText(2);
    part.hasPointer = hasPointer;
    // The click stretch and the clicks count below change together. With onlyPlaced the placed
    // zoom is the only stretch, which the "1 / 1" check relies on.
    if (!onlyPlaced) part.stretches.push_back({ZoomStretchID::clicks(1), 1, 2.5, false, std::nullopt});
    part.stretches.push_back({ZoomStretchID::placed(sectionPlaced), 4, 6, false, sectionPlaced});
    part.placed = {{sectionPlaced, 4, 6, 2, zoomLevelText(2), {2.5, 10}}};
    part.clicks = onlyPlaced ? 0 : 1;
    part.firstPlaced = sectionPlaced;
    return part;
}

ZoomAimPart sectionAim(bool hasPointer = true, std::optional<FoundationKit::Point> focus = FoundationKit::Point{0.3, 0.4})
{
    ZoomAimPart part;
    // Has the same id, span and level as the placed zoom in sectionZooms, because the two stores
    // must describe one and the same zoom. A focus of nullopt stands for following the pointer,
    // and a point for a fixed spot.
    part.placed[sectionPlaced] = AimPart{4, 6, 2, focus};
    part.hasPointer = hasPointer;
    // The aim picture takes its proportions from this shape; a later test compares its area with
    // 1920 / 1080.
    part.shape = {1920, 1080};
    return part;
}

// A still that shows where it is: a grid of coloured squares with a bright spot at (0.3, 0.4).
Picture sectionStill()
{
    auto image = std::make_shared<QImage>(640, 360, QImage::Format_RGB32);
    QPainter painter(image.get());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x)
            painter.fillRect(x * 40, y * 40, 40, 40, QColor::fromHsv((x * 22 + y * 9) % 360, 120, 150 + 10 * (y % 3)));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(0.3 * 640, 0.4 * 360), 20, 20);
    // Finishes painting before the image is handed on, so no painter is active on it when others
    // read it.
    painter.end();
    return {std::move(image)};
}

void sectionSettle()
{
    // Handling one event can post another, for example a store's answer that then changes the
    // layout. Several rounds and a short wait let such chains run out before anything is checked.
    for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
    QTest::qWait(10);
}

// Owns the stores, the logs and the window for one test case. The stubs and scopes capture this,
// so the harness has to stay where it was built. Members are destroyed in reverse order: the
// window goes first and takes the section with it, while the stores and logs that the section may
// still send to are alive.
struct SectionHarness {
    SectionHarness(ZoomsPart zooms, ZoomAimPart aim, std::optional<EditorSelection> selection)
    {
        auto inject = [this](StoreKit::DependencyValues& values) {
            values.set(StoreKit::UuidGenerator::incrementing());
            // Reports success without changing anything, so the data laid below stays as it is
            // when a control asks for an edit.
            values.set(ChangeRecordingUseCase{
                [](RecordingChange, Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> { co_return ChangeOutcome::done(); }});
            values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
            values.set(SignalRefusalUseCase{[]() -> AsyncKit::Task<void> { co_return; }});
            values.set(GetPlayheadUseCase{[]() -> AsyncKit::Task<PlayheadMoment> { co_return PlayheadMoment{5, 5}; }});
            values.set(GetPlayerViewUseCase{[](double) -> AsyncKit::Task<PlayerView> { co_return PlayerView{}; }});
            values.set(GetPlayerPictureUseCase{
                [this](double) -> AsyncKit::Task<std::optional<Picture>> { co_return still; }});
        };
        zoomsStore = std::make_unique<StoreKit::Store<Zooms>>(Zooms::State::make(Uuid{{0x78}}), Zooms{}, inject);
        aimStore = std::make_unique<StoreKit::Store<ZoomAim>>(ZoomAim::State::make(Uuid{{0x78}}), ZoomAim{}, inject);
        const TrackFrame frame = sectionFrame(selection);
        // Both stores receive the same frame and so the same selection. This happens before the
        // widget exists, so its first display already shows the finished state and the logs don't
        // contain these setup actions.
        zoomsStore->send(Zooms::Internal{Zooms::Laid{std::move(zooms), frame}});
        aimStore->send(ZoomAim::Internal{ZoomAim::Laid{std::move(aim), frame}});
        sectionSettle();

        auto notedZooms = zoomsStore->view().scope<Zooms::State, Zooms::Action>(
            [](const Zooms::State& s) -> const Zooms::State& { return s; },
            [this](Zooms::Action action) {
                // Keeps only what the view itself reports as a View action. The aim log below
                // takes every action passing through its scope, including the picture's size,
                // which is why the picture test clears it before a gesture.
                if (const auto* view = std::get_if<Zooms::View>(&action)) zoomsSent.push_back(*view);
                return action;
            });
        auto notedAim = aimStore->view().scope<ZoomAim::State, ZoomAim::Action>(
            [](const ZoomAim::State& s) -> const ZoomAim::State& { return s; },
            [this](ZoomAim::Action action) {
                aimSent.push_back(action);
                return action;
            });
        window.resize(287, 900);
        auto* stack = new QVBoxLayout(&window);
        stack->setContentsMargins(0, 0, 0, 0);
        section = new ZoomSectionView(notedZooms, notedAim);
        // The layout makes the window the section's parent, so the raw pointer is never deleted by
        // hand. The stretch after it takes up the spare height and leaves the section at its
        // natural size.
        stack->addWidget(section);
        stack->addStretch(1);
        window.show();
        sectionSettle();
    }

    // Asks about visibility relative to the window, so a hidden card also hides whatever is inside
    // it. A null widget counts as not shown, which lets tests pass parts that don't exist in the
    // current state.
    bool shows(QWidget* widget) const { return widget && widget->isVisibleTo(&window); }

    // The section on the inspector's own ground, as a person sees it.
    void snapshot(const std::string& name)
    {
        sectionSettle();
        const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
        ASSERT_TRUE(QDir().mkpath(folder));
        // Twice the pixels with a ratio of 2 keeps the logical size and gives a sharper image.
        QImage image(section->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // The render call leaves out the widget's own window background, so the ground has to be
        // filled in first; otherwise the pixels behind the cards would be undefined.
        image.fill(DesignKit::AppColor::canvas());
        section->render(&image, {}, {}, QWidget::DrawChildren);
        EXPECT_TRUE(image.save(folder + "/" + QString::fromStdString(name) + ".png"));
    }

    Picture still = sectionStill();
    std::unique_ptr<StoreKit::Store<Zooms>> zoomsStore;
    std::unique_ptr<StoreKit::Store<ZoomAim>> aimStore;
    std::vector<Zooms::View> zoomsSent;
    std::vector<ZoomAim::Action> aimSent;
    QWidget window;
    ZoomSectionView* section = nullptr;
};

// Wraps a drag action the way the aim store receives it, as the drag reducer's alternative inside
// the outer action, so that it can be compared with entries in aimSent.
ZoomAim::Action sectionDrag(AimDrag::View action)
{
    return ZoomAim::Action(std::in_place_type<AimDrag::Action>, AimDrag::Action(std::move(action)));
}

} // namespace zoom_section_view_tests

using namespace zoom_section_view_tests;

TEST(ZoomSectionView, CardsAndRowsShowByTheModels)
{
    const auto click = EditorSelection::zoom(ZoomStretchID::clicks(1));
    const auto placed = EditorSelection::zoom(ZoomStretchID::placed(sectionPlaced));
    struct Row {
        const char* name;
        ZoomsPart zooms;
        std::optional<EditorSelection> selection;
        // The rows below fill these by position, so a new flag belongs at the same place in every
        // row.
        bool selected, autoCard, clicksLevel, pickNote, hereSwitch, placedRows;
    };
    ZoomsPart none;
    none.levelText = zoomLevelText(2);
    const std::vector<Row> rows{
        {"no zooms, no pointer", none, std::nullopt, false, false, false, false, false, false},
        {"nothing picked", sectionZooms(), std::nullopt, true, true, true, true, false, false},
        {"automatic zoom off", sectionZooms(true, false), std::nullopt, true, true, false, true, false, false},
        {"no clicks", sectionZooms(true, true, true), std::nullopt, true, true, false, true, false, false},
        {"a click zoom", sectionZooms(), click, true, true, true, false, true, false},
        {"a placed zoom", sectionZooms(), placed, true, true, true, false, false, true},
        {"a placed zoom, no pointer", sectionZooms(false), placed, true, false, false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The aim data gets the same hasPointer as the zooms. If they differed, the automatic card
        // and the mode chips would follow different recordings.
        SectionHarness harness(row.zooms, sectionAim(row.zooms.hasPointer), row.selection);
        ZoomSectionView* s = harness.section;
        EXPECT_EQ(harness.shows(s->selectedCard()), row.selected);
        EXPECT_EQ(harness.shows(s->autoCard()), row.autoCard);
        EXPECT_TRUE(harness.shows(s->manualCard()));
        EXPECT_EQ(harness.shows(s->clicksLevel()), row.clicksLevel);
        EXPECT_EQ(harness.shows(s->pickNote()), row.pickNote);
        // The picked block shows for either kind of zoom, but its content differs: a click zoom
        // has just the switch, a placed one has level, aim and remove button.
        EXPECT_EQ(harness.shows(s->picked()), row.hereSwitch || row.placedRows);
        EXPECT_EQ(harness.shows(s->picked()->hereSwitch()), row.hereSwitch);
        EXPECT_EQ(harness.shows(s->picked()->level()), row.placedRows);
        EXPECT_EQ(harness.shows(s->picked()->looksAt()), row.placedRows);
        EXPECT_EQ(harness.shows(s->picked()->remove()), row.placedRows);
        // The aim picture of the spot, with chips only where the pointer was recorded.
        EXPECT_EQ(harness.shows(s->picked()->looksAt()->picture()), row.placedRows);
        EXPECT_EQ(harness.shows(s->picked()->looksAt()->modes()), row.placedRows && row.zooms.hasPointer);
    }

    // The only zoom picked: both steps disabled, drawn faint; with more, enabled in ink.
    SectionHarness only(sectionZooms(true, true, true), sectionAim(), placed);
    EXPECT_EQ(only.section->stepper()->label()->text(), "1 / 1");
    for (ZoomStepButton* button : {only.section->stepper()->back(), only.section->stepper()->forward()}) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->symbolColour(), DesignKit::AppColor::faint());
    }
    SectionHarness two(sectionZooms(), sectionAim(), std::nullopt);
    EXPECT_EQ(two.section->stepper()->label()->text(), "2 zooms");
    EXPECT_TRUE(two.section->stepper()->back()->isEnabled());
    EXPECT_EQ(two.section->stepper()->forward()->symbolColour(), DesignKit::AppColor::ink());
}

// Every control sends its one action; a chosen chip sends its level again.
TEST(ZoomSectionView, ControlsSendTheirActions)
{
    // Without a focus the zoom follows the pointer, which is why the first mode chip is expected
    // to be chosen further down.
    SectionHarness harness(sectionZooms(), sectionAim(true, std::nullopt), EditorSelection::zoom(ZoomStretchID::placed(sectionPlaced)));
    ZoomSectionView* s = harness.section;
    QTest::mouseClick(s->stepper()->forward(), Qt::LeftButton);
    QTest::mouseClick(s->stepper()->back(), Qt::LeftButton);
    ZoomLevelControlView* level = s->picked()->level();
    ASSERT_EQ(level->chips().size(), 3u);
    EXPECT_TRUE(level->chips()[1]->isChosen());
    // The zoom is at level 2 and the chips run 1.5, 2.0, 2.5, so this one is already chosen. It
    // must still send PlacedLevelChanged with 2.
    QTest::mouseClick(level->chips()[1], Qt::LeftButton);
    QTest::mouseClick(level->chips()[2], Qt::LeftButton);
    QTest::mouseClick(s->picked()->remove(), Qt::LeftButton);
    QTest::mouseClick(s->addButton(), Qt::LeftButton);
    QTest::mouseClick(s->clicksSwitch(), Qt::LeftButton);
    QTest::mouseClick(s->clicksLevel()->chips()[0], Qt::LeftButton);
    // Compares the whole log in order, so an extra or repeated action fails as well. The level
    // actions name the placed zoom even after the two steps, because the selection comes from the
    // laid frame.
    EXPECT_EQ(harness.zoomsSent,
              (std::vector<Zooms::View>{Zooms::StepZoom{true}, Zooms::StepZoom{false},
                                        Zooms::PlacedLevelChanged{sectionPlaced, 2}, Zooms::PlacedLevelChanged{sectionPlaced, 2.5},
                                        Zooms::RemoveTapped{sectionPlaced}, Zooms::AddTapped{}, Zooms::ClicksSwitchTapped{},
                                        Zooms::LevelChanged{1.5}}));

    // A slider drag: one level per value it reports.
    harness.zoomsSent.clear();
    DesignKit::DotSlider* slider = level->slider();
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, {2, y});
    // How many values a drag reports depends on the slider's width and steps, so the check below
    // asks for at least two and for the right kind of action, not for an exact list.
    for (const int x : {slider->width() / 3, slider->width() / 2}) QTest::mouseMove(slider, {x, y});
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {slider->width() / 2, y});
    EXPECT_GE(harness.zoomsSent.size(), 2u);
    for (const auto& sent : harness.zoomsSent) EXPECT_TRUE(std::holds_alternative<Zooms::PlacedLevelChanged>(sent));

    // The aim's chips: following the pointer is chosen, and each chip sends its mode.
    auto* modes = s->picked()->looksAt()->modes();
    ASSERT_NE(modes->row(), nullptr);
    ASSERT_EQ(modes->row()->chipCount(), 2);
    EXPECT_EQ(modes->row()->chip(0)->text(), "Follows the cursor");
    EXPECT_TRUE(modes->row()->chip(0)->isChosen());
    // Chip 1 sends true for a fixed spot and chip 0 sends false for following the pointer. The log
    // was not cleared before, so the comparison also shows that nothing else was sent to the aim
    // store up to here.
    QTest::mouseClick(modes->row()->chip(1), Qt::LeftButton);
    QTest::mouseClick(modes->row()->chip(0), Qt::LeftButton);
    EXPECT_EQ(harness.aimSent, (std::vector<ZoomAim::Action>{ZoomAim::View{ZoomAim::ModeChosen{true}},
                                                              ZoomAim::View{ZoomAim::ModeChosen{false}}}));
}

// A press without moving aims once at the press and lets go; the size went to the store when it showed.
TEST(ZoomSectionView, ThePictureAimsFromAPressAndLetsGoOnce)
{
    SectionHarness harness(sectionZooms(), sectionAim(), EditorSelection::zoom(ZoomStretchID::placed(sectionPlaced)));
    ZoomAimPictureView* picture = harness.section->picked()->looksAt()->picture();
    ASSERT_NE(picture, nullptr);
    const QSizeF area = picture->area().size();
    EXPECT_GT(area.width(), 100);
    // The tolerance leaves room for the area's sides being rounded to whole pixels.
    EXPECT_NEAR(area.width() / area.height(), 1920.0 / 1080, 0.02);
    EXPECT_EQ(harness.aimStore->state().aimSize, (FoundationKit::Size{area.width(), area.height()}));
    // The drag state holds its own copy of the size, and the two have to agree for a position in
    // the picture to mean the same in both.
    EXPECT_EQ(harness.aimStore->state().drag.aimSize, harness.aimStore->state().aimSize);
    EXPECT_EQ(picture->aim().picture, harness.still);

    harness.aimSent.clear();
    QTest::mouseClick(picture, Qt::LeftButton, {}, {12, 9});
    EXPECT_EQ(harness.aimSent, (std::vector<ZoomAim::Action>{sectionDrag(AimDrag::AimDragged{{12, 9}}),
                                                             sectionDrag(AimDrag::AimLetGo{})}));

    // A drag from outside the frame moves it; the picture stays the same widget and is scaled once.
    harness.aimSent.clear();
    QTest::mousePress(picture, Qt::LeftButton, {}, {5, 5});
    QTest::mouseMove(picture, {200, 100});
    // Lets the new focus travel through the store and back to the view in the middle of the drag.
    // If the view rebuilt the picture on such a change, the widget holding the mouse would be
    // gone.
    sectionSettle();
    EXPECT_EQ(harness.section->picked()->looksAt()->picture(), picture);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, {200, 100});
    // One action for the press, one for the move and one for letting go; the release adds no
    // further position.
    EXPECT_EQ(harness.aimSent.size(), 3u);
    EXPECT_EQ(harness.aimSent.back(), sectionDrag(AimDrag::AimLetGo{}));
    picture->repaint();
    picture->repaint();
    // repaint draws at once, so the still has been painted at least twice by now. A count of 1
    // means the scaled image is kept, and moving the frame does not scale it again.
    EXPECT_EQ(picture->scalings(), 1);

    // Hidden mid-drag, it still lets go, once.
    harness.aimSent.clear();
    QTest::mousePress(picture, Qt::LeftButton, {}, {30, 30});
    // Hiding has to end the drag by itself, as no release is sent here. Without that the store
    // would go on treating the drag as open.
    picture->hide();
    EXPECT_EQ(harness.aimSent, (std::vector<ZoomAim::Action>{sectionDrag(AimDrag::AimDragged{{30, 30}}),
                                                             sectionDrag(AimDrag::AimLetGo{})}));
}

// The blocks end one harness, with its window and stores, before the next is built. Apart from the
// checks in the last block, this test fails only if an image can't be written.
TEST(ZoomSectionView, PicturesForAPersonToJudge)
{
    {
        SectionHarness harness(sectionZooms(), sectionAim(), std::nullopt);
        harness.snapshot("zoom-section-nothing-picked");
    }
    {
        SectionHarness harness(sectionZooms(), sectionAim(), EditorSelection::zoom(ZoomStretchID::clicks(1)));
        harness.snapshot("zoom-section-click");
    }
    {
        SectionHarness harness(sectionZooms(), sectionAim(), EditorSelection::zoom(ZoomStretchID::placed(sectionPlaced)));
        ASSERT_NE(harness.section->picked()->looksAt()->picture(), nullptr);
        // Makes sure the still has reached the picture before the image is saved, so the file
        // doesn't show an empty frame.
        EXPECT_EQ(harness.section->picked()->looksAt()->picture()->aim().picture, harness.still);
        harness.snapshot("zoom-section-spot");
    }
}
