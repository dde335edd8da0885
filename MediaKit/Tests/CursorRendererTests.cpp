#include "DrawingFixtures.h"

#include <MediaKit/CursorImages.h>
#include <MediaKit/CursorRenderer.h>
#include <MediaKit/ExportDrawing.h>

#include "TestSupport.h"

#include <QPainter>

#include <atomic>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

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
                const RodeDid::CursorTrack::Picture* picture = nullptr, CursorImages* images = nullptr,
                double unit = 1)
{
    Canvas canvas;
    CursorImages own;
    std::map<std::string, RodeDid::CursorTrack::Picture> pictures;
    if (picture) pictures["p"] = *picture;
    ExportDrawing::paint(canvas.frame, false, [&](QPainter& p) {
        CursorRenderer::draw(path, pictures, style, images ? *images : own, at, p, {{200, 200}, unit, 1});
    });
    return canvas;
}

// The pointer's track with one look for the whole take.
RodeDid::CursorPath lookingAs(RodeDid::CursorTrack track, CursorKind kind, std::optional<std::string> name = {})
{
    track.looks = {{0, kind, std::move(name)}};
    return DrawingFixtures::path(track, 2);
}

// How far a pixel is from the dark ground, on its green channel.
int lift(const Canvas& canvas, int x, int y)
{
    return at(canvas.frame, x, y)[1] - at(canvas.blank, x, y)[1];
}

// Clicked at 0.8 s on the way right: at 1 s a ripple round (60, 100), a trail behind and the pointer at (100, 100).
RodeDid::CursorTrack clickedOnTheWayRight()
{
    RodeDid::CursorTrack track;
    track.t = {0, 0.9, 1.0, 2};
    track.x = {0.3, 0.3, 0.5, 0.5};
    track.y = {0.5, 0.5, 0.5, 0.5};
    track.clicks = {{0.8, 0.82, 0, 0.3, 0.5}};
    return track;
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
    // Clicked in the middle at 0.9 s, then rushing right: 2000 px a second on a 200 px canvas. The trail
    // (up to 0.098 s back) still lies on the canvas when the pointer is beyond 44 × k = 70.4 px outside it.
    RodeDid::CursorTrack track;
    track.t = {0, 0.9, 1.0, 2};
    track.x = {0.5, 0.5, 1.5, 1.5};
    track.y = {0.5, 0.5, 0.5, 0.5};
    track.clicks = {{0.9, 0.92, 0, 0.5, 0.5}};
    const auto path = DrawingFixtures::path(track, 2);
    RodeDid::CursorStyle style;
    style.trail = true;
    style.click = RodeDid::CursorStyle::ClickEffect::none;
    // 60 px outside: within reach, the trail shows on the canvas.
    EXPECT_GT(drawOnce(path, style, 0.98).drawn(), 20);
    // 100 px outside: nothing, though the trail would still be on the canvas.
    EXPECT_EQ(drawOnce(path, style, 1.0).drawn(), 0);
    style.click = RodeDid::CursorStyle::ClickEffect::ripple;
    const Canvas ripple = drawOnce(path, style, 1.0);
    EXPECT_GT(ripple.drawn(), 50) << "the ripple stays";
    EXPECT_EQ(lift(ripple, 130, 100), 0) << "no trail disc beside the ripple";
}

TEST(CursorRenderer, PicturesFallBackToTheDrawnShape)
{
    const auto folder = DrawingFixtures::folderWithRedPointer();
    ASSERT_FALSE(folder.empty());

    const auto resting = restingTrack(0.5, 0.5, 2);
    RodeDid::CursorStyle arrowStyle;
    arrowStyle.shape = Shape::arrow;
    const Canvas arrow = drawOnce(lookingAs(resting, CursorKind::arrow), arrowStyle, 1);
    const Canvas beam = drawOnce(lookingAs(resting, CursorKind::text), arrowStyle, 1);
    ASSERT_GT(differingPixels(arrow.frame, beam.frame), 100);

    RodeDid::CursorStyle system = arrowStyle;
    system.shape = Shape::system;
    const RodeDid::CursorTrack::Picture good{"red.png", 10, 10, 0, 0};
    const RodeDid::CursorTrack::Picture gone{"gone.png", 10, 10, 0, 0};
    CursorImages images(folder);
    CursorImages noFolder;
    // Recorded picture: drawn s × 10 from the hot spot.
    const Canvas recorded = drawOnce(lookingAs(resting, CursorKind::arrow, "p"), system, 1, &good, &images);
    EXPECT_GT(at(recorded.frame, 105, 105)[2], 200);
    EXPECT_LT(at(recorded.frame, 105, 105)[1], 40);

    struct Fallback {
        const char* name;
        RodeDid::CursorPath path;
        const RodeDid::CursorTrack::Picture* picture;
        CursorImages* reader;
        const Canvas* drawn;
    };
    const Fallback fallbacks[] = {
        {"unreadable file", lookingAs(resting, CursorKind::arrow, "p"), &gone, &images, &arrow},
        {"no folder", lookingAs(resting, CursorKind::arrow, "p"), &good, &noFolder, &arrow},
        {"name not in the table", lookingAs(resting, CursorKind::arrow, "q"), &good, &images, &arrow},
        {"look without a name", lookingAs(resting, CursorKind::arrow), &good, &images, &arrow},
        {"no look at all", DrawingFixtures::path(resting, 2), &good, &images, &arrow},
        {"text, unreadable file", lookingAs(resting, CursorKind::text, "p"), &gone, &images, &beam},
    };
    for (const auto& f : fallbacks)
        EXPECT_EQ(differingPixels(drawOnce(f.path, system, 1, f.picture, f.reader).frame, f.drawn->frame), 0) << f.name;

    RodeDid::CursorStyle image = arrowStyle;
    image.shape = Shape::image;
    const auto plain = lookingAs(resting, CursorKind::arrow);
    EXPECT_EQ(differingPixels(drawOnce(plain, image, 1).frame, arrow.frame), 0) << "no picture path";
    image.imagePath = (folder / "nothing.png").string();
    EXPECT_EQ(differingPixels(drawOnce(plain, image, 1).frame, arrow.frame), 0);
    EXPECT_EQ(differingPixels(drawOnce(lookingAs(resting, CursorKind::text), image, 1).frame, beam.frame), 0);
    image.imagePath = (folder / "cursors" / "red.png").string();
    image.imageCentred = true;
    const Canvas centred = drawOnce(plain, image, 1);
    EXPECT_GT(at(centred.frame, 95, 95)[2], 200) << "30 × 1.6 high, centred on the pointer";
}

TEST(CursorRenderer, ALinkChangesOnlyTheDotAndTheRing)
{
    const auto resting = restingTrack(0.5, 0.5, 2);
    for (const Shape shape : {Shape::dot, Shape::ring, Shape::arrow, Shape::system}) {
        RodeDid::CursorStyle style;
        style.shape = shape;
        const int changed = differingPixels(drawOnce(lookingAs(resting, CursorKind::link), style, 1).frame,
                                            drawOnce(lookingAs(resting, CursorKind::arrow), style, 1).frame);
        if (shape == Shape::dot || shape == Shape::ring) EXPECT_GT(changed, 20) << toString(shape);
        else EXPECT_EQ(changed, 0) << toString(shape);
    }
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

    // The arrow's white body reaches 17.5 units right of the hot spot: 84 px at k = 3 × 1.6, and 0.86 of that
    // fully pressed when it shrinks.
    const auto reach = [&](const RodeDid::CursorStyle& s, double at) {
        const Canvas c = drawOnce(path, s, at, nullptr, nullptr, 3);
        int right = 0;
        for (int x = 100; x < 200; ++x)
            for (int y = 100; y < 200; ++y)
                if (lift(c, x, y) > 105) right = std::max(right, x - 100);
        return right;
    };
    style.shape = Shape::arrow;
    const int full = reach(style, 0.5);
    EXPECT_NEAR(full, 84, 3);
    style.shrinksOnPress = true;
    EXPECT_EQ(reach(style, 0.1), full) << "at rest nothing shrinks";
    EXPECT_NEAR(double(reach(style, 0.5)) / full, 0.86, 0.02);
}

TEST(CursorRenderer, HiddenWhenIdleThePresenceFadesEverything)
{
    const RodeDid::CursorTrack track = clickedOnTheWayRight();
    RodeDid::CursorStyle style;
    style.trail = true;
    const Canvas full = drawOnce(DrawingFixtures::path(track, 2), style, 1.0);

    style.hidesWhenIdle = true;
    const auto idleSince = [&](double lastActive) {
        auto path = DrawingFixtures::path(track, 2);
        path.activity = {lastActive};
        return path;
    };
    // Presence 1 - (1.0 - a - 1.6) / 0.35 at 1.0 s after activity at a.
    const auto half = idleSince(-0.775), gone = idleSince(-0.9487), faint = idleSince(-0.943);
    ASSERT_NEAR(half.presence(1.0), 0.5, 1e-9);
    ASSERT_LE(gone.presence(1.0), 0.004);
    ASSERT_NEAR(faint.presence(1.0), 0.02, 1e-9);
    EXPECT_EQ(drawOnce(gone, style, 1.0).drawn(), 0) << "not even the ripple";
    EXPECT_GT(drawOnce(faint, style, 1.0).drawn(), 0);

    const Canvas halfway = drawOnce(half, style, 1.0);
    EXPECT_NEAR(halfway.drawn(), full.drawn(), full.drawn() / 10) << "everything is there";
    struct Spot {
        const char* what;
        int x, y;
    };
    // The arrow's body, the middle of the third trail disc (16.8 px behind), the ripple's ring (29.8 px out).
    for (const Spot spot : {Spot{"pointer", 106, 106}, Spot{"trail", 83, 100}, Spot{"ripple", 60, 70}}) {
        const int whole = lift(full, spot.x, spot.y);
        ASSERT_GT(whole, 30) << spot.what;
        EXPECT_NEAR(double(lift(halfway, spot.x, spot.y)) / whole, 0.5, 0.15) << spot.what;
    }
}

// Drawn into a band of rows, told what it can paint, the pointer gives those rows the very pixels a whole drawing
// gives them (the stage draws it once in each band, passing over what lands outside).
TEST(CursorRenderer, ABandToldWhatItCanPaintGetsTheRowsOfAWholeDrawing)
{
    const RodeDid::CursorTrack track = clickedOnTheWayRight();
    const auto path = DrawingFixtures::path(track, 2);
    RodeDid::CursorStyle style;
    style.trail = true;
    style.click = RodeDid::CursorStyle::ClickEffect::ripple;
    const Canvas whole = drawOnce(path, style, 1.0);
    ASSERT_GT(whole.drawn(), 500);
    CursorImages images;
    // Bands through the ring's top edge, its middle with the trail, the pointer's tip, its body, and below all.
    for (const auto& [y0, y1] : {std::pair{0, 70}, {69, 72}, {70, 99}, {99, 101}, {101, 140}, {140, 200}}) {
        SCOPED_TRACE(testing::Message() << "rows " << y0 << " to " << y1);
        Canvas banded;
        QImage all = banded.frame.image();
        QImage rows(all.bits() + y0 * all.bytesPerLine(), all.width(), y1 - y0, all.bytesPerLine(), all.format());
        {
            QPainter p(&rows);
            p.translate(0, -y0);
            CursorRenderer::draw(path, {}, style, images, 1.0, p, {{200, 200}, 1, 1}, QRectF(0, y0, 200, y1 - y0));
        }
        for (int y = y0; y < y1; ++y)
            ASSERT_EQ(std::memcmp(all.constScanLine(y), whole.frame.image().constScanLine(y), 200 * 4), 0)
                << "row " << y;
    }
}

TEST(CursorRenderer, ThePresenceIsTheAlphaWhateverThePaintersOpacity)
{
    const auto path = DrawingFixtures::path(restingTrack(0.5, 0.5, 2), 2);
    RodeDid::CursorStyle style;
    const Canvas full = drawOnce(path, style, 1);
    Canvas faded;
    CursorImages images;
    double after = 0;
    ExportDrawing::paint(faded.frame, false, [&](QPainter& p) {
        p.setOpacity(0.3);
        CursorRenderer::draw(path, {}, style, images, 1, p, {{200, 200}, 1, 1});
        after = p.opacity();
    });
    EXPECT_EQ(differingPixels(faded.frame, full.frame), 0);
    EXPECT_EQ(after, 0.3) << "the painter is left as it was";
}

TEST(CursorRenderer, TheBeamDrawsFromSeveralThreadsAtOnce)
{
    // The export's drawing threads and the GUI thread draw the same shapes at once; straight drawing (a unit too
    // large for a sprite) builds the shape's paths every time. The threads start together, so the first drawing
    // of the beam in this process already comes from several of them.
    const auto path = lookingAs(restingTrack(0.5, 0.5, 2), CursorKind::text);
    RodeDid::CursorStyle style;
    style.shape = Shape::arrow;
    constexpr int count = 8;
    std::latch start(count);
    std::vector<std::vector<Canvas>> drawn(count);
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int n = 0; n < 30; ++n) {
                if (n % 10 == 0) CursorRenderer::clearSprites();
                drawn[t].push_back(drawOnce(path, style, 1, nullptr, nullptr, 6));
                drawn[t].push_back(drawOnce(path, style, 1));
            }
        });
    for (auto& thread : threads) thread.join();
    const Canvas large = drawOnce(path, style, 1, nullptr, nullptr, 6), sprite = drawOnce(path, style, 1);
    ASSERT_GT(large.drawn(), 100);
    int wrong = 0;
    for (const auto& canvases : drawn)
        for (std::size_t i = 0; i < canvases.size(); ++i)
            if (differingPixels(canvases[i].frame, (i % 2 ? sprite : large).frame) != 0) ++wrong;
    EXPECT_EQ(wrong, 0);
}
