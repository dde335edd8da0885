#include "DrawingFixtures.h"

#include <MediaKit/CursorImages.h>
#include <MediaKit/CursorRenderer.h>
#include <MediaKit/ExportDrawing.h>

#include "TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace MediaKit;
using namespace DrawingFixtures;
using RodeDid::CursorKind;
using Shape = RodeDid::CursorStyle::Shape;
using Tint = RodeDid::CursorStyle::Tint;

TEST(CursorRenderer, SpriteKeysAndSizes)
{
    // Unit 1.6 (1 × size 1.6), device 2: half side ceil(ceil(70.4) × 2) = 142, reach 71.
    EXPECT_EQ(CursorRenderer::spriteHalfSide(1.6, 2), 142);
    EXPECT_EQ(CursorRenderer::spriteKey(Shape::arrow, CursorKind::arrow, Tint::ink, 1.6, 1.6, 2, 0),
              (CursorRenderer::SpriteKey{Shape::arrow, CursorKind::arrow, Tint::ink, 6, 13, 8, 0}));
    CursorRenderer::clearSprites();
    const auto sprite = CursorRenderer::cachedSprite(Shape::arrow, CursorKind::arrow, Tint::ink, 1.6, 1.6, 2, 0);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->image.width(), 284);
    EXPECT_EQ(sprite->image.height(), 284);
    EXPECT_DOUBLE_EQ(sprite->reach, 71);

    struct Press {
        Shape shape;
        CursorKind kind;
        double press;
        int key;
    };
    const Press presses[] = {
        {Shape::ring, CursorKind::arrow, 0.5, 10}, {Shape::ring, CursorKind::arrow, 0.52, 10},
        {Shape::ring, CursorKind::arrow, 0.53, 11}, {Shape::ring, CursorKind::text, 0.53, 0},
        {Shape::dot, CursorKind::arrow, 0.53, 0},   {Shape::arrow, CursorKind::link, 1, 0},
    };
    for (const auto& p : presses)
        EXPECT_EQ(CursorRenderer::spriteKey(p.shape, p.kind, Tint::ink, 1, 1, 1, p.press).pressKey, p.key) << p.press;
    // Below 1 the device counts as 1.
    EXPECT_EQ(CursorRenderer::spriteKey(Shape::dot, CursorKind::arrow, Tint::ink, 1, 1, 0.5, 0).deviceKey, 4);
    EXPECT_EQ(CursorRenderer::spriteHalfSide(1, 0.5), 44);
}

TEST(CursorRenderer, SpritesOutOfBoundsAreNotCachedAndTheCacheEmptiesWhenFull)
{
    CursorRenderer::clearSprites();
    EXPECT_EQ(CursorRenderer::spriteHalfSide(4, 3), 528);
    EXPECT_FALSE(CursorRenderer::cachedSprite(Shape::arrow, CursorKind::arrow, Tint::ink, 4, 4, 3, 0));
    EXPECT_FALSE(CursorRenderer::cachedSprite(Shape::arrow, CursorKind::arrow, Tint::ink, 0.05, 0.05, 1, 0));
    EXPECT_FALSE(CursorRenderer::cachedSprite(Shape::arrow, CursorKind::arrow, Tint::ink, NAN, 1, 1, 0));
    EXPECT_EQ(CursorRenderer::cachedSpriteCount(), 0u);

    // 65 scales with 65 different keys: after the 65th, only it is left.
    for (int i = 0; i < 65; ++i)
        ASSERT_TRUE(CursorRenderer::cachedSprite(Shape::dot, CursorKind::arrow, Tint::blue, 1, 0.5 + i / 8.0, 1, 0));
    EXPECT_EQ(CursorRenderer::cachedSpriteCount(), 1u);
    // Same key, same sprite.
    const auto a = CursorRenderer::cachedSprite(Shape::ring, CursorKind::arrow, Tint::ink, 1, 1, 1, 0.5);
    const auto b = CursorRenderer::cachedSprite(Shape::ring, CursorKind::arrow, Tint::ink, 1, 1, 1, 0.52);
    EXPECT_EQ(a->image.cacheKey(), b->image.cacheKey());
}

namespace {

struct Canvas {
    Frame frame = flat(200, 200, QColor(40, 40, 40));
    Frame blank = frame.copy();
    int drawn() const { return differingPixels(frame, blank); }
};

Canvas drawOnce(const RodeDid::CursorPath& path, const RodeDid::CursorStyle& style, double at,
                const RodeDid::CursorTrack::Picture* picture = nullptr, CursorImages* images = nullptr)
{
    Canvas canvas;
    CursorImages own;
    std::map<std::string, RodeDid::CursorTrack::Picture> pictures;
    if (picture) pictures["p"] = *picture;
    ExportDrawing::paint(canvas.frame, false, [&](QPainter& p) {
        CursorRenderer::draw(path, pictures, style, images ? *images : own, at, p, {{200, 200}, 1, 1});
    });
    return canvas;
}

} // namespace

TEST(CursorRenderer, DrawsNothingWhenHiddenEmptyOrAbsent)
{
    auto track = restingTrack(0.5, 0.5, 2, {{0.5, 0.6, 0, 0.5, 0.5}});
    const auto path = DrawingFixtures::path(track, 2);
    RodeDid::CursorStyle style;
    EXPECT_GT(drawOnce(path, style, 0.7).drawn(), 100);
    style.isVisible = false;
    EXPECT_EQ(drawOnce(path, style, 0.7).drawn(), 0) << "not even ripples";
    EXPECT_EQ(drawOnce(RodeDid::CursorPath(), RodeDid::CursorStyle(), 0.7).drawn(), 0);
    track.looks = {{0, CursorKind::absent, std::nullopt}};
    EXPECT_EQ(drawOnce(DrawingFixtures::path(track, 2), RodeDid::CursorStyle(), 0.7).drawn(), 0);
}

TEST(CursorRenderer, FarOutsideOnlyTheRipplesShow)
{
    // Clicked in the middle, then gone far to the right.
    RodeDid::CursorTrack track;
    track.t = {0, 0.1, 0.11, 2};
    track.x = {0.5, 0.5, 5, 5};
    track.y = {0.5, 0.5, 0.5, 0.5};
    track.clicks = {{0.05, 0.08, 0, 0.5, 0.5}};
    const auto path = DrawingFixtures::path(track, 2);
    RodeDid::CursorStyle style;
    style.trail = true;
    const Canvas withRipple = drawOnce(path, style, 0.3);
    EXPECT_GT(withRipple.drawn(), 50);
    style.click = RodeDid::CursorStyle::ClickEffect::none;
    EXPECT_EQ(drawOnce(path, style, 0.3).drawn(), 0);
}

TEST(CursorRenderer, PicturesFallBackToTheDrawnShape)
{
    const auto folder = TestSupport::makeTempFolder();
    std::filesystem::create_directories(folder / "cursors");
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((folder / "cursors" / "red.png").string())));

    auto track = restingTrack(0.5, 0.5, 2);
    track.looks = {{0, CursorKind::arrow, std::string("p")}};
    const auto path = DrawingFixtures::path(track, 2);
    RodeDid::CursorStyle arrowStyle;
    arrowStyle.shape = Shape::arrow;
    const Canvas arrow = drawOnce(path, arrowStyle, 1);

    RodeDid::CursorStyle system = arrowStyle;
    system.shape = Shape::system;
    const RodeDid::CursorTrack::Picture good{"red.png", 10, 10, 0, 0};
    const RodeDid::CursorTrack::Picture gone{"gone.png", 10, 10, 0, 0};
    CursorImages images(folder);
    CursorImages noFolder;
    // Recorded picture: drawn s × 10 from the hot spot.
    const Canvas recorded = drawOnce(path, system, 1, &good, &images);
    EXPECT_GT(at(recorded.frame, 105, 105)[2], 200);
    EXPECT_LT(at(recorded.frame, 105, 105)[1], 40);
    // Unreadable, no folder, name not in the table: the arrowhead.
    EXPECT_EQ(differingPixels(drawOnce(path, system, 1, &gone, &images).frame, arrow.frame), 0);
    EXPECT_EQ(differingPixels(drawOnce(path, system, 1, &good, &noFolder).frame, arrow.frame), 0);
    EXPECT_EQ(differingPixels(drawOnce(path, system, 1).frame, arrow.frame), 0);

    RodeDid::CursorStyle image = arrowStyle;
    image.shape = Shape::image;
    EXPECT_EQ(differingPixels(drawOnce(path, image, 1).frame, arrow.frame), 0) << "no picture path";
    image.imagePath = (folder / "nothing.png").string();
    EXPECT_EQ(differingPixels(drawOnce(path, image, 1).frame, arrow.frame), 0);
    image.imagePath = (folder / "cursors" / "red.png").string();
    image.imageCentred = true;
    const Canvas centred = drawOnce(path, image, 1);
    EXPECT_GT(at(centred.frame, 95, 95)[2], 200) << "30 × 1.6 high, centred on the pointer";

    // A link changes the dot, not the arrow.
    track.looks = {{0, CursorKind::link, std::nullopt}};
    EXPECT_EQ(differingPixels(drawOnce(DrawingFixtures::path(track, 2), arrowStyle, 1).frame, arrow.frame), 0);
}

TEST(CursorRenderer, PressShrinksAndFillsTheRing)
{
    // Fully pressed at 0.5 (rise 0.045 s, held until 0.6).
    const auto track = restingTrack(0.5, 0.5, 2, {{0.4, 0.6, 0, 0.5, 0.5}});
    const auto path = DrawingFixtures::path(track, 2);
    ASSERT_DOUBLE_EQ(path.press(0.5), 1);
    RodeDid::CursorStyle style;
    style.shape = Shape::ring;
    style.click = RodeDid::CursorStyle::ClickEffect::none;
    style.shrinksOnPress = false;
    // Ring centre: fill at 0.14 at rest, 0.54 pressed, of near-white over dark grey.
    const int rest = at(drawOnce(path, style, 0.1).frame, 100, 100)[1];
    const int pressed = at(drawOnce(path, style, 0.5).frame, 100, 100)[1];
    EXPECT_NEAR(rest, 40 + 0.14 * (250 - 40), 6);
    EXPECT_NEAR(pressed, 40 + 0.54 * (250 - 40), 6);
    EXPECT_EQ(CursorRenderer::spriteKey(Shape::arrow, CursorKind::arrow, Tint::ink, 1.6, 1.6 * 0.86, 1, 1).scaleKey,
              11);
}

TEST(CursorRenderer, PresenceFadesEverything)
{
    const auto track = restingTrack(0.5, 0.5, 2);
    const auto path = DrawingFixtures::path(track, 2);
    RodeDid::CursorStyle style;
    const Canvas full = drawOnce(path, style, 1);
    Canvas half;
    CursorImages images;
    ExportDrawing::paint(half.frame, false, [&](QPainter& p) {
        p.setOpacity(0.5);
        CursorRenderer::draw(path, {}, style, images, 1, p, {{200, 200}, 1, 1});
    });
    // The arrow's body at half strength.
    const int x = 100 + 6, y = 100 + 6;
    EXPECT_NEAR(at(half.frame, x, y)[1], (at(full.frame, x, y)[1] + 40) / 2, 6);
}
