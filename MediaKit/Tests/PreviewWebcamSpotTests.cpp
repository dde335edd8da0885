/*
 * Drives the webcam spot through presses, moves and releases, and renders it into an image to
 * check its look. The drag tests share a fixture whose callbacks log what the spot reports, while
 * the spot itself writes the held centre into an optional owned by the fixture. A drag runs press,
 * move, release, and the spot's frame changes only when a test assigns it, as the owner would.
 */
#include <MediaKit/PreviewWebcamSpot.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <vector>

using namespace MediaKit;
using FoundationKit::Point;

namespace {

struct SpotFixture {
    // Must stay declared before the spot, which is constructed from it and updates it during a
    // drag.
    std::optional<Point> heldFace;
    PreviewWebcamSpot spot{heldFace};
    std::vector<Point> moves;
    int letGoes = 0;
    bool heldAtLetGo = false;

    SpotFixture()
    {
        spot.spot = {{100, 100, 200, 200}, 100};
        spot.canvas = {1000, 600};
        spot.moved = [this](Point to, FoundationKit::Size canvas) {
            EXPECT_EQ(canvas, (FoundationKit::Size{1000, 600}));
            moves.push_back(to);
        };
        spot.letGo = [this] {
            // Sampled inside the callback, since a check after release could not tell whether the
            // centre was cleared before or after it.
            heldAtLetGo = heldFace.has_value();
            ++letGoes;
        };
    }
};

} // namespace

TEST(PreviewWebcamSpot, APressMovingLessThanTwoPixelsIsNoDrag)
{
    SpotFixture f;
    ASSERT_TRUE(f.spot.press({200, 200}));
    // One pixel on each axis is about 1.41 in a straight line, under the two needed to start a
    // drag.
    EXPECT_FALSE(f.spot.move({201, 201}));
    f.spot.release({201, 201});
    EXPECT_TRUE(f.moves.empty());
    EXPECT_EQ(f.letGoes, 0);
    EXPECT_FALSE(f.heldFace);
}

TEST(PreviewWebcamSpot, ADragMeasuresFromTheCentreItBeganAtAndClearsItBeforeLettingGo)
{
    SpotFixture f;
    ASSERT_TRUE(f.spot.press({150, 250}));
    EXPECT_TRUE(f.spot.move({160, 250}));
    EXPECT_EQ(f.heldFace, (Point{200, 200}));
    // The owner moves the spot; the drag keeps measuring from where it began.
    f.spot.spot.frame = {110, 100, 200, 200};
    EXPECT_TRUE(f.spot.move({170, 255}));
    // A centre beyond the canvas is reported as it is.
    EXPECT_TRUE(f.spot.move({1500, -400}));
    f.spot.release({1500, -400});
    // Each report is the starting centre plus the pointer's travel since the press: (170, 255) is
    // 20 right and 5 down of (150, 250), giving (220, 205) even though the frame has since moved.
    EXPECT_EQ(f.moves, (std::vector<Point>{{210, 200}, {220, 205}, {1550, -450}}));
    EXPECT_EQ(f.letGoes, 1);
    EXPECT_FALSE(f.heldAtLetGo);
    EXPECT_FALSE(f.heldFace);

    // A second drag starts from the spot's new centre.
    f.moves.clear();
    ASSERT_TRUE(f.spot.press({200, 200}));
    f.spot.move({200, 210});
    EXPECT_EQ(f.moves, (std::vector<Point>{{210, 210}}));
}

TEST(PreviewWebcamSpot, ClicksInTheCornersPassBeneath)
{
    SpotFixture f;
    // This point lies about 137 from the centre (200, 200), outside the radius of 100; (200, 102)
    // below is 98 away and hits.
    EXPECT_FALSE(f.spot.press({103, 103})) << "inside the box, outside the circle";
    EXPECT_FALSE(f.spot.move({150, 150}));
    EXPECT_TRUE(f.moves.empty());
    EXPECT_TRUE(f.spot.contains({200, 102}));
    // With no rounding the corners belong to the spot, so the point refused above is now accepted.
    f.spot.spot.radius = 0;
    EXPECT_TRUE(f.spot.press({103, 103}));
}

TEST(PreviewWebcamSpot, BorderAndShadowGrowWithTheSpot)
{
    struct Case {
        double width, border, drop, blur;
    };
    // The border is 0.012 of the width at 200, but at 50 that would be 0.6, so the first case pins
    // the minimum of 1.
    for (const auto& c : {Case{50, 1, 0.75, 2.5}, Case{200, 2.4, 3, 10}}) {
        EXPECT_DOUBLE_EQ(PreviewWebcamSpot::borderWidth(c.width), c.border) << c.width;
        const auto shadow = PreviewWebcamSpot::shadow(c.width, 1);
        EXPECT_DOUBLE_EQ(shadow.offset.y(), c.drop);
        EXPECT_EQ(shadow.offset.x(), 0);
        EXPECT_DOUBLE_EQ(shadow.blur, c.blur) << "twice the radius of 0.025 w";
        EXPECT_NEAR(shadow.colour.alphaF(), 0.4, 0.003);
        EXPECT_DOUBLE_EQ(PreviewWebcamSpot::shadow(c.width, 2).blur, 2 * c.blur);
    }
}

TEST(PreviewWebcamSpot, MirroringFlipsTheContentOnly)
{
    const auto draw = [](bool mirrored) {
        std::optional<Point> held;
        PreviewWebcamSpot spot(held);
        spot.spot = {{20, 20, 100, 100}, 12};
        spot.mirrored = mirrored;
        spot.content = [](QPainter& p, const QRectF& r) {
            p.fillRect(r, Qt::blue);
            p.fillRect(QRectF(r.x(), r.y(), r.width() / 2, r.height()), Qt::red);
        };
        QImage image(140, 160, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::gray);
        QPainter painter(&image);
        spot.paint(painter);
        return image;
    };
    const QImage plain = draw(false), mirrored = draw(true);
    // The picture spans x 20 to 120 and splits at 70, so 45 and 95 sample one half each.
    EXPECT_EQ(QColor(plain.pixel(45, 70)), QColor(Qt::red));
    EXPECT_EQ(QColor(plain.pixel(95, 70)), QColor(Qt::blue));
    EXPECT_EQ(QColor(mirrored.pixel(45, 70)), QColor(Qt::blue));
    EXPECT_EQ(QColor(mirrored.pixel(95, 70)), QColor(Qt::red));
    // The border (white at 0.92 over the picture) and the shadow below stay where they were.
    for (const QImage* image : {&plain, &mirrored})
        for (const QPoint at : {QPoint(70, 20), QPoint(70, 119), QPoint(20, 70), QPoint(119, 70)}) {
            const QColor c(image->pixel(at));
            // White at 0.92 contributes about 234 to a channel even over zero, so 230 holds over
            // red or blue.
            EXPECT_GE(std::min({c.red(), c.green(), c.blue()}), 230) << at.x() << "," << at.y();
        }
    EXPECT_EQ(plain.pixel(70, 124), mirrored.pixel(70, 124));
    // The frame ends at y 120, so 124 falls in the shadow and must be darker than 150, farther
    // out.
    EXPECT_LT(qRed(plain.pixel(70, 124)), qRed(plain.pixel(70, 150)));
}
