/*
 * Checks that a band built by TrackStraightBand::of paints exactly what DesignKit's rounded fill
 * and inside line paint, and that no band is given where it could look different. The first test
 * paints one box by both routes onto equal grounds through a shared helper, then counts unequal
 * pixels. The second only asks for a band and expects none. Both use the same radius and exposed
 * rectangle, so the boxes are placed relative to those two constants.
 */
#include <EditorFeature/UI/TrackViews/TrackStraightBand.h>

#include <DesignKit/KeptShapes.h>
#include <DesignKit/Painting.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

using namespace EditorFeature;

namespace {

constexpr double straightBandRadius = 6;
// Spans x from 30 to 530. A box fits the first test only if its rounded ends stay clear of this
// range: the shortest one runs from -20.7 to 979.3.
const QRectF straightBandExposed(30, 0, 500, 44);

// A ground that is not one colour, so every blend shows.
QImage straightBandPainted(double ratio, QPointF shift, double opacity, const std::function<void(QPainter&)>& draw)
{
    // The size is in device pixels, 1200 by 88 at ratio 2. The cast means ratios have to be whole
    // numbers.
    QImage image(QSize(600, 44) * int(ratio), QImage::Format_ARGB32_Premultiplied);
    // The ground is written by device pixel before any painter opens, so two calls with the same
    // ratio start from identical pictures.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 29) % 256, (x * y) % 256));
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.translate(shift);
    // The clip comes after the translate and so moves with it: a shift of 0.25 clips from 30.25.
    // Both routes get the same clip edge, which keeps it out of the comparison.
    painter.setClipRect(straightBandExposed);
    painter.setOpacity(opacity);
    draw(painter);
    return image;
}

int straightBandDiffering(const QImage& a, const QImage& b)
{
    // Counts exact mismatches with no tolerance. Both pictures must be of equal size, since only
    // the first one's bounds are used.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

} // namespace

// A box far longer than what is repainted, filled and lined as a plain band, has the very pixels of its rounded
// fill and its inside line, drawn straight or from kept pictures, wherever it stands within a device pixel.
TEST(TrackStraightBand, ALongBoxsMiddleHasThePixelsOfItsRoundedFillAndLine)
{
    const QColor ground(200, 220, 255, 140);
    const QColor edge(255, 255, 255, 115);
    for (const double ratio : {1.0, 2.0})
        for (const double shift : {0.0, 0.25, 0.5, 0.8})
            // The last is small enough to be filled from a kept picture at ratio 1.
            for (const QPointF along : {QPointF(-5000.3, 20000), QPointF(-20.7, 20000), QPointF(-20.7, 1000)})
                for (const double width : {1.0, 1.5})
                    for (const double opacity : {1.0, 0.35}) {
                        const double left = along.x();
                        const QRectF box(left, 5, along.y(), 26);
                        // Set inside the painting lambda and read after it, so the picture has to
                        // be painted before the expectation on it.
                        bool lined = false;
                        const QImage banded = straightBandPainted(ratio, {shift, 0}, opacity, [&](QPainter& painter) {
                            const auto band = TrackStraightBand::of(painter, box, straightBandRadius, straightBandExposed);
                            // A failed ASSERT leaves only this lambda. The loop goes on and the
                            // comparisons below then fail too.
                            ASSERT_TRUE(band.has_value());
                            band->fill(painter, ground);
                            lined = band->strokeInside(painter, edge, width);
                            if (!lined) DesignKit::strokeRoundedInside(painter, box, straightBandRadius, edge, width);
                        });
                        // A line between device pixels is left to the rounded path.
                        EXPECT_EQ(lined, width * ratio == double(int(width * ratio)));
                        const QImage straight = straightBandPainted(ratio, {shift, 0}, opacity, [&](QPainter& painter) {
                            DesignKit::fillRounded(painter, box, straightBandRadius, ground);
                            DesignKit::strokeRoundedInside(painter, box, straightBandRadius, edge, width);
                        });
                        const auto where = [&] {
                            return testing::Message() << "ratio " << ratio << " shift " << shift << " left " << left
                                                      << " long " << along.y() << " line " << width << " opacity "
                                                      << opacity;
                        };
                        EXPECT_EQ(straightBandDiffering(banded, straight), 0) << where();
                        // The kept line is drawn without a width argument, so it is compared only
                        // for lines of 1, and only at full opacity.
                        if (width != 1 || opacity != 1) continue;
                        const QImage kept = straightBandPainted(ratio, {shift, 0}, opacity, [&](QPainter& painter) {
                            DesignKit::fillRoundedKept(painter, box, straightBandRadius, ground);
                            DesignKit::strokeRoundedInsideKept(painter, box, straightBandRadius, edge);
                        });
                        EXPECT_EQ(straightBandDiffering(banded, kept), 0) << where() << " (kept pictures)";
                    }
}

TEST(TrackStraightBand, NoBandWhereAnEndOrAnEdgeBetweenPixelsCouldShow)
{
    // Each case breaks one condition and keeps the rest good. In the third the box starts at 23.5,
    // so its corner ends at 29.5, half a point before the exposed range, and is still refused. The
    // quarter-point offsets are 0.25 of a pixel at ratio 1 and 0.5 at ratio 2, never whole.
    const struct {
        const char* name;
        QRectF box;
        QPointF shift;
        double turn;
    } cases[] = {
        {"the start in view", {100, 5, 20000, 26}, {}, 0},
        {"the end in view", {-20000, 5, 20400, 26}, {}, 0},
        {"the start's antialiasing in view", {30 - straightBandRadius - 0.5, 5, 20000, 26}, {}, 0},
        {"the top between pixels", {-5000, 5.25, 20000, 26}, {}, 0},
        {"moved down by a quarter pixel", {-5000, 5, 20000, 26}, {0, 0.25}, 0},
        {"a turned painter", {-5000, 5, 20000, 26}, {}, 1},
    };
    for (const auto& c : cases)
        for (const double ratio : {1.0, 2.0}) {
            QImage image(QSize(600, 44) * int(ratio), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            QPainter painter(&image);
            painter.translate(c.shift);
            // The turn is in degrees; one degree is enough for the band to be refused.
            painter.rotate(c.turn);
            EXPECT_FALSE(TrackStraightBand::of(painter, c.box, straightBandRadius, straightBandExposed).has_value())
                << c.name << " at ratio " << ratio;
        }
}
