#include "EditorRootFakes.h"
#include "EditorViewHarness.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFileUseCase.h>
#include <EditorFeature/UI/Looks/BackdropSectionView.h>
#include <EditorFeature/UI/Looks/CameraCornerPad.h>
#include <EditorFeature/UI/Looks/CameraSectionView.h>
#include <EditorFeature/UI/Looks/CursorPreviewView.h>
#include <EditorFeature/UI/Looks/CursorSectionView.h>
#include <EditorFeature/UI/Looks/LooksPartMapper.h>
#include <EditorFeature/UI/Panel/PanelLabelView.h>
#include <EditorFeature/UI/Panel/PanelNoteView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Chip.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/InspectorCard.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/SegmentedPill.h>
#include <DesignKit/SwitchRow.h>
#include <MediaKit/BackdropSwatch.h>
#include <MediaKit/CursorPreviewSurface.h>
#include <StoreKit/TestStore.h>

#include <TestSupport.h>

#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <source_location>

using namespace EditorFeature;
using namespace editor_view_harness;
using StoreKit::TestStore;

namespace looks_section_view_tests {

using Looks = LooksReducer;
using Capture = CameraCaptureReducer;

const FoundationKit::Uuid sectionRecording{{0x10, 0x31}};

// What the mapper makes of the sample recording with these looks.
LooksPart sectionPart(const CursorLook& cursor, bool hasPointer = true)
{
    // The look goes into the recording before mapping. The two overloads below map the sample
    // first and then replace one section, so all the rest of their part stays the sample's.
    EditedRecording recording = EditedRecording::preview();
    recording.cursor = cursor;
    recording.hasPointer = hasPointer;
    return LooksPartMapper{}.map(recording);
}
LooksPart sectionPart(const BackdropLook& backdrop)
{
    LooksPart part = LooksPartMapper{}.map(EditedRecording::preview());
    part.backdrop = LooksPartMapper{}.backdrop(backdrop);
    return part;
}
LooksPart sectionPart(const CameraLook& camera, bool hasCamera)
{
    // Whether there is a camera video at all is not part of the look, so it is given beside it. It
    // decides which of the section's parts are drawn.
    LooksPart part = LooksPartMapper{}.map(EditedRecording::preview());
    part.camera = LooksPartMapper{}.camera(camera, hasCamera);
    return part;
}

CursorLook visiblePointer(CursorShape shape = CursorShape::arrow)
{
    // The sample look supplies what is not named; visibility is set by hand because a hidden
    // pointer takes most of the section's controls away.
    CursorLook look = CursorLook::preview();
    look.isVisible = true;
    look.shape = shape;
    return look;
}

BackdropLook backdropLook(bool on, BackdropGround ground = BackdropGround::warm,
                          std::optional<std::string> picture = std::nullopt)
{
    // All numbers are fixed here, so the texts and sliders do not depend on the sample. Without a
    // picture path the picture ground can still be chosen.
    BackdropLook look;
    look.isOn = on;
    look.ground = ground;
    look.margin = 0.05;
    look.rounding = 0.02;
    look.shadow = 0.4;
    look.imagePath = std::move(picture);
    return look;
}

CameraLook cameraLook(bool on)
{
    // Both x and y at 1 mean the bottom right corner; the corner pad's test relies on that one
    // being chosen.
    CameraLook look;
    look.isOn = on;
    look.shape = CameraShape::squircle;
    look.size = 0.2;
    look.x = 1;
    look.y = 1;
    look.mirrored = true;
    return look;
}

// A section over a test store of the looks reducer: each press must come back as the view action, and a change
// it asks for as the answer; anything else sent fails the test.
struct SectionHarness {
    // Changes in the order they were asked for. The recording's id and the edit step are left out,
    // as the reducer's own tests check them.
    std::vector<RecordingChange> asked;
    std::unique_ptr<TestStore<Looks>> store;
    QWidget window;

    explicit SectionHarness(LooksPart part)
    {
        store = std::make_unique<TestStore<Looks>>(
            Looks::State{.id = sectionRecording, .part = std::move(part)}, Looks{},
            [this](StoreKit::DependencyValues& values) {
                values.set(ChangeRecordingUseCase{
                    [this](RecordingChange change, FoundationKit::Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
                        asked.push_back(std::move(change));
                        co_return ChangeOutcome::done();
                    }});
                // The open panel is cancelled.
                values.set(ChooseFileUseCase{
                    [](PickedFileKind) -> AsyncKit::Task<std::optional<std::filesystem::path>> { co_return std::nullopt; }});
            });
        // The panel's width. Text wrapping and tile columns depend on it, so it is held fixed
        // while the height is free.
        window.setFixedWidth(332);
        auto* stack = new QVBoxLayout(&window);
        stack->setContentsMargins(0, 0, 0, 0);
    }
    ~SectionHarness()
    {
        // The section holds a view of the store, so it must go first. Deleting a child widget also
        // takes it out of its window, so the window does not delete it a second time.
        delete section;
        store.reset();
    }

    template <class Section, class... Args>
    Section& host(Args&&... args)
    {
        // The store's view is passed as the first argument, ahead of what the caller gives. Host
        // one section per harness: only the one kept in `section` is deleted before the store.
        auto* made = new Section(store->view(), std::forward<Args>(args)...);
        section = made;
        window.layout()->addWidget(made);
        // The stretch takes up the spare height of the 1100 high window, so the section keeps its
        // own height instead of being pulled apart.
        static_cast<QVBoxLayout*>(window.layout())->addStretch(1);
        showAt(window, 332, 1100);
        return *made;
    }

    // The view sent exactly `action`; `answered` when it asks a change of the recording.
    void expectSent(Looks::View action, bool answered = true,
                    std::source_location where = std::source_location::current())
    {
        // The caller's place in the source is passed on, so a failure points at the line of the
        // test and not at this helper.
        store->receive(Looks::Action(action), {}, where);
        // Pass false for an action that asks for no change, such as a picture button: its panel is
        // cancelled here and nothing comes back.
        if (answered) store->receive(Looks::Internal{Looks::Answered{ChangeOutcome::done()}}, {}, where);
    }
    // A new part from the root.
    void update(LooksPart part)
    {
        // The root's way of bringing a new part. Handling the waiting events afterwards lets
        // layout and visibility settle before a test looks at the widgets.
        store->send(Looks::Internal{Looks::Updated{part}}, [&](Looks::State& state) { state.part = part; });
        QApplication::processEvents();
    }

    // Owned by the window like any child widget, but deleted early by the harness. Null until
    // something is hosted.
    QWidget* section = nullptr;
};

void click(QWidget* widget)
{
    // A failed ASSERT leaves only this helper, not the calling test; the expectSent that follows
    // then fails as well, because nothing was pressed.
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QPoint sliderPoint(DesignKit::DotSlider* slider, double fraction)
{
    // The knob's middle travels from 6 to width - 6. At a width of 212 and a fraction of 0.5 this
    // gives 6 + 0.5 * 200 = 106. The cut to whole pixels is why tests work out the expected value
    // from this point's x and not from the fraction.
    return QPoint(int(6 + fraction * (slider->width() - 12)), slider->height() / 2);
}

// Whether `upper` sits above `lower` in the window.
bool above(QWidget* upper, QWidget* lower)
{
    // Both are mapped to the window because their own y counts from different parents.
    return upper->mapTo(upper->window(), QPoint()).y() < lower->mapTo(lower->window(), QPoint()).y();
}

} // namespace looks_section_view_tests

using namespace looks_section_view_tests;

TEST(CursorSectionView, WithoutItsOwnPointerTheDefaultCardComesFirstAndTheRestStillSends)
{
    // A recording without its own pointer, as with an imported video.
    SectionHarness harness(sectionPart(visiblePointer(), false));
    auto& view = harness.host<CursorSectionView>();
    ASSERT_TRUE(view.defaultCard()->isVisible());
    ASSERT_FALSE(view.presetChips().empty());
    EXPECT_TRUE(above(view.defaultCard(), view.presetChips().front()));
    auto* note = view.defaultCard()->findChild<PanelNoteView*>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "Imported videos have no separate cursor track. Changes here preview live and save as "
                            "your default for new screen recordings.");
    // The other cards may offer a reset; this one holds only a note, so it must have no such
    // button.
    EXPECT_EQ(static_cast<DesignKit::InspectorCard*>(view.defaultCard())->resetButton(), nullptr);

    click(view.presetChips()[1]);
    // The expected value is read from the model at the same index, so this checks that chips and
    // model share one order without naming a preset.
    harness.expectSent(Looks::CursorPresetChosen{harness.store->state().part.cursor.presets[1].value});
    click(view.shapeTiles()[2]);
    harness.expectSent(Looks::CursorShapeChosen{harness.store->state().part.cursor.shapes[2].value});
    click(view.clickTiles()[1]);
    harness.expectSent(Looks::CursorClickChosen{harness.store->state().part.cursor.clicks[1].value});

    // With its own pointer the card goes and nothing else moves.
    harness.update(sectionPart(visiblePointer(), true));
    EXPECT_FALSE(view.defaultCard()->isVisible());
}

TEST(CursorSectionView, AHiddenPointerLeavesTheSwitchWithItsDetailAndThePresets)
{
    CursorLook hidden = visiblePointer();
    hidden.isVisible = false;
    SectionHarness harness(sectionPart(hidden));
    auto& view = harness.host<CursorSectionView>();
    // Kept to compare with later: after the update the very same widget must still be there, only
    // switched over and without its detail text.
    auto* showSwitch = view.showSwitch();
    EXPECT_TRUE(showSwitch->isVisible());
    EXPECT_FALSE(showSwitch->isOn());
    ASSERT_NE(showSwitch->detailText(), nullptr);
    EXPECT_EQ(showSwitch->detailText()->text(), "Hide the pointer completely in the video.");
    EXPECT_FALSE(view.shownParts()->isVisible());
    EXPECT_FALSE(view.motionCard()->isVisible());
    EXPECT_FALSE(view.clicksCard()->isVisible());
    EXPECT_FALSE(view.presetChips().empty());
    EXPECT_TRUE(view.presetChips().front()->isVisible());

    click(showSwitch);
    harness.expectSent(Looks::CursorSwitchTapped{Looks::CursorSwitch::visible});
    // The part shows the pointer hidden, so the tap has to ask for it to be visible.
    ASSERT_EQ(harness.asked, std::vector<RecordingChange>{RecordingChange{RecordingChange::Cursor{CursorChange{CursorChange::Visible{true}}}}});

    // The pointer shown again: the same switch, on and without detail, and every card back.
    harness.update(sectionPart(visiblePointer()));
    EXPECT_EQ(view.showSwitch(), showSwitch);
    EXPECT_TRUE(showSwitch->isOn());
    EXPECT_EQ(showSwitch->detailText(), nullptr);
    EXPECT_TRUE(view.shownParts()->isVisible());
    EXPECT_TRUE(view.motionCard()->isVisible());
    EXPECT_TRUE(view.clicksCard()->isVisible());
}

TEST(CursorSectionView, APictureShowsItsRowAndTheSystemsAndPicturesKeepTheirColours)
{
    struct Case {
        CursorShape shape;
        bool picture;
        bool colour;
    };
    const Case cases[] = {
        {CursorShape::image, true, false},
        {CursorShape::system, false, false},
        {CursorShape::arrow, false, true},
        {CursorShape::ring, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.shape)));
        CursorLook look = visiblePointer(c.shape);
        // Every case has a path, so the picture row must go by the chosen shape and not by whether
        // a picture is kept.
        look.imagePath = "/kept/pointer.png";
        SectionHarness harness(sectionPart(look));
        auto& view = harness.host<CursorSectionView>();
        EXPECT_EQ(view.pictureRow()->isVisible(), c.picture);
        EXPECT_EQ(view.colourRow()->isVisible(), c.colour);
        if (!c.picture) continue;
        EXPECT_EQ(view.pictureRow()->toolTip(), "Which part of the picture is the cursor's tip");
        EXPECT_EQ(view.pictureButton()->text(), "Choose picture…");
        click(view.pictureButton());
        // The panel comes back cancelled, so no change and no answer follow.
        harness.expectSent(Looks::CursorPictureTapped{}, false);
        auto* centre = view.anchors()->row()->chip(1);
        click(centre);
        harness.expectSent(Looks::CursorAnchorChosen{view.anchors()->chips()[1].value});
    }
}

TEST(CursorSectionView, TilesWithoutASymbolShowTheirOwnAndPresetChipsShowNone)
{
    LooksPart part = sectionPart(visiblePointer());
    auto& shapes = part.cursor.shapes;
    // Symbols are removed after mapping to bring out the view's own ones. One shape then gets a
    // symbol again, so both branches are seen in one row of tiles: the model's symbol wins where
    // there is one.
    for (auto& shape : shapes) shape.symbol.reset();
    shapes[1].symbol = "star";
    for (auto& click : part.cursor.clicks) click.symbol.reset();
    // The chips must leave these out, which is checked below by comparing their text with the bare
    // title.
    for (auto& preset : part.cursor.presets) preset.symbol = "sparkles";
    SectionHarness harness(part);
    auto& view = harness.host<CursorSectionView>();

    ASSERT_EQ(view.shapeTiles().size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const QString expected = i == 1 ? QString("star") : CursorSectionView::symbolOf(shapes[i].value);
        EXPECT_EQ(view.shapeTiles()[i]->symbol(), expected) << i;
        EXPECT_EQ(view.shapeTiles()[i]->isChosen(), shapes[i].isChosen);
    }
    EXPECT_EQ(CursorSectionView::symbolOf(CursorShape::system), "cursorarrow");
    EXPECT_EQ(CursorSectionView::symbolOf(CursorShape::image), "photo");
    const std::vector<QString> clickSymbols{"nosign", "dot.radiowaves.left.and.right", "circle.inset.filled"};
    ASSERT_EQ(view.clickTiles().size(), clickSymbols.size());
    for (std::size_t i = 0; i < clickSymbols.size(); ++i) EXPECT_EQ(view.clickTiles()[i]->symbol(), clickSymbols[i]);
    // A chip is its title alone.
    for (std::size_t i = 0; i < view.presetChips().size(); ++i)
        EXPECT_EQ(view.presetChips()[i]->text().toStdString(), part.cursor.presets[i].title);

    // Chosen tiles are inverted and without border: ink at the tile's edge; others a line border on canvas.
    for (auto* tile : view.shapeTiles()) {
        const QImage face = tile->grab().toImage();
        // The first point lies on the border in the middle of the top edge. The second is 4 pixels
        // in from the left at half height, inside the border but short of the symbol.
        const QColor edge = face.pixelColor(face.width() / 2, 0);
        const QColor inside = face.pixelColor(4, face.height() / 2);
        if (tile->isChosen()) {
            const QColor ink = DesignKit::AppColor::ink();
            // Two steps of play for each channel, so the check looks for ink without asking for
            // the exact colour.
            EXPECT_NEAR(edge.red(), ink.red(), 2);
            EXPECT_NEAR(edge.green(), ink.green(), 2);
            EXPECT_NEAR(edge.blue(), ink.blue(), 2);
        } else {
            EXPECT_EQ(inside, DesignKit::AppColor::canvas());
            EXPECT_NE(edge, inside);
        }
    }
}

TEST(CursorSectionView, SlidersSendEveryValueTheHandSetsAndTheirDefaultOnADoubleClick)
{
    SectionHarness harness(sectionPart(visiblePointer()));
    auto& view = harness.host<CursorSectionView>();
    struct Case {
        DesignKit::DotSlider* slider;
        std::function<Looks::View(double)> action;
        double defaultValue;
    };
    // The defaults are written as numbers and not read from the model, so a changed default shows
    // up here.
    const Case cases[] = {
        {view.sizeSlider(), [](double v) { return Looks::View{Looks::CursorSizeChanged{v}}; }, 1.6},
        {view.smoothingSlider(), [](double v) { return Looks::View{Looks::CursorSmoothingChanged{v}}; }, 0.45},
    };
    for (const Case& c : cases) {
        DesignKit::DotSlider* slider = c.slider;
        const double shown = slider->value();
        const auto range = slider->range();
        // The press alone already sends a value; the hand need not move first. The expected number
        // comes from the pixel pressed, by the slider's own conversion.
        QTest::mousePress(slider, Qt::LeftButton, {}, sliderPoint(slider, 0.2));
        harness.expectSent(c.action(DesignKit::DotSlider::valueAt(sliderPoint(slider, 0.2).x(), slider->width(), range)));
        for (double f : {0.3, 0.4, 0.5}) {
            QTest::mouseMove(slider, sliderPoint(slider, f));
            harness.expectSent(c.action(DesignKit::DotSlider::valueAt(sliderPoint(slider, f).x(), slider->width(), range)));
        }
        // The release is at the point of the last movement and sends nothing more: no action is
        // expected for it.
        QTest::mouseRelease(slider, Qt::LeftButton, {}, sliderPoint(slider, 0.5));
        // The knob shows the look, not the hand, until a new part comes.
        EXPECT_EQ(slider->value(), shown);
        // Made at 0.9 of the way, far from the default, so a slider that took the position instead
        // of its default value would be caught.
        QTest::mouseDClick(slider, Qt::LeftButton, {}, sliderPoint(slider, 0.9));
        harness.expectSent(c.action(c.defaultValue));
    }
}

TEST(CursorSectionView, QuickSizesSendExactlyTheirSizeWhateverTheSizeIs)
{
    CursorLook look = visiblePointer();
    // Lies between the quick sizes and equals none of them, so a chip that stepped from the
    // present size or rounded it would send the wrong number.
    look.size = 1.37;
    SectionHarness harness(sectionPart(look));
    auto& view = harness.host<CursorSectionView>();
    const std::vector<double> sizes{1.0, 1.5, 2.0};
    ASSERT_EQ(view.sizeChips().size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        click(view.sizeChips()[i]);
        harness.expectSent(Looks::CursorSizeChanged{sizes[i]});
    }
}

TEST(CursorSectionView, SwatchesSegmentsAndSwitchesSendTheirOwnAction)
{
    SectionHarness harness(sectionPart(visiblePointer()));
    auto& view = harness.host<CursorSectionView>();
    const auto& model = harness.store->state().part.cursor;
    ASSERT_EQ(view.tintSwatches().size(), model.tints.size());
    for (std::size_t i = 0; i < model.tints.size(); ++i) {
        EXPECT_EQ(view.tintSwatches()[i]->toolTip().toStdString(), model.tints[i].title);
        click(view.tintSwatches()[i]);
        harness.expectSent(Looks::CursorTintChosen{model.tints[i].tint});
    }
    EXPECT_EQ(view.motionPill()->selection(), model.motionPreset);
    // The fourth segment, counted from 0, must be cinematic, so this also holds the order of the
    // segments in place.
    click(view.motionPill()->segment(3));
    harness.expectSent(Looks::CursorMotionPresetChosen{CursorMotionPreset::cinematic});
    click(view.hidesSwitch());
    harness.expectSent(Looks::CursorSwitchTapped{Looks::CursorSwitch::hides});
    click(view.trailSwitch());
    harness.expectSent(Looks::CursorSwitchTapped{Looks::CursorSwitch::trail});
    click(view.shrinksSwitch());
    harness.expectSent(Looks::CursorSwitchTapped{Looks::CursorSwitch::shrinks});
    EXPECT_EQ(view.hidesSwitch()->detailText()->text(), "Fades out when still, returns before moving.");
}

// The hand drags across the window: the moves reach the slider through the press's grab, whatever parts arrive.
TEST(CursorSectionView, ADraggedSliderKeepsItsGrabAcrossNewParts)
{
    SectionHarness harness(sectionPart(visiblePointer()));
    auto& view = harness.host<CursorSectionView>();
    DesignKit::DotSlider* slider = view.sizeSlider();
    // Events go to the native window and not to the slider, so Qt itself has to find the receiver.
    // Sent straight to the slider, they would arrive even if its grab had been lost.
    QWindow* window = harness.window.windowHandle();
    const auto inWindow = [&](double fraction) { return slider->mapTo(&harness.window, sliderPoint(slider, fraction)); };
    const auto valueAt = [&](double fraction) {
        return DesignKit::DotSlider::valueAt(sliderPoint(slider, fraction).x(), slider->width(), slider->range());
    };

    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(0.1));
    harness.expectSent(Looks::CursorSizeChanged{valueAt(0.1)});
    // Grows by 0.4 before each movement, giving about 1.5, 1.9 and 2.3, so a really different part
    // arrives between any two movements of the hand.
    double size = 1.1;
    QPoint at;
    for (double fraction : {0.3, 0.5, 0.7}) {
        CursorLook look = visiblePointer();
        look.size = size += 0.4;
        harness.update(sectionPart(look));
        // Must be the same object: a section that built its sliders anew for each part would lose
        // the pressed one, and the grab with it.
        EXPECT_EQ(view.sizeSlider(), slider);
        // The new part is shown at once, although the button is still held down elsewhere on the
        // slider.
        EXPECT_EQ(slider->value(), harness.store->state().part.cursor.size);
        // Below the slider, over the quick sizes: the grab still takes it to the slider.
        at = inWindow(fraction) + QPoint(0, slider->height() + 6);
        // The point lies outside the slider, but its x still counts: it is mapped back into the
        // slider's coordinates and turned into a value as usual.
        QTest::mouseMove(window, at);
        harness.expectSent(Looks::CursorSizeChanged{DesignKit::DotSlider::valueAt(
            slider->mapFrom(&harness.window, at).x(), slider->width(), slider->range())});
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

TEST(BackdropSectionView, OffLeavesTheSwitchWithItsDetailAndOnShowsTheGroundsAndSliders)
{
    SectionHarness harness(sectionPart(backdropLook(false)));
    auto& view = harness.host<BackdropSectionView>(PanelSamples());
    // Held on to so that the update further down can be shown to switch over this same widget and
    // not a new one.
    auto* backdropSwitch = view.backdropSwitch();
    EXPECT_FALSE(backdropSwitch->isOn());
    ASSERT_NE(backdropSwitch->detailText(), nullptr);
    EXPECT_EQ(backdropSwitch->detailText()->text(), "Off shows the recording alone, edge to edge.");
    EXPECT_FALSE(view.onParts()->isVisible());
    // The other two cards stay usable.
    ASSERT_FALSE(view.presetChips().empty());
    // The values sent are compared with the model at the same index, so presets and shapes must be
    // laid out in the model's order.
    click(view.presetChips()[2]);
    harness.expectSent(Looks::BackdropPresetChosen{harness.store->state().part.backdrop.presets[2].value});
    click(view.shapes()->row()->chip(3));
    harness.expectSent(Looks::BackdropShapeChosen{harness.store->state().part.backdrop.shapes[3].value});
    click(backdropSwitch);
    harness.expectSent(Looks::BackdropSwitchTapped{});

    harness.update(sectionPart(backdropLook(true)));
    EXPECT_EQ(view.backdropSwitch(), backdropSwitch);
    EXPECT_TRUE(backdropSwitch->isOn());
    EXPECT_EQ(backdropSwitch->detailText(), nullptr);
    EXPECT_TRUE(view.onParts()->isVisible());
    const auto& model = harness.store->state().part.backdrop;
    // The labels show the model's ready texts; the view does not format the numbers itself.
    EXPECT_EQ(view.marginLabel()->valueLabel()->text().toStdString(), model.marginText);
    EXPECT_EQ(view.shadowLabel()->valueLabel()->text().toStdString(), model.shadowText);
    // The ground here is warm, and the picture button belongs to the picture ground alone.
    EXPECT_FALSE(view.pictureButton()->isVisible());
}

TEST(BackdropSectionView, EverySwatchGetsThePicturePathAndPressingSendsItsOwnGround)
{
    SectionHarness harness(sectionPart(backdropLook(true, BackdropGround::image, "/kept/ground.png")));
    auto& view = harness.host<BackdropSectionView>(PanelSamples());
    const auto& model = harness.store->state().part.backdrop;
    ASSERT_TRUE(model.showsPicture);
    EXPECT_TRUE(view.pictureButton()->isVisible());
    EXPECT_EQ(view.pictureButton()->text(), "Choose picture…");
    ASSERT_EQ(view.swatches().size(), model.grounds.size());
    for (std::size_t i = 0; i < model.grounds.size(); ++i) {
        auto* swatch = view.swatches()[i];
        SCOPED_TRACE(std::string(toString(model.grounds[i].ground)));
        // All swatches are given the path, not only the one that draws it, so a picture chosen
        // later needs no different set of swatches.
        EXPECT_EQ(swatch->imagePath(), std::optional<std::string>("/kept/ground.png"));
        // The two ground enums are different types and are compared by number, so their members
        // have to stay in the same order.
        EXPECT_EQ(int(swatch->ground()), int(model.grounds[i].ground));
        EXPECT_EQ(swatch->isChosen(), model.grounds[i].isChosen);
        EXPECT_EQ(swatch->toolTip().toStdString(), model.grounds[i].help);
    }
    click(view.swatches()[3]);
    harness.expectSent(Looks::GroundChosen{model.grounds[3].ground});
    click(view.pictureButton());
    harness.expectSent(Looks::BackdropPictureTapped{}, false);
    // The picture swatch is drawn without a picture too; only the button goes.
    harness.update(sectionPart(backdropLook(true)));
    EXPECT_FALSE(view.pictureButton()->isVisible());
    EXPECT_EQ(view.swatches().back()->ground(), RodeDid::Backdrop::Ground::image);
    // The first swatch is asked because the path must disappear from all of them, not just from
    // the picture's own.
    EXPECT_EQ(view.swatches().front()->imagePath(), std::nullopt);
}

TEST(BackdropSectionView, TheShadowSpansZeroToOneAndTheOthersTheirOwnRanges)
{
    LooksPart part = sectionPart(backdropLook(true));
    // The ranges are set by hand after mapping, so each slider can be seen to take the range meant
    // for it. The shadow gets only a value, as its range is expected to be 0 to 1 whatever the
    // part says.
    part.backdrop.marginRange = {0.01, 0.3};
    part.backdrop.roundingRange = {0, 0.12};
    part.backdrop.shadow = 0.25;
    for (auto& preset : part.backdrop.presets) preset.symbol = "sparkles";
    SectionHarness harness(part);
    auto& view = harness.host<BackdropSectionView>(PanelSamples());
    EXPECT_EQ(view.shadowSlider()->range(), (DesignKit::ValueRange{0, 1}));
    EXPECT_EQ(view.shadowSlider()->value(), 0.25);
    EXPECT_EQ(view.shadowSlider()->defaultValue(), part.backdrop.defaultShadow);
    EXPECT_EQ(view.marginSlider()->range(), (DesignKit::ValueRange{0.01, 0.3}));
    EXPECT_EQ(view.roundingSlider()->range(), (DesignKit::ValueRange{0, 0.12}));
    for (std::size_t i = 0; i < view.presetChips().size(); ++i)
        EXPECT_EQ(view.presetChips()[i]->text().toStdString(), part.backdrop.presets[i].title);

    struct Case {
        DesignKit::DotSlider* slider;
        std::function<Looks::View(double)> action;
        double defaultValue;
    };
    // Each slider is paired with its own action and default; two sliders wired the wrong way round
    // would send the other's action.
    const Case cases[] = {
        {view.marginSlider(), [](double v) { return Looks::View{Looks::MarginChanged{v}}; }, part.backdrop.defaultMargin},
        {view.roundingSlider(), [](double v) { return Looks::View{Looks::RoundingChanged{v}}; }, part.backdrop.defaultRounding},
        {view.shadowSlider(), [](double v) { return Looks::View{Looks::ShadowChanged{v}}; }, part.backdrop.defaultShadow},
    };
    for (const Case& c : cases) {
        const auto range = c.slider->range();
        QTest::mousePress(c.slider, Qt::LeftButton, {}, sliderPoint(c.slider, 0.3));
        harness.expectSent(c.action(DesignKit::DotSlider::valueAt(sliderPoint(c.slider, 0.3).x(), c.slider->width(), range)));
        QTest::mouseMove(c.slider, sliderPoint(c.slider, 0.6));
        harness.expectSent(c.action(DesignKit::DotSlider::valueAt(sliderPoint(c.slider, 0.6).x(), c.slider->width(), range)));
        QTest::mouseRelease(c.slider, Qt::LeftButton, {}, sliderPoint(c.slider, 0.6));
        // The double click is at the point the drag ended on, yet the default must be sent and not
        // that point's value.
        QTest::mouseDClick(c.slider, Qt::LeftButton, {}, sliderPoint(c.slider, 0.6));
        harness.expectSent(c.action(c.defaultValue));
    }
}

namespace looks_section_view_tests {

// The camera section over two test stores: the looks' and the capture's, whose first appearance is checked.
struct CameraHarness : SectionHarness {
    std::unique_ptr<TestStore<Capture>> capture;
    // Handed to the section by address, so it must stay in place as long as the section lives.
    CameraPreviewSlot cameraSlot;

    CameraHarness(LooksPart part, CameraCaptureTarget target) : SectionHarness(std::move(part))
    {
        Capture::State state;
        state.target = target;
        // The target stands both in the state and in its view model. This first state has passed
        // through no action that could bring the two into line, so both are set here.
        state.view.target = target;
        capture = std::make_unique<TestStore<Capture>>(state, Capture{}, EditorRootTests::injectIdleCamera);
    }
    ~CameraHarness()
    {
        // This class's members are destroyed before the base destructor runs, so the section has
        // to be deleted here, while capture and slot still exist. Clearing the pointer makes the
        // base's own delete do nothing.
        delete section;
        section = nullptr;
        capture.reset();
    }
    CameraSectionView& host()
    {
        // Named with its class because this host hides the base's template of the same name.
        auto& view = SectionHarness::host<CameraSectionView>(capture->view(), &cameraSlot);
        // Showing the window makes the section report its appearance. It is received here so that
        // each test starts with the capture already watching and no action left over.
        capture->receive(Capture::View{Capture::OnAppear{}}, [](Capture::State& state) { state.isObserving = true; });
        return view;
    }
};

} // namespace looks_section_view_tests

TEST(CameraSectionView, EachOfTheFourStatesDrawsItsParts)
{
    struct Case {
        const char* name;
        bool hasCamera;
        bool isOn;
        CameraCaptureTarget target;
        bool looks;
        bool cameraSwitch;
        bool placed;
        bool remove;
        const char* note;
    };
    const char* live = "Previewing shape live. Drag directly on the video while recording or afterwards.";
    const char* drag = "Or drag it on the picture to put it anywhere.";
    // For the first row only `looks` is read, since the loop goes on before the other columns.
    // Without a camera video, the overlay shows the looks but neither the switch nor the remove
    // button; hiding an existing one keeps those two and takes the placing away.
    const Case cases[] = {
        {"no camera video, a new track", false, true, CameraCaptureTarget::videoTrack, false, false, true, false, live},
        {"no camera video, the overlay", false, true, CameraCaptureTarget::overlay, true, false, true, false, live},
        {"shown, the overlay", true, true, CameraCaptureTarget::overlay, true, true, true, true, drag},
        {"shown, a new track", true, true, CameraCaptureTarget::videoTrack, true, true, true, true, drag},
        {"hidden", true, false, CameraCaptureTarget::overlay, true, true, false, true, drag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraHarness harness(sectionPart(cameraLook(c.isOn), c.hasCamera), c.target);
        auto& view = harness.host();
        EXPECT_TRUE(view.captureCard()->isVisible());
        EXPECT_EQ(view.looks()->isVisible(), c.looks);
        // The height asked for at the panel's width holds every control at its own height.
        if (view.hasHeightForWidth()) EXPECT_GE(view.heightForWidth(view.width()), view.minimumSizeHint().height());
        // The parts checked below sit inside the looks, so with those hidden there is nothing more
        // to tell apart.
        if (!c.looks) continue;
        EXPECT_EQ(view.cameraSwitch()->isVisible(), c.cameraSwitch);
        EXPECT_EQ(view.placedParts()->isVisible(), c.placed);
        EXPECT_EQ(view.positionCard()->isVisible(), c.placed);
        EXPECT_EQ(view.removeParts()->isVisible(), c.remove);
        // The line appears only between parts that are both there: it needs the tiles below and a
        // camera video whose switch stands above.
        EXPECT_EQ(view.tilesHairline()->isVisible(), c.placed && c.hasCamera);
        EXPECT_EQ(view.positionNote()->text().toStdString(), c.note);
        if (c.cameraSwitch) {
            const auto* detail = view.cameraSwitch()->detailText();
            // The explanation belongs to the camera when it is off; once it is shown, the switch
            // has no detail at all.
            EXPECT_EQ(detail != nullptr, !c.isOn);
            if (detail) EXPECT_EQ(detail->text(), "Keeps your webcam overlay visible on the video.");
        }
        if (c.placed) {
            EXPECT_TRUE(view.mirrorSwitch()->isVisible());
            EXPECT_EQ(view.mirrorSwitch()->detailText()->text(),
                      "Shows you the way you see yourself in one. Off shows you as others see you.");
            EXPECT_EQ(view.shapeTiles().size(), harness.store->state().part.camera.shapes.size());
        }
    }
}

TEST(CameraSectionView, EveryControlSendsItsActionAndShapesFallBackToTheirSymbol)
{
    LooksPart part = sectionPart(cameraLook(true), true);
    // Without symbols of their own the first four tiles must use the view's; the fifth gets one
    // back, which must win over the view's own.
    for (auto& shape : part.camera.shapes) shape.symbol.reset();
    part.camera.shapes[4].symbol = "person.crop.square";
    CameraHarness harness(part, CameraCaptureTarget::overlay);
    auto& view = harness.host();
    const std::vector<QString> symbols{"circle", "app", "square", "rectangle", "person.crop.square"};
    ASSERT_EQ(view.shapeTiles().size(), symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) EXPECT_EQ(view.shapeTiles()[i]->symbol(), symbols[i]);
    // Three equal columns.
    EXPECT_EQ(view.shapeTiles()[0]->width(), view.shapeTiles()[2]->width());
    // Five tiles in three columns: 0 to 2 fill the first row, 3 and 4 share the second, and tile 3
    // starts below tile 0.
    EXPECT_EQ(view.shapeTiles()[3]->y(), view.shapeTiles()[4]->y());
    EXPECT_EQ(view.shapeTiles()[0]->x(), view.shapeTiles()[3]->x());

    click(view.shapeTiles()[4]);
    harness.expectSent(Looks::CameraShapeChosen{part.camera.shapes[4].value});
    click(view.cameraSwitch());
    harness.expectSent(Looks::CameraSwitchTapped{});
    click(view.mirrorSwitch());
    harness.expectSent(Looks::MirrorTapped{});
    click(view.removeButton());
    harness.expectSent(Looks::RemoveCameraTapped{});
    auto* slider = view.sizeSlider();
    EXPECT_EQ(slider->value(), part.camera.size);
    // The double click is in the middle of the slider, but the model's default size must be sent.
    QTest::mouseDClick(slider, Qt::LeftButton, {}, sliderPoint(slider, 0.5));
    harness.expectSent(Looks::CameraSizeChanged{part.camera.defaultSize});
}

TEST(CameraSectionView, EachComingOnScreenTellsTheCaptureWhichStartsWatchingOnce)
{
    CameraHarness harness(sectionPart(cameraLook(true), false), CameraCaptureTarget::overlay);
    auto& view = harness.host();
    // Coming back on screen reports again. The state is expected unchanged this time, as the
    // capture already watches from the first appearance.
    view.hide();
    view.show();
    QApplication::processEvents();
    harness.capture->receive(Capture::View{Capture::OnAppear{}});
    // A finished capture watches nothing any more.
    harness.capture->send(Capture::Internal{Capture::SceneFinished{}}, [](Capture::State& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
    view.hide();
    view.show();
    QApplication::processEvents();
    // The section still reports, as it knows nothing of the end, but the finished capture must not
    // begin to watch again.
    harness.capture->receive(Capture::View{Capture::OnAppear{}});
}

TEST(CameraCornerPad, DrawsOnlyTheCornersItHasAndSendsAPressedCornerEachTime)
{
    CameraHarness harness(sectionPart(cameraLook(true), true), CameraCaptureTarget::overlay);
    auto& view = harness.host();
    CameraCornerPad* pad = view.cornerPad();
    const auto corners = harness.store->state().part.camera.corners;
    ASSERT_EQ(corners.size(), 4u);
    // The chosen corner (bottom right), pressed twice, sends its numbers both times.
    ASSERT_TRUE(corners[3].isChosen);
    // Buttons follow the model's order, row by row: 0 top left, 1 top right, 2 bottom left, 3
    // bottom right.
    EXPECT_TRUE(pad->button(3)->isChosen());
    for (int press = 0; press < 2; ++press) {
        click(pad->button(3));
        harness.expectSent(Looks::CornerTapped{corners[3].across, corners[3].down});
    }
    click(pad->button(0));
    harness.expectSent(Looks::CornerTapped{corners[0].across, corners[0].down});
    EXPECT_EQ(pad->button(1)->toolTip().toStdString(), corners[1].title);
    // Corners sit in the pad's corners, 8 pt in.
    EXPECT_EQ(pad->button(0)->pos(), QPoint(8, 8));
    // QRect::bottomRight gives the last pixel inside, one less than x + width. A gap of 8
    // therefore reads as width - 9, or 271 in a pad 280 wide.
    EXPECT_EQ(pad->button(3)->geometry().bottomRight(), QPoint(pad->width() - 9, pad->height() - 9));

    struct Case {
        std::size_t count;
        std::vector<bool> drawn;
    };
    // Two corners leave the last two buttons hidden; a fifth corner has no button and is passed
    // over.
    const Case cases[] = {{0, {false, false, false, false}}, {2, {true, true, false, false}}, {5, {true, true, true, true}}};
    for (const Case& c : cases) {
        std::vector<CameraCornerViewModel> given;
        for (std::size_t i = 0; i < c.count; ++i)
            given.push_back({"corner " + std::to_string(i), double(i % 2), double(i / 2), false});
        CameraCornerPad alone(given, [](const CameraCornerViewModel&) {});
        showAt(alone, 280, 92);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(alone.button(i)->isVisible(), c.drawn[i]) << c.count << " " << i;
        // The four buttons exist whatever the number of corners given; those without a corner are
        // hidden, not left out, so an index from 0 to 3 stays valid.
        EXPECT_EQ(alone.findChildren<CameraCornerButton*>().size(), 4);
    }
}

namespace looks_section_view_tests {

// A column of the panel's width on the canvas, holding one section.
QWidget* snapshotColumn(QWidget* section, QWidget* above = nullptr)
{
    // The layout makes both widgets children of the column, so whoever takes the column owns them
    // too. With 16 on each side, 300 of the 332 remain for the section.
    auto* column = new QWidget;
    column->setFixedWidth(332);
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    palette.setColor(QPalette::Window, DesignKit::AppColor::canvas());
    column->setPalette(palette);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(16);
    if (above) stack->addWidget(above);
    stack->addWidget(section);
    return column;
}

// Collects columns and draws them into one picture. It uses plain stores, because here the
// sections are only shown and no actions are checked.
struct SnapshotSheet {
    // Held by pointer so that a store stays where it is when the vector grows; the sections
    // already made keep views of it.
    std::vector<std::unique_ptr<StoreKit::Store<Looks>>> stores;
    std::vector<std::unique_ptr<StoreKit::Store<Capture>>> captures;
    CameraPreviewSlot cameraSlot;
    // Last, so the sections go before their stores.
    std::vector<std::unique_ptr<QWidget>> columns;

    // Takes over the column; it must be on the heap and have no other owner.
    void add(QWidget* column) { columns.emplace_back(column); }
    LooksStore store(LooksPart part)
    {
        stores.push_back(std::make_unique<StoreKit::Store<Looks>>(Looks::State{.id = sectionRecording, .part = part}));
        return stores.back()->view();
    }
    CameraCaptureStore capture(CameraCaptureTarget target)
    {
        Capture::State state;
        state.target = target;
        state.view.target = target;
        captures.push_back(std::make_unique<StoreKit::Store<Capture>>(state, Capture{}, EditorRootTests::injectIdleCamera));
        return captures.back()->view();
    }
    // Each column on its own, as tall as its wrapped texts need at the panel's width, then side by side.
    void save(const std::string& name)
    {
        std::vector<QImage> pictures;
        int tallest = 0;
        for (auto& column : columns) {
            // Shown twice on purpose: the first time at a generous height so that the layout is
            // worked out at 332, then at the height it asks for. heightForWidth gives -1 when a
            // layout does not depend on its width, and the larger value is then the size hint.
            showAt(*column, 332, 1600);
            showAt(*column, 332, std::max(column->heightForWidth(332), column->sizeHint().height()));
            // Lets the event loop run for a while, so that changes still under way are finished
            // before the picture is taken.
            QTest::qWait(400);
            pictures.push_back(column->grab().toImage());
            tallest = std::max(tallest, pictures.back().height());
        }
        const int gap = 12;
        // Each column takes 332 + 12 and the last needs no gap after it: three columns give 3 *
        // 344 - 12 = 1020.
        const QSize size(int(pictures.size()) * (332 + gap) - gap, tallest);
        QImage joined(size * pictures.front().devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        joined.setDevicePixelRatio(pictures.front().devicePixelRatio());
        // Grey shows in the gaps and below the shorter columns, so the edges of each column can be
        // seen against the canvas colour.
        joined.fill(QColor(128, 128, 128));
        QPainter painter(&joined);
        for (std::size_t i = 0; i < pictures.size(); ++i) painter.drawImage(QPointF(double(i) * (332 + gap), 0), pictures[i]);
        // The painter has to let go of the image before it is saved.
        painter.end();
        const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(joined.save(folder + "/" + QString::fromStdString(name) + ".png"));
    }
};

} // namespace looks_section_view_tests

// For a person to judge: each section in its states side by side at the panel's width.
TEST(LooksSections, SnapshotsOfEachSectionInItsStates)
{
    {
        SnapshotSheet sheet;
        CursorLook picture = visiblePointer(CursorShape::image);
        picture.imagePath = "/kept/pointer.png";
        CursorLook hidden = visiblePointer();
        hidden.isVisible = false;
        // The picture's column is also the one without its own pointer, so three columns cover the
        // plain section, the one with the default card and the hidden one.
        for (const auto& [look, hasPointer] : {std::pair{visiblePointer(), true}, std::pair{picture, false},
                                               std::pair{hidden, true}}) {
            const LooksPart part = sectionPart(look, hasPointer);
            // Made from the same part as the section below it, so both show one look. Its height
            // is fixed, or the column could stretch it.
            auto* preview = new CursorPreviewView(part.preview, PanelSamples());
            preview->setFixedHeight(MediaKit::CursorPreviewSurface::stripHeight);
            sheet.add(snapshotColumn(new CursorSectionView(sheet.store(part)), preview));
        }
        sheet.save("looks-cursor");
    }
    {
        SnapshotSheet sheet;
        // The third look has the picture ground but no picture path, so its swatch is drawn
        // without a picture.
        for (const auto& look : {backdropLook(false), backdropLook(true), backdropLook(true, BackdropGround::image)})
            sheet.add(snapshotColumn(new BackdropSectionView(sheet.store(sectionPart(look)), PanelSamples())));
        sheet.save("looks-backdrop");
    }
    {
        SnapshotSheet sheet;
        struct Column {
            bool hasCamera;
            bool isOn;
            CameraCaptureTarget target;
        };
        // A shown camera appears once only: with an existing camera video, the test of the states
        // expects the same parts for both targets.
        for (const Column& c : {Column{false, true, CameraCaptureTarget::videoTrack},
                                Column{false, true, CameraCaptureTarget::overlay},
                                Column{true, true, CameraCaptureTarget::overlay},
                                Column{true, false, CameraCaptureTarget::overlay}})
            sheet.add(snapshotColumn(new CameraSectionView(sheet.store(sectionPart(cameraLook(c.isOn), c.hasCamera)),
                                                           sheet.capture(c.target), &sheet.cameraSlot)));
        sheet.save("looks-camera");
    }
}

