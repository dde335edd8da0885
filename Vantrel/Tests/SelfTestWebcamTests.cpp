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
    EXPECT_EQ(image.pixel(319, 359), qRgba(40, 200, 60, 255));
    EXPECT_EQ(image.pixel(320, 0), qRgba(245, 245, 245, 255));
}

// The exports' verdict passes on what a sound export shows, and fails on each thing gone wrong.
TEST(SelfTestWebcam, TheExportsFailWhenTheSwitchedOffCameraStillShows)
{
    SelfTest::WebcamExportMeasures good;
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
    EXPECT_TRUE(SelfTest::judgeWebcamCut({"white|green|other", "white|blue|other"}).passed);
    EXPECT_FALSE(SelfTest::judgeWebcamCut({"white|green|other", "white|green|other"}).passed)
        << "after the cut the camera of the source's second 4";
}

TEST(SelfTestWebcam, PutTogetherFailsWhereACameraWanders)
{
    SelfTest::WebcamJoinMeasures good;
    good.joinedFile = "camera-1a2b3c4d.mov";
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
    EXPECT_EQ(made.classes, (std::vector<std::string>{"red", "green", "green", "blue", "blue"}));
    const auto found = SelfTest::judgeMadeUp(made);
    EXPECT_TRUE(found.passed) << found.detail;
    EXPECT_EQ(found.detail, "6.00 s; red green green blue blue at 0, 1, 2.8, 3.5 and 5.8 s");

    SelfTest::MadeUpMeasures unread = made;
    unread.duration = 0;
    EXPECT_FALSE(SelfTest::judgeMadeUp(unread).passed);
    EXPECT_EQ(SelfTest::judgeMadeUp(unread).detail.substr(0, 8), "0.00 s; ");
}
