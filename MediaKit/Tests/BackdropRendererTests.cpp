/*
 * Tests the ground, shadow, hairline and hole drawn around the picture, first through the pure
 * calculations and then by reading pixels. The pixel tests mostly go through backdrop(), which
 * paints one look on a 400 × 300 canvas with the frame at 60..340 by 40..240. Pixel bytes are read
 * in the order blue, green, red, alpha, so index 1 is green and index 3 is opacity.
 */
#include "DrawingFixtures.h"

#include <MediaKit/BackdropRenderer.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/ExportDrawing.h>

#include "TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace MediaKit;
using namespace DrawingFixtures;
using Ground = RodeDid::Backdrop::Ground;

TEST(BackdropRenderer, DotGridIsCentredAndSymmetric)
{
    struct Case {
        FoundationKit::Size size;
        BackdropRenderer::DotGrid grid;
    };
    // Spacing is a 44th of the height but at least 4, whole cells are counted, and the leftover is
    // split between both sides. For 38 × 26, 26 / 44 is under 4, so 9 × 6 cells take 36 × 24 and
    // leave a margin of 1 all round. At 1080 high the 44 rows fit exactly and y0 is 0.
    const Case cases[] = {
        {{38, 26}, {4, 9, 6, 1, 1, 0.052 * 4}},
        {{1920, 1080}, {1080.0 / 44, 78, 44, (1920 - 1080.0 / 44 * 78) / 2, (1080 - 1080.0 / 44 * 44) / 2, 0.052 * 1080 / 44}},
    };
    for (const auto& c : cases) {
        const auto grid = BackdropRenderer::dotGrid(c.size);
        EXPECT_DOUBLE_EQ(grid.spacing, c.grid.spacing);
        EXPECT_EQ(grid.columns, c.grid.columns);
        EXPECT_EQ(grid.rows, c.grid.rows);
        EXPECT_NEAR(grid.x0, c.grid.x0, 1e-9);
        EXPECT_NEAR(grid.y0, c.grid.y0, 1e-9);
        EXPECT_NEAR(grid.radius, c.grid.radius, 1e-12);
    }
}

TEST(BackdropRenderer, LightGroundsAndGradientColours)
{
    // Walks every ground in the case list, so a newly added one is expected to be dark until this
    // condition names it.
    for (const auto ground : RodeDid::CaseList<Ground>::values)
        EXPECT_EQ(BackdropRenderer::isLight(ground), ground == Ground::paper || ground == Ground::white)
            << toString(ground);
    EXPECT_EQ(BackdropRenderer::colours(Ground::warm), (BackdropRenderer::Colours{{1.0, 0.62, 0.42}, {0.9, 0.27, 0.36}}));
    EXPECT_EQ(BackdropRenderer::colours(Ground::pink), (BackdropRenderer::Colours{{1.0, 0.66, 0.82}, {0.69, 0.36, 0.9}}));
    for (const auto ground : {Ground::dots, Ground::paper, Ground::black, Ground::image})
        EXPECT_EQ(BackdropRenderer::colours(ground), (BackdropRenderer::Colours{{0.05, 0.05, 0.05}, {0.05, 0.05, 0.05}}));
}

TEST(BackdropRenderer, ShadowStrengthAndOutlineWidth)
{
    // A strength of 0.01 or less draws no shadow at all, and anything above 1 is capped at 1.
    const std::pair<double, std::optional<double>> strengths[] = {
        {0, std::nullopt}, {-1, std::nullopt}, {0.005, std::nullopt}, {0.01, std::nullopt},
        {0.011, 0.011},    {0.5, 0.5},         {3, 1},
    };
    for (const auto& [shadow, drawn] : strengths) EXPECT_EQ(BackdropRenderer::shadowStrength(shadow), drawn) << shadow;
    // The width is 0.0011 of the size but never thinner than one device pixel, which is 1 / scale:
    // at scale 2 that is 0.5.
    EXPECT_DOUBLE_EQ(BackdropRenderer::outlineWidth(200, 2), 0.5);  // the device pixel beats 0.22
    EXPECT_DOUBLE_EQ(BackdropRenderer::outlineWidth(200, 1), 1);
    EXPECT_DOUBLE_EQ(BackdropRenderer::outlineWidth(1080, 1), 1080 * 0.0011);
}

namespace {

// The defaults matter to the tests below, whose pixel positions are chosen against this frame and
// its corner radius of 16.
Frame backdrop(RodeDid::Backdrop look, bool hole, FoundationKit::Rect frame = {60, 40, 280, 200}, double radius = 16)
{
    Frame out(400, 300);
    CursorImages images;
    ExportDrawing::paint(out, true, [&](QPainter& p) {
        BackdropRenderer::draw(look, {400, 300}, frame, radius, images, 1, hole, p);
    });
    return out;
}

} // namespace

TEST(BackdropRenderer, HoleIsTransparentAndTheRestOpaque)
{
    RodeDid::Backdrop look;
    look.shadow = 1;
    const Frame holed = backdrop(look, true);
    // All four points lie inside the frame. (70, 50) is in the corner square but about 8 from the
    // arc's centre at (76, 56), so within the radius of 16.
    for (const auto [x, y] : {std::pair{200, 140}, {62, 140}, {200, 238}, {70, 50}})
        EXPECT_EQ(at(holed, x, y)[3], 0) << x << "," << y;  // ground and shadow under it cleared too
    // (61, 41) is inside the frame's rectangle but about 21 from that same centre, so the ground
    // must still show there.
    for (const auto [x, y] : {std::pair{5, 5}, {61, 41}, {395, 295}})
        EXPECT_EQ(at(holed, x, y)[3], 255) << x << "," << y;  // the rounded corner is outside the hole

    // Without the hole the frame's area is filled with an opaque near-black, 0.03 × 255 = 7.65.
    const Frame filled = backdrop(look, false);
    EXPECT_EQ(at(filled, 200, 140)[3], 255);
    EXPECT_NEAR(at(filled, 200, 140)[1], 0.03 * 255, 1);
}

TEST(BackdropRenderer, ShadowFallsBelowTheFrame)
{
    RodeDid::Backdrop look;
    look.ground = Ground::white;
    look.shadow = 0;
    // On white the ground itself reads 255 everywhere, so any darker pixel comes from the shadow.
    const Frame plain = backdrop(look, true);
    look.shadow = 1;
    const Frame shadowed = backdrop(look, true);
    EXPECT_EQ(at(plain, 200, 246)[1], 255);
    EXPECT_LT(at(shadowed, 200, 246)[1], 235) << "just under the frame";
    // Row 246 starts 6 below the bottom edge at 240, while row 34 ends 5 above the top edge at 40.
    // The upper sample is slightly nearer the frame and still has to be lighter, so the shadow
    // must be shifted down.
    EXPECT_LT(at(shadowed, 200, 246)[1], at(shadowed, 200, 34)[1]) << "darker below than above";
    // Below the 0.01 threshold the picture must match the one without a shadow pixel for pixel.
    look.shadow = 0.005;
    EXPECT_EQ(differingPixels(backdrop(look, true), plain), 0);
}

TEST(BackdropRenderer, HairlineIsDarkOnLightGroundsAndLightOnDarkOnes)
{
    RodeDid::Backdrop look;
    look.shadow = 0;
    // The frame's top edge at y = 40.5 exactly: the line of width 1 around it covers row 39.
    const FoundationKit::Rect frame{60, 40, 280, 200};
    look.ground = Ground::white;
    // A tenth of black over white leaves 0.9. The shadow is off, so nothing else can darken this
    // row.
    EXPECT_NEAR(at(backdrop(look, true, frame), 200, 39)[1], 255 * 0.9, 2);
    look.ground = Ground::black;
    // White at 0.16 over black gives about 41.
    EXPECT_NEAR(at(backdrop(look, true, frame), 200, 39)[1], 255 * 0.16, 2);
    look.ground = Ground::image;  // no picture: dots ground, still a light line
    // The dark ground alone would read about 12, so more than 40 needs the light line on top.
    EXPECT_GT(at(backdrop(look, true, frame), 200, 39)[1], 40);
}

TEST(BackdropRenderer, PictureGroundFillsAndCropsEqually)
{
    // The image has to exist as a file because the ground is given a path, not a picture.
    const auto folder = TestSupport::makeTempFolder();
    // 4:3, red top quarter, blue bottom quarter.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // Each painter is a temporary that ends with its statement, so the next can open the same
    // image and save() finds the drawing finished.
    QPainter(&picture).fillRect(0, 0, 400, 75, Qt::red);
    QPainter(&picture).fillRect(0, 225, 400, 75, Qt::blue);
    const auto file = folder / "ground.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));

    CursorImages images;
    Frame canvas(160, 90);
    ExportDrawing::paint(canvas, true, [&](QPainter& p) {
        BackdropRenderer::ground(Ground::image, file.string(), {160, 90}, images, p);
    });
    // Scaled by 0.4 to 160 × 120, 15 cut at the top and at the bottom.
    EXPECT_GT(at(canvas, 80, 5)[2], 200);
    // The scale is the larger of 160 / 400 and 90 / 300, so the width fits and the height
    // overflows by 30.
    EXPECT_GT(at(canvas, 80, 45)[1], 200);
    EXPECT_GT(at(canvas, 80, 85)[0], 200);
    EXPECT_GT(at(canvas, 80, 20)[1], 200) << "the red band ends 15 below the top";

    // A path that cannot be loaded must not leave the canvas empty.
    Frame missing(40, 30);
    ExportDrawing::paint(missing, true, [&](QPainter& p) {
        BackdropRenderer::ground(Ground::image, (folder / "gone.png").string(), {40, 30}, images, p);
    });
    // The dots ground is a flat 0.05 grey between its dots, and 0.05 × 255 = 12.75 is stored as
    // 12.
    EXPECT_EQ(at(missing, 0, 0)[1], 12) << "the dots ground instead";
}
