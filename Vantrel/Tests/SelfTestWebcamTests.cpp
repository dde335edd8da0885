/*
 * Checks the judges behind the webcam self-test, mostly by handing them invented readings. The
 * usual shape is one sound set of measures that has to pass, then copies with one thing changed
 * that have to fail, so a judge that stops looking at a field is noticed. The colour classes come
 * first because later readings are strings of them joined by bars. One test runs the real
 * recorder, and the geometry tests fix the flipped coordinates that the carry and on-screen
 * readings are built from.
 */
#include "VantrelApp/SelfTest/WebcamChecks.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace SelfTest = VantrelApp::SelfTest;
namespace fs = std::filesystem;

TEST(SelfTestWebcam, ColoursFallIntoTheirClassesUpToTheirEdges)
{
    struct Case {
        SelfTest::Colour rgb;
        const char* hue;
    };
    // Neighbours one step apart hold the limits: 191 in all three channels is white, and red at
    // 190 makes it other. Red passes at 151 over 119 and fails at 150; blue at 141 tolerates a
    // green of 129 but not 130. The -1 triple is no real colour and has to land in other.
    for (const Case c : {
             Case{{191, 191, 191}, "white"}, Case{{190, 191, 191}, "other"}, Case{{245, 245, 245}, "white"},
             Case{{220, 40, 40}, "red"}, Case{{151, 119, 119}, "red"}, Case{{150, 119, 119}, "other"},
             Case{{40, 200, 60}, "green"}, Case{{119, 141, 139}, "green"}, Case{{119, 140, 139}, "other"},
             Case{{40, 60, 220}, "blue"}, Case{{119, 129, 141}, "blue"}, Case{{119, 130, 141}, "other"},
             Case{{-1, -1, -1}, "other"},
         })
        EXPECT_EQ(SelfTest::hue(c.rgb), c.hue) << c.rgb.red << ", " << c.rgb.green << ", " << c.rgb.blue;
}

TEST(SelfTestWebcam, TheMadeUpPictureIsItsColourOnTheLeftAndGreyOnTheRight)
{
    const auto made = SelfTest::picture(40, 200, 60);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->width(), 640);
    ASSERT_EQ(made->height(), 360);
    const QImage image = made->image();
    EXPECT_EQ(SelfTest::hue(SelfTest::colour(image, {0.25, 0.5})), "green");
    EXPECT_EQ(SelfTest::hue(SelfTest::colour(image, {0.75, 0.5})), "white");
    // The seam is exact: column 319 is the last of the colour, here in the bottom row, and column
    // 320 the first grey, here in the top row.
    EXPECT_EQ(image.pixel(319, 359), qRgba(40, 200, 60, 255));
    EXPECT_EQ(image.pixel(320, 0), qRgba(245, 245, 245, 255));
}

// The exports' verdict passes on what a sound export shows, and fails on each thing gone wrong.
TEST(SelfTestWebcam, TheExportsFailWhenTheSwitchedOffCameraStillShows)
{
    SelfTest::WebcamExportMeasures good;
    // The made-up picture has its colour on the left and a grey that counts as white on the right.
    // A mirrored camera therefore reads white first, and the unmirrored square reads the colour
    // first.
    good.camera = {"white|green|other", "white|blue|other"};
    good.square = {"green|white|other", "blue|white|other"};
    good.off = {"other|other|other"};
    good.cameraPlaced = RodeDid::WebcamLook{}.place({1600, 1000});
    RodeDid::WebcamLook square;
    square.shape = RodeDid::WebcamLook::Shape::square;
    square.size = 0.3;
    square.x = square.y = 0;
    square.mirrored = false;
    good.squarePlaced = square.place({1600, 1000});
    const auto found = SelfTest::judgeWebcamExports(good);
    EXPECT_TRUE(found.passed) << found.detail;
    EXPECT_EQ(found.detail, "mirrored [\"white|green|other\", \"white|blue|other\"], square and straight "
                            "[\"green|white|other\", \"blue|white|other\"], switched off [\"other|other|other\"]");

    struct Case {
        const char* what;
        std::function<void(SelfTest::WebcamExportMeasures&)> change;
    };
    // An emptied off list has to fail too: with nothing read no colour was seen, and that must not
    // pass as a camera switched off. Moving the square's frame leaves its classes right, so only
    // its place can fail it.
    for (const Case& c : std::vector<Case>{
             {"switched off, green shows", [](auto& m) { m.off = {"other|green|other"}; }},
             {"switched off, white shows", [](auto& m) { m.off = {"white|other|other"}; }},
             {"switched off, nothing read", [](auto& m) { m.off.clear(); }},
             {"not mirrored", [](auto& m) { m.camera = {"green|white|other", "blue|white|other"}; }},
             {"square mirrored", [](auto& m) { m.square = {"white|green|other", "white|blue|other"}; }},
             {"square not at the top left", [](auto& m) { m.squarePlaced.frame.origin.x = 80; }},
         }) {
        auto measures = good;
        c.change(measures);
        EXPECT_FALSE(SelfTest::judgeWebcamExports(measures).passed) << c.what;
    }
    // The second reading has to have gone on to blue. Green twice means the camera did not follow
    // the cut.
    EXPECT_TRUE(SelfTest::judgeWebcamCut({"white|green|other", "white|blue|other"}).passed);
    EXPECT_FALSE(SelfTest::judgeWebcamCut({"white|green|other", "white|green|other"}).passed)
        << "after the cut the camera of the source's second 4";
}

TEST(SelfTestWebcam, PutTogetherFailsWhereACameraWanders)
{
    SelfTest::WebcamJoinMeasures good;
    good.joinedFile = "camera-1a2b3c4d.mov";
    // The joined take reads camera, none, camera, and the guest none, camera, none. A camera at
    // the wrong one of the three moments breaks the pattern.
    good.joined = {"white|green|other", "other|other|other", "white|blue|other"};
    good.guestHasCamera = true;
    good.guest = {"other|other|other", "white|green|other", "other|other|other"};
    good.hostCameraStays = true;
    const auto found = SelfTest::judgeWebcamJoins(good);
    EXPECT_TRUE(found.passed) << found.detail;

    struct Case {
        const char* what;
        std::function<void(SelfTest::WebcamJoinMeasures&)> change;
    };
    // Both a missing name and plain camera.mov fail, so the joined take needs a camera file under
    // another name than the host's.
    for (const Case& c : std::vector<Case>{
             {"the joined take names the host's camera.mov", [](auto& m) { m.joinedFile = "camera.mov"; }},
             {"the joined take has no camera", [](auto& m) { m.joinedFile.reset(); }},
             {"the twin shows a camera", [](auto& m) { m.joined[1] = "white|green|other"; }},
             {"a guest text with white at 1 s", [](auto& m) { m.guest[0] = "white|green|other"; }},
             {"the guest has no camera", [](auto& m) { m.guestHasCamera = false; }},
             {"the host's camera.mov is gone", [](auto& m) { m.hostCameraStays = false; }},
         }) {
        auto measures = good;
        c.change(measures);
        EXPECT_FALSE(SelfTest::judgeWebcamJoins(measures).passed) << c.what;
    }
}

// The real recorder, fed on a camera clock around a take that begins at 1000 s.
TEST(SelfTestWebcam, TheMadeUpCameraFileStartsWithTheLastPictureBeforeTheTakeAndEndsWhereItIsFinished)
{
    const fs::path folder = TestSupport::makeTempFolder("webcam-made-up");
    auto making = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::madeUpCamera(folder / "camera-made-up.mov"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return making.isFinished(); }, 60000));
    const SelfTest::MadeUpMeasures made = making.result();
    EXPECT_TRUE(made.finished);
    // Red at 0 s is the picture from before the take began. The change from green to blue falls
    // between 2.8 and 3.5 s.
    EXPECT_EQ(made.classes, (std::vector<std::string>{"red", "green", "green", "blue", "blue"}));
    const auto found = SelfTest::judgeMadeUp(made);
    EXPECT_TRUE(found.passed) << found.detail;
    EXPECT_EQ(found.detail, "6.00 s; red green green blue blue at 0, 1, 2.8, 3.5 and 5.8 s");

    SelfTest::MadeUpMeasures unread = made;
    // Only the duration is spoiled while the classes stay right, so a length of 0 is enough to
    // fail.
    unread.duration = 0;
    EXPECT_FALSE(SelfTest::judgeMadeUp(unread).passed);
    EXPECT_EQ(SelfTest::judgeMadeUp(unread).detail.substr(0, 8), "0.00 s; ");
}

TEST(SelfTestWebcam, RectanglesAreNearWithinOnePointAndFlipAboutTheFirstScreen)
{
    const QRectF spot(100, 200, 300, 300);
    // x, y, width and height are all off by exactly 1, which is still near. Another 0.01 in x
    // alone, or in the height alone, is not.
    EXPECT_TRUE(SelfTest::near(spot, QRectF(101, 199, 301, 299)));
    EXPECT_FALSE(SelfTest::near(spot, QRectF(101.01, 200, 300, 300)));
    EXPECT_FALSE(SelfTest::near(spot, QRectF(100, 200, 300, 301.01)));
    // Fractions are cut off, not rounded: 1532.9 is written 1532 and 346.5 is written 346.
    EXPECT_EQ(SelfTest::text(QRectF(1532.9, 42.2, 346.5, 346)), "1532,42 346×346");

    struct Case {
        const char* where;
        QRectF qt, flipped;
    };
    for (const Case& c : {
             // On a 1080-high first screen: its bottom row is y 0.
             Case{"on the first screen", {10, 1000, 40, 80}, {10, 0, 40, 80}},
             Case{"at its top", {10, 0, 40, 80}, {10, 1000, 40, 80}},
             // A second screen above the first has negative y in Qt's coordinates, above 1080 here.
             Case{"on a screen above", {10, -900, 40, 80}, {10, 1900, 40, 80}},
         }) {
        // The flip is 1080 - y - height: 1080 - 1000 - 80 gives 0, and 1080 + 900 - 80 gives 1900
        // for the screen above. The height belongs in it because y names the upper edge before the
        // flip and the lower edge after it.
        EXPECT_EQ(SelfTest::bottomLeft(c.qt, 1080), c.flipped) << c.where;
        EXPECT_EQ(SelfTest::bottomLeft(SelfTest::bottomLeft(c.qt, 1080), 1080), c.qt) << c.where << ", and back";
    }
}

// A display of 1920 × 1080 on the first screen, and where the looks put the bubble on it.
TEST(SelfTestWebcam, TheBubbleIsExpectedWhereTheLookPlacesItOnTheDisplay)
{
    const QRectF display(0, 0, 1920, 1080);
    RodeDid::WebcamLook topLeft;
    topLeft.x = topLeft.y = 0;
    const QRectF atTopLeft = SelfTest::expectedSpot(topLeft, display, 1080);
    const auto placed = topLeft.place({1920, 1080}).frame;
    // place() counts y down from the top and expectedSpot counts it up from the bottom, so the
    // frame's y and height are both taken from 1080.
    EXPECT_EQ(atTopLeft, QRectF(placed.x(), 1080 - placed.y() - placed.size.height, placed.size.width, placed.size.height));
    EXPECT_GT(atTopLeft.x(), 0);
    EXPECT_LT(atTopLeft.y() + atTopLeft.height(), 1080) << "inside the display's top";
    const QRectF atBottomRight = SelfTest::expectedSpot(RodeDid::WebcamLook{}, display, 1080);
    EXPECT_LT(atBottomRight.x() + atBottomRight.width(), 1920);
    EXPECT_GT(atBottomRight.y(), 0);
    // The default look is 0.18 of the display's width, 345.6 points here.
    EXPECT_NEAR(atBottomRight.width(), 0.18 * 1920, 1);
    // A display beside the first screen, lower down: moved by its own place.
    const QRectF beside = SelfTest::expectedSpot(RodeDid::WebcamLook{}, QRectF(1920, 100, 1920, 1080), 1080);
    // 100 further down in Qt's coordinates is 100 less when counting up, hence the minus.
    EXPECT_EQ(beside, atBottomRight.translated(1920, -100));
}

namespace {

// The readings of a sound carry on a 1920 × 1080 display: the bubble stands where each look puts it.
SelfTest::WebcamCarryMeasures soundCarry()
{
    SelfTest::WebcamCarryMeasures m;
    m.display = QRectF(0, 0, 1920, 1080);
    m.firstScreenHeight = 1080;
    m.look1.x = m.look1.y = 0;
    m.spot1 = SelfTest::expectedSpot(m.look1, m.display, 1080);
    // The middle carried by (0.4, 0.3) of the display; the look that puts it there.
    const QPointF middle = m.spot1.center() + QPointF(0.4 * 1920, -0.3 * 1080);
    // moved() is given the middle with y counted from the top, so it is flipped back here. The
    // carry above went right by 768 and down by 324 points, a minus because the spots count y
    // upwards.
    m.look2 = m.look1.moved({middle.x(), 1080 - middle.y()}, {1920, 1080});
    m.spot2 = SelfTest::expectedSpot(m.look2, m.display, 1080);
    RodeDid::WebcamLook grown = m.look2;
    grown.size = 0.27;
    m.grownSize = 0.27;
    m.grown = SelfTest::expectedSpot(grown, m.display, 1080);
    m.largest = 0.5;
    m.smallest = 0.08;
    m.look3 = m.look2;
    m.look3.size = 0.08;
    m.look3.x = m.look3.y = 1;
    m.spot3 = SelfTest::expectedSpot(m.look3, m.display, 1080);
    m.hasWindow = true;
    m.windowVisible = false;
    return m;
}

} // namespace

TEST(SelfTestWebcam, TheCarryFailsWhereTheBubbleLeavesItsPlaceOrTheRecording)
{
    const auto good = SelfTest::judgeWebcamCarry(soundCarry());
    EXPECT_TRUE(good.passed) << good.detail;
    struct Case {
        const char* what;
        std::function<void(SelfTest::WebcamCarryMeasures&)> change;
    };
    // Small errors are enough to fail: 0.001 off a corner, 0.0002 off the grown size, 0.0001 short
    // of a size limit. moveLeft and moveRight keep the size, so spot 1 ends with its left edge at
    // 0 and spot 3 with its right edge at 1920; touching the display's edge already fails.
    for (const Case& c : std::vector<Case>{
             {"the top left look not at 0", [](auto& m) { m.look1.x = 0.001; }},
             {"the bottom right look not at 1", [](auto& m) { m.look3.y = 0.999; }},
             {"spot 1 past the display's left edge", [](auto& m) { m.spot1.moveLeft(0); }},
             {"the middle 1.6 off", [](auto& m) { m.spot2.translate(1.6, 0); }},
             {"the middle 1.5 off but not its place", [](auto& m) { m.spot2.translate(0, 1.5); }},
             {"grown to 0.2702", [](auto& m) { m.grownSize = 0.2702; }},
             {"sizes stop short", [](auto& m) { m.largest = 0.4999; }},
             {"sizes stop short below", [](auto& m) { m.smallest = 0.0801; }},
             {"spot 3 at the display's right edge", [](auto& m) { m.spot3.moveRight(1920); }},
             {"the window still visible after hide", [](auto& m) { m.windowVisible = true; }},
             {"no window", [](auto& m) { m.hasWindow = false; }},
         }) {
        auto measures = soundCarry();
        c.change(measures);
        EXPECT_FALSE(SelfTest::judgeWebcamCarry(measures).passed) << c.what;
    }
    EXPECT_NE(good.detail.find("sizes 0.5 to 0.08"), std::string::npos) << good.detail;
}

TEST(SelfTestWebcam, ThePlayerFailsWithoutACameraPlayerOrOneNotAtRest)
{
    SelfTest::WebcamPlayerMeasures good;
    good.hasCamera = good.seesAtTwo = true;
    // Small differences pass: 4.01 where 4.00 is wanted, and 2.19 beside a playhead at 2.18.
    good.still = 4.01;
    good.playhead = 2.18;
    good.playing = 2.19;
    good.rolling = true;
    good.resting = good.time = 2.18;
    good.restingRate = 0;
    const auto found = SelfTest::judgeWebcamPlayer(good);
    EXPECT_TRUE(found.passed) << found.detail;
    EXPECT_EQ(found.detail, "at 4.01 for 4.00; playing, 2.19 beside 2.18; at rest 2.18 for 2.18");

    SelfTest::WebcamPlayerMeasures none = good;
    none.hasCamera = false;
    none.still = none.playing = none.resting = none.restingRate = -1;
    none.rolling = false;
    EXPECT_FALSE(SelfTest::judgeWebcamPlayer(none).passed) << "no camera player";
    // At rest means a rate of 0: a creep of 0.001 fails, and so does running backwards at -1.
    for (double rate : {0.001, 1.0, -1.0}) {
        SelfTest::WebcamPlayerMeasures moving = good;
        moving.restingRate = rate;
        EXPECT_FALSE(SelfTest::judgeWebcamPlayer(moving).passed) << "at rest at rate " << rate;
    }
}

TEST(SelfTestWebcam, TheBubbleOnTheScreenFailsWhenItShowsAnythingButTheMirroredPicture)
{
    SelfTest::WebcamOnScreenMeasures good;
    good.shown = good.windowVisible = good.lookOn = true;
    good.display = QRectF(0, 0, 1920, 1080);
    // The spot equals the expected place, so only the classes decide the cases below.
    good.expected = good.spot = SelfTest::expectedSpot(RodeDid::WebcamLook{}, good.display, 1080);
    good.classes = "white|green|other|other";
    EXPECT_TRUE(SelfTest::judgeWebcamOnScreen(good).passed) << SelfTest::judgeWebcamOnScreen(good).detail;
    // The unmirrored order fails, so does the text that stands for no picture, and so does white
    // in the third place, where other belongs.
    for (const char* classes : {"green|white|other|other", "no picture of it", "white|green|white|other"}) {
        auto seen = good;
        seen.classes = classes;
        EXPECT_FALSE(SelfTest::judgeWebcamOnScreen(seen).passed) << classes;
    }
}
