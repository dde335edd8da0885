#include <MediaKit/BackdropRenderer.h>
#include <MediaKit/BackdropSurfaceCache.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/PreviewBackdropView.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace MediaKit;
using Ground = RodeDid::Backdrop::Ground;

namespace {

RodeDid::Backdrop backdrop(Ground ground, double shadow)
{
    RodeDid::Backdrop b;
    b.ground = ground;
    b.shadow = shadow;
    return b;
}

const FoundationKit::Size canvas{1000, 600};
const FoundationKit::Rect frame{100, 100, 800, 400};

// Darkness (0 ... 1) of the red channel against the ground's level.
double darkness(const QImage& image, int x, int y)
{
    return 1 - qRed(image.pixel(x, y)) / 255.0;
}

} // namespace

// 1000 × 600 points at scale 2 with shadow 0.5: the shadow's shape is the frame inset by q = 3.3 points and
// moved down by q, blurred 30 device pixels (a standard deviation of 15) at alpha 0.45; the outline is
// 0.66 points wide.
TEST(BackdropSurfaceCache, DrawsTheBackdropAtTheDeviceScale)
{
    CursorImages images;
    BackdropSurfaceCache cache;
    const auto picture = cache.image(backdrop(Ground::white, 0.5), canvas, frame, 0, images, 2);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(2000, 1200));
    EXPECT_EQ(picture->devicePixelRatio(), 2);

    // The well, grey 0.03.
    EXPECT_NEAR(qRed(picture->pixel(1000, 600)), 0.03 * 255, 1);

    // The shadow beside the frame, a device distance from its shape's edge: the bottom edge is the frame's,
    // the top edge lies 2q below the frame's, the sides q inside.
    const double alpha = 0.45, sigma = 15, q = 3.3 * 2, top = 200 + 2 * q, left = 200 + q;
    const auto expected = [&](double beyond) { return alpha * 0.5 * std::erfc(beyond / (sigma * std::sqrt(2.0))); };
    struct Probe {
        const char* where;
        int x, y;
        double beyond;
    };
    const Probe probes[] = {
        {"below", 1000, 1007, 7.5},
        {"further below", 1000, 1015, 15.5},
        {"far below", 1000, 1030, 30.5},
        {"above", 1000, 196, top - 196.5},
        {"left", 190, 600, left - 190.5},
    };
    for (const auto& p : probes)
        EXPECT_NEAR(darkness(*picture, p.x, p.y), expected(p.beyond), 0.012) << p.where;
}

TEST(BackdropSurfaceCache, TheOutlineIsLightOnDarkGroundsAndTwoThirdsOfAPointWide)
{
    CursorImages images;
    BackdropSurfaceCache cache;
    // A black ground hides the shadow: only the outline, white at 0.16, shows below the frame.
    const auto picture = cache.image(backdrop(Ground::black, 0.5), canvas, frame, 0, images, 2);
    ASSERT_TRUE(picture);
    double width = 0;
    for (int y = 995; y < 1010; ++y)
        if (y >= 1000) width += qRed(picture->pixel(1000, y)) / (0.16 * 255);
    EXPECT_NEAR(width, 0.66 * 2, 0.12);
    EXPECT_EQ(qRed(picture->pixel(1000, 1004)), 0);

    // On paper the outline is dark: black at 0.1.
    const auto paper = cache.image(backdrop(Ground::white, 0), canvas, frame, 0, images, 2);
    EXPECT_NEAR(qRed(paper->pixel(1000, 1000)), 0.9 * 255, 2);
}

// The picture is drawn in bands at once: it must be the backdrop drawn in one piece, seams and all.
TEST(BackdropSurfaceCache, TheBandsMakeTheWholeBackdrop)
{
    CursorImages images;
    BackdropSurfaceCache cache;
    auto b = backdrop(Ground::paper, 1);
    const FoundationKit::Rect framed{80, 60, 840, 470};
    const auto banded = cache.image(b, canvas, framed, 24, images, 2);
    ASSERT_TRUE(banded);
    QImage whole(2000, 1200, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        painter.scale(2, 2);
        BackdropRenderer::draw(b, canvas, framed, 24, images, 2, false, painter);
    }
    EXPECT_LE(TestSupport::largestChannelDifference(*banded, whole), 2);
}

TEST(BackdropSurfaceCache, RemembersOnePictureByItsKey)
{
    CursorImages images, others;
    BackdropSurfaceCache cache;
    const auto b = backdrop(Ground::blue, 0.5);

    EXPECT_EQ(cache.image(b, {0, 100}, frame, 0, images, 2), nullptr);
    EXPECT_EQ(cache.image(b, {0.2, 100}, frame, 0, images, 2), nullptr) << "0.4 pixels rounds to none";
    EXPECT_EQ(cache.image(b, {NAN, 100}, frame, 0, images, 2), nullptr);
    EXPECT_EQ(cache.renders(), 0);

    const auto first = cache.image(b, canvas, frame, 12, images, 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.image(b, canvas, frame, 12, images, 2), first) << "the same inputs: the same picture";
    EXPECT_EQ(cache.image(b, canvas, frame, 12, others, 2), first) << "the picture cache is no part of the key";
    EXPECT_EQ(cache.renders(), 1);

    const auto other = cache.image(b, canvas, frame, 14, images, 2);
    EXPECT_NE(other, first);
    EXPECT_EQ(cache.image(b, canvas, frame, 12, images, 2).get() == first.get(), false) << "one picture only";
    EXPECT_EQ(cache.renders(), 3);

    // A failed size leaves the remembered picture in place.
    const auto kept = cache.image(b, canvas, frame, 12, images, 2);
    EXPECT_EQ(cache.image(b, {-5, 100}, frame, 12, images, 2), nullptr);
    EXPECT_EQ(cache.image(b, canvas, frame, 12, images, 2), kept);
}

TEST(BackdropSurfaceCache, AScaleBelowOneCountsAsOne)
{
    CursorImages images;
    BackdropSurfaceCache cache;
    const auto picture = cache.image(backdrop(Ground::black, 0), canvas, frame, 0, images, 0.5);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(1000, 600));
    EXPECT_EQ(cache.cachedKey()->device, 1);
    // The outline is a whole point wide: one full pixel below the frame.
    EXPECT_NEAR(qRed(picture->pixel(500, 500)), 0.16 * 255, 2);
    EXPECT_EQ(qRed(picture->pixel(500, 502)), 0);
}

TEST(PreviewBackdropView, EqualWhenEveryInputIsAndItsPictureCacheTheSameObject)
{
    CursorImages images, others;
    const PreviewBackdropView view{backdrop(Ground::dots, 0.5), canvas, frame, 10, &images, 2};
    auto same = view;
    EXPECT_EQ(same, view);
    same.images = &others;
    EXPECT_NE(same, view);
    auto moved = view;
    moved.frame = {101, 100, 800, 400};
    EXPECT_NE(moved, view);

    BackdropSurfaceCache cache;
    EXPECT_EQ(view.image(cache), same.image(cache)) << "the cache answers the remembered picture";
    EXPECT_EQ(PreviewBackdropView{}.image(cache), nullptr);
}
