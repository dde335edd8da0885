/*
 * Checks the drawn side of the looks: a preview model must become the style the drawing surface
 * takes, the preview widget must pass its model through that same mapping, and a backdrop swatch
 * must show its ring without moving its tile. The mapper test compares whole style values against
 * ones written by hand. The view test then uses the mapper for its expected values, so it proves
 * the hand-over and leaves the fields to the mapper test. The swatch test reads single pixels of
 * grabbed images, which ties it to the swatch size it asserts first.
 */
#include "EditorViewHarness.h"

#include <EditorFeature/UI/Looks/CursorPreviewStyleMapper.h>
#include <EditorFeature/UI/Looks/CursorPreviewView.h>
#include <EditorFeature/UI/Panel/PanelSamples.h>

#include <DesignKit/AppColor.h>
#include <MediaKit/BackdropSwatch.h>
#include <MediaKit/CursorPreviewSurface.h>

#include <QGridLayout>

#include <gtest/gtest.h>

using namespace EditorFeature;
using namespace editor_view_harness;

namespace looks_preview_tests {

using Style = RodeDid::CursorStyle;

} // namespace looks_preview_tests

using namespace looks_preview_tests;

TEST(CursorPreviewStyleMapper, EveryFieldCrossesByNameOrUnchanged)
{
    struct Case {
        const char* name;
        CursorPreviewViewModel preview;
        Style style;
    };
    // Starts from a default model and applies only the case's change, so each row shows its whole
    // difference from the defaults.
    const auto preview = [](auto change) {
        CursorPreviewViewModel model;
        change(model);
        return model;
    };
    // Written out field by field, so the first case pins the model's own defaults: visible, system
    // shape, size 1, ink, smoothing 0 and no click effect. The values are positional; a field
    // added in the middle of the style shifts all that follow.
    const auto style = [](auto change) {
        Style value{true, Style::Shape::system, 1, Style::Tint::ink, 0, Style::ClickEffect::none, false, false, false,
                    std::nullopt, false};
        change(value);
        return value;
    };
    const Case cases[] = {
        {"the model's own defaults", preview([](auto&) {}), style([](auto&) {})},
        {"hidden", preview([](auto& m) { m.isVisible = false; }), style([](auto& s) { s.isVisible = false; })},
        {"an arrow, blue, pulsing", preview([](auto& m) {
             m.shape = CursorShape::arrow;
             m.tint = CursorTint::blue;
             m.click = ClickEffect::pulse;
         }),
         style([](auto& s) {
             s.shape = Style::Shape::arrow;
             s.tint = Style::Tint::blue;
             s.click = Style::ClickEffect::pulse;
         })},
        {"numbers unrounded and unheld", preview([](auto& m) {
             // Both numbers must arrive as the very same doubles. Holding smoothing at 0 or above
             // would turn -0.25 into 0, and rounding the size would lose its digits; either fails
             // the equality.
             m.size = 7.123456789;
             m.smoothing = -0.25;
         }),
         style([](auto& s) {
             s.size = 7.123456789;
             s.smoothing = -0.25;
         })},
        {"a picture kept with another shape", preview([](auto& m) {
             // The shape is a ring while a picture path is set: the mapper must carry the path and
             // its centring across even when the shape does not use them.
             m.shape = CursorShape::ring;
             m.imagePath = "/pictures/pointer.png";
             m.imageCentred = true;
             m.trail = m.hidesWhenIdle = m.shrinksOnPress = true;
             m.tint = CursorTint::pink;
             m.click = ClickEffect::ripple;
         }),
         style([](auto& s) {
             s.shape = Style::Shape::ring;
             s.imagePath = "/pictures/pointer.png";
             s.imageCentred = true;
             s.trail = s.hidesWhenIdle = s.shrinksOnPress = true;
             s.tint = Style::Tint::pink;
             s.click = Style::ClickEffect::ripple;
         })},
        {"image and the dot", preview([](auto& m) { m.shape = CursorShape::image; }),
         style([](auto& s) { s.shape = Style::Shape::image; })},
    };
    for (const Case& c : cases) EXPECT_EQ(CursorPreviewStyleMapper{}.map(c.preview), c.style) << c.name;
    // Every shape, tint and effect has its namesake.
    for (CursorShape shape : {CursorShape::system, CursorShape::arrow, CursorShape::dot, CursorShape::ring, CursorShape::image})
        EXPECT_EQ(toString(CursorPreviewStyleMapper{}.map(preview([&](auto& m) { m.shape = shape; })).shape), toString(shape));
    // The two tint enums are different types, so they are compared through their names, as the
    // shapes are above. A tint mapped to its neighbour, say amber to warm, would give another
    // name.
    for (CursorTint tint : {CursorTint::ink, CursorTint::black, CursorTint::warm, CursorTint::amber, CursorTint::green,
                            CursorTint::blue, CursorTint::pink})
        EXPECT_EQ(toString(CursorPreviewStyleMapper{}.map(preview([&](auto& m) { m.tint = tint; })).tint), toString(tint));
}

TEST(CursorPreviewView, DrawsWithNoTakePlayerAndTakesEveryNewLook)
{
    CursorPreviewViewModel look;
    look.shape = CursorShape::arrow;
    look.size = 2;
    CursorPreviewView view(look, PanelSamples());
    showAt(view, 260, MediaKit::CursorPreviewSurface::stripHeight);
    auto* surface = view.surface();
    // The constructor alone must have set the style; no setPreview has been called yet.
    EXPECT_EQ(surface->style(), CursorPreviewStyleMapper{}.map(look));
    EXPECT_EQ(surface->toolTip(), "Live preview of your cursor. Click anywhere inside to test clicks, or switch to Try.");
    EXPECT_EQ(surface->accessibleName(), "A sample of the cursor with these choices");
    const QImage drawn = view.grab().toImage();
    EXPECT_FALSE(drawn.isNull());

    // Only the visibility changes, and the style is read straight after the call, so setPreview
    // has to reach the surface without waiting for an event loop turn.
    look.isVisible = false;
    view.setPreview(look);
    EXPECT_FALSE(surface->style().isVisible);
}

TEST(BackdropSwatch, EveryGroundChosenAndNotKeepsItsPlaceAndRingsOnlyTheChosen)
{
    using Ground = RodeDid::Backdrop::Ground;
    const Ground grounds[] = {Ground::dots, Ground::paper, Ground::black, Ground::white, Ground::warm,
                              Ground::amber, Ground::green, Ground::blue, Ground::pink, Ground::image};
    QWidget sheet;
    // The layout belongs to the sheet and hands its widgets to the sheet as children, so the
    // swatches made with new below are freed with it.
    auto* grid = new QGridLayout(&sheet);
    grid->setSpacing(6);
    auto images = std::make_shared<MediaKit::CursorImages>();
    std::vector<MediaKit::BackdropSwatch*> swatches;
    for (int row = 0; row < 2; ++row) {
        int column = 0;
        for (Ground ground : grounds) {
            auto* swatch = new MediaKit::BackdropSwatch(ground, std::nullopt, images, row == 1);
            grid->addWidget(swatch, row, column++);
            // Filled row by row, so 0 to 9 are the plain swatches and 10 to 19 the chosen ones:
            // index i and index count + i show the same ground in both states.
            swatches.push_back(swatch);
        }
    }
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, DesignKit::AppColor::canvas());
    sheet.setPalette(palette);
    showAt(sheet, 10 * 50, 2 * 40);
    saveSnapshot(sheet, "backdrop-swatches");

    const std::size_t count = std::size(grounds);
    for (std::size_t i = 0; i < count; ++i) {
        auto* plain = swatches[i];
        auto* chosen = swatches[count + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(plain->size(), QSize(44, 32));
        EXPECT_EQ(chosen->size(), plain->size());
        // Pixel positions below equal widget positions only at a device pixel ratio of 1. In a
        // tile of 44 by 32, (22, 0) is the middle of the top edge and (22, 16) the centre.
        const QImage off = plain->grab().toImage();
        const QImage on = chosen->grab().toImage();
        // The ring's room is at the very edge; the tile's middle is the same either way.
        EXPECT_EQ(on.pixel(22, 0), DesignKit::AppColor::ink().rgb());
        EXPECT_NE(off.pixel(22, 0), DesignKit::AppColor::ink().rgb());
        EXPECT_EQ(on.pixel(22, 16), off.pixel(22, 16));
    }
    // A picture ground without its picture shows the symbol over the dots.
    const QImage dots = swatches[0]->grab().toImage();
    // With ten grounds this is index 9, the plain picture swatch. Both images come from the row
    // that is not chosen, so no ring adds to the difference.
    const QImage picture = swatches[count - 1]->grab().toImage();
    EXPECT_GT(TestSupport::largestChannelDifference(dots, picture), 40);
}
