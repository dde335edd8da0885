/*
 * Checks where the camera picture is laid over a frame and when it may show. The overlay tests go
 * from the spot's width to rim and margin, then to a whole-pixel area, then to pixels drawn by a
 * prepared overlay onto flat colours. The source tests deal with time: spans, the camera's offset,
 * and takes that give no camera. Pixels read with `at` come as blue, green, red, alpha.
 */
#include "DrawingFixtures.h"

#include <MediaKit/FaceOverlay.h>
#include <MediaKit/FaceSource.h>

#include "TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace MediaKit;
using namespace DrawingFixtures;

TEST(FaceOverlay, RimAndMarginFollowTheSpotWidth)
{
    // These rims fit 1.2 % of the width with a floor of 2: 300 gives 3.6, while 100 would give 1.2
    // and gets 2.
    const std::tuple<double, double, int> cases[] = {{100, 2, 20}, {300, 3.6, 50}, {400, 4.8, 65}};
    for (const auto& [width, rim, margin] : cases) {
        EXPECT_NEAR(FaceOverlay::rimWidth(width), rim, 1e-12) << width;
        EXPECT_EQ(FaceOverlay::margin(width), margin) << width;
    }
    EXPECT_EQ(FaceOverlay::areaOf({500, 400, 300, 300}, 1920, 1080), QRect(450, 350, 400, 400));
    // Edges round outwards: the left, 500.4 - 50 = 450.4, goes down to 450, the right, 850.4, up
    // to 851, hence 401.
    EXPECT_EQ(FaceOverlay::areaOf({500.4, 400.6, 300, 300}, 1920, 1080), QRect(450, 350, 401, 401)) << "whole pixels";
    // In the corner the area is cut at the frame's edges.
    EXPECT_EQ(FaceOverlay::areaOf({1800, 980, 100, 100}, 1920, 1080), QRect(1780, 960, 140, 120));
    // A spot wholly outside the frame still gets an area of 2 × 2, not an empty one.
    EXPECT_EQ(FaceOverlay::areaOf({3000, 3000, 100, 100}, 1920, 1080).size(), QSize(2, 2));
}

TEST(FaceOverlay, CameraFillsTheShapeOverItsShadowUnderTheRim)
{
    const FoundationKit::Rect spot{100, 100, 200, 200};
    const auto overlay = FaceOverlay::make(spot, 100, 500, 500);
    ASSERT_TRUE(overlay);
    // 1280 × 720: left tenth blue (cut away), left half red, right half green.
    Frame camera = flat(1280, 720, Qt::green);
    QImage image = camera.image();
    // Painting goes through the image into the camera's own pixels. Blue must follow red, which
    // covers the same columns.
    QPainter(&image).fillRect(0, 0, 640, 720, Qt::red);
    QPainter(&image).fillRect(0, 0, 128, 720, Qt::blue);

    Frame frame = flat(500, 500, Qt::white);
    overlay->lay(frame, camera, spot, false);
    EXPECT_GT(at(frame, 130, 200)[2], 200) << "red at the left: the blue tenth is cut";
    EXPECT_LT(at(frame, 130, 200)[0], 40);
    EXPECT_GT(at(frame, 270, 200)[1], 200);
    EXPECT_LT(at(frame, 270, 200)[2], 40);
    // Outside the circle, inside the square: the frame.
    EXPECT_GT(at(frame, 103, 103)[1], 240);
    // The rim on the inner edge is near white; the shadow falls downwards by 1.5 % of the width.
    EXPECT_GT(at(frame, 200, 101)[1], 220);
    // Both points lie 6 pixels off the circle, so only the shadow's downward shift of 3 pixels
    // makes the lower one darker.
    EXPECT_LT(at(frame, 200, 306)[1], at(frame, 200, 94)[1]);
    EXPECT_EQ(at(frame, 20, 20)[1], 255) << "untouched outside the area";

    Frame mirrored = flat(500, 500, Qt::white);
    overlay->lay(mirrored, camera, spot, true);
    EXPECT_GT(at(mirrored, 130, 200)[1], 200) << "green comes to the left";
    EXPECT_GT(at(mirrored, 270, 200)[2], 200);
    EXPECT_GT(at(mirrored, 200, 101)[1], 220) << "the rim stays";
}

TEST(FaceOverlay, SpotAtTheEdgeIsCut)
{
    const FoundationKit::Rect spot{420, 420, 80, 80};
    const auto overlay = FaceOverlay::make(spot, 40, 500, 500);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->area, QRect(420 - 18, 420 - 18, 98, 98)) << "margin 18, cut at 500";
    Frame frame = flat(500, 500, Qt::white);
    overlay->lay(frame, flat(64, 64, Qt::red), spot, true);
    EXPECT_GT(at(frame, 460, 460)[2], 200);
}

TEST(FaceSource, SpansAndCameraRanges)
{
    FaceSource face;
    face.offset = 2;
    face.spans = {{2, 10}};
    // A span is widened at both ends by a tolerance between 0.02 and 0.03 s.
    const std::pair<double, bool> shows[] = {{1.98, true}, {1.97, false}, {10.02, true}, {10.03, false}, {6, true}};
    for (const auto& [at, shown] : shows) EXPECT_EQ(face.shows(at), shown) << at;
    EXPECT_EQ(face.cameraRange(5, 8), (RodeDid::ClosedRange{3, 6}));
    // Subtracting the offset of 2 gives -1 to 1, and the part before the camera file's start is
    // cut off.
    EXPECT_EQ(face.cameraRange(1, 3), (RodeDid::ClosedRange{0, 1}));
    EXPECT_FALSE(face.cameraRange(0, 1.5)) << "the piece ends before the camera file begins";
    // This piece ends exactly where the camera file begins; a range of no length counts as none.
    EXPECT_FALSE(face.cameraRange(0, 2));
}

TEST(FaceSource, NoCameraWithoutLookRecordOrFile)
{
    RodeDid::Take take;
    take.folder = TestSupport::makeTempFolder();
    EXPECT_FALSE(FaceSource::of(take, {1920, 1080})) << "no camera record";
    take.webcam = RodeDid::Webcam{"camera.mov", 0};
    EXPECT_FALSE(FaceSource::of(take, {1920, 1080})) << "no file";
    take.webcamLook = RodeDid::WebcamLook();
    take.webcamLook->isOn = false;
    EXPECT_FALSE(FaceSource::of(take, {1920, 1080})) << "look off";
}
