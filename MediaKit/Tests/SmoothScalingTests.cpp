#include <MediaKit/FrameComposer.h>
#include <MediaKit/SmoothScaling.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <tuple>

using namespace MediaKit;

namespace {

// Premultiplied pixels with every channel changing from pixel to pixel, alpha included.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const uint32_t a = (x + y) % 7 == 0 ? 255 : 96 + (state >> 24) % 160;
            const auto part = [&](int shift) { return ((state >> shift) & 0xff) * a / 255; };
            row[x] = a << 24 | part(16) << 16 | part(8) << 8 | part(0);
        }
    }
    return image;
}

QImage ground(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xff204060);
    return image;
}

// The placed picture as QPainter draws it: clipped to the place, smoothed, replacing what lies beneath.
void painted(QPainter& p, const QImage& picture, const QRectF& place, const QTransform& transform)
{
    p.save();
    p.setClipRect(place, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(transform, true);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, picture);
    p.restore();
}

// Rows y0 ... of the target through a painter of their own, as the stage draws its bands.
template <typename Draw>
void inBand(QImage& target, int y0, int rows, Draw draw)
{
    QImage band(target.bits() + y0 * target.bytesPerLine(), target.width(), rows, target.bytesPerLine(),
                target.format());
    QPainter p(&band);
    p.translate(0, -y0);
    draw(p);
}

} // namespace

// Enlarged (zoomed), shrunk by less than half, places at fractions and halves of pixels, bands, rows longer than
// one of the raster engine's runs and a picture smaller than its place: the pixels are QPainter's, and nothing
// outside the place and the picture is touched.
TEST(SmoothScaling, GivesQPaintersPixels)
{
    const QImage picture = pattern(480, 270);
    struct Case {
        const char* name;
        QSize target;
        QRectF place;
        double scale;
        double cx, cy;
        int bandFrom, bandRows;
    };
    const Case cases[] = {
        {"zoomed, whole target", {520, 300}, {20.3, 15.7, 412.8, 232.2}, 1.6, 0.43, 0.57, 0, 300},
        {"zoomed, one band", {520, 300}, {20.3, 15.7, 412.8, 232.2}, 1.6, 0.43, 0.57, 47, 47},
        {"zoomed far, half pixels", {520, 300}, {10.5, 20.5, 400.5, 225.5}, 2.3, 0.31, 0.72, 0, 300},
        {"unzoomed, shrunk", {520, 300}, {34.6, 17.1, 412.8, 232.2}, 1, 0.5, 0.5, 0, 300},
        {"shrunk to just over half", {300, 200}, {3.25, 7.75, 241.5, 135.8}, 1, 0.5, 0.5, 0, 200},
        {"enlarged, unzoomed", {1000, 600}, {1.2, 3.4, 960.3, 540.1}, 1, 0.5, 0.5, 0, 600},
        {"longer than a run", {2700, 1600}, {5.5, 2.25, 2600.2, 1462.6}, 1.25, 0.6, 0.4, 800, 47},
        {"smaller than its place", {520, 300}, {10.7, 12.2, 480.9, 270.4}, 1, 0.5, 0.5, 0, 300},
        {"zoomed to an edge", {520, 300}, {20, 10, 400, 225}, 2, 0.2, 0.9, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RodeDid::Camera::View view{c.scale, {c.cx, c.cy}};
        const QTransform transform = FrameComposer::placement(picture.size(), c.place, view);
        QImage want = ground(c.target.width(), c.target.height());
        QImage fast = want;
        inBand(want, c.bandFrom, c.bandRows, [&](QPainter& p) { painted(p, picture, c.place, transform); });
        inBand(fast, c.bandFrom, c.bandRows, [&](QPainter& p) {
            EXPECT_TRUE(SmoothScaling::draw(p, picture, transform, c.place));
        });
        EXPECT_EQ(fast, want);
    }
}

// Where its pixels would not be QPainter's it draws nothing and says so.
TEST(SmoothScaling, LeavesToQPainterWhatItCannotMatch)
{
    const QImage picture = pattern(200, 100);
    const QRectF place(10, 10, 180, 90);
    const QTransform zoomed = FrameComposer::placement(picture.size(), place, {1.5, {0.5, 0.5}});
    const QTransform quarter = FrameComposer::placement(picture.size(), QRectF(10, 10, 40, 20), {1, {0.5, 0.5}});
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    const QImage blank = ground(220, 120);
    using Setup = std::function<void(QPainter&)>;
    const std::tuple<const char*, const QImage*, QTransform, Setup> cases[] = {
        {"a clip", &picture, zoomed, [](QPainter& p) { p.setClipRect(0, 0, 100, 100); }},
        {"antialiasing", &picture, zoomed, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
        {"opacity", &picture, zoomed, [](QPainter& p) { p.setOpacity(0.5); }},
        {"a turn", &picture, zoomed, [](QPainter& p) { p.rotate(10); }},
        {"a mirror", &picture, zoomed, [](QPainter& p) { p.scale(-1, 1); }},
        {"an opaque picture", &opaque, zoomed, [](QPainter&) {}},
        {"a shrink beyond half", &picture, quarter, [](QPainter&) {}},
        {"no scale", &picture, QTransform::fromTranslate(3, 4), [](QPainter&) {}},
    };
    for (const auto& [name, source, transform, setup] : cases) {
        SCOPED_TRACE(name);
        QImage target = blank;
        {
            QPainter p(&target);
            setup(p);
            EXPECT_FALSE(SmoothScaling::draw(p, *source, transform, place));
        }
        EXPECT_EQ(target, blank);
    }
    QImage other(220, 120, QImage::Format_RGB32);
    other.fill(Qt::black);
    const QImage before = other;
    QPainter p(&other);
    EXPECT_FALSE(SmoothScaling::draw(p, picture, zoomed, place));
    p.end();
    EXPECT_EQ(other, before);
}
