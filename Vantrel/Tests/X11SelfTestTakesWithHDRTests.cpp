/*
 * Tries the judges for small pictures, colours, pace and drawing time of HDR videos on plain
 * values, with no video played or decoded. Each part starts from measures that pass and moves them
 * to or just over a limit, so the limits themselves are pinned. The small-picture cases run for a
 * plain and a held-upright video, because some changes are wrong for only one of them. The details
 * and the lines naming each check are compared as text.
 */
#include "VantrelApp/SelfTest/HDRPlay.h"
#include "VantrelApp/SelfTest/HDRStills.h"

#include <gtest/gtest.h>

#include <functional>

namespace SelfTest = VantrelApp::SelfTest;

namespace {

// Passing measures for either way of holding the video. The apart value of 4 is already the
// highest that passes, while the sizes follow the 16 to 9 shape only roughly: 200 × 9 / 16 is
// 112.5, given here as 112.
SelfTest::StillsMeasures stillsWell(bool heldUpright)
{
    SelfTest::StillsMeasures m;
    m.heldUpright = heldUpright;
    const QSize small = heldUpright ? QSize(66, 120) : QSize(200, 112);
    m.small = std::vector<QSize>(6, small);
    m.whole = heldUpright ? QSize(2160, 3840) : QSize(1920, 1080);
    m.pick = heldUpright ? QSize(360, 640) : QSize(640, 360);
    m.apart = 4;
    m.waited = 400;
    return m;
}

} // namespace

TEST(SelfTestHDRStills, EachVideoPassesOnlyOnSmallUprightLikePictures)
{
    const auto good = SelfTest::judgeStills(stillsWell(false));
    EXPECT_TRUE(good.passed);
    EXPECT_EQ(good.detail, "6 along its track, 200×112; to choose a part 640×360; whole 1920×1080; 4 apart from the "
                           "whole at the most; after 400 ms");
    EXPECT_TRUE(SelfTest::judgeStills(stillsWell(true)).passed);
    EXPECT_EQ(SelfTest::stillsLine("HLG 4K held upright"),
              "editor: the small pictures of an HLG 4K held upright video kept as it was are made small by its "
              "composition, upright and as its whole picture is");

    using Change = std::function<void(SelfTest::StillsMeasures&)>;
    // Each change, and whether the plain and the held-upright video still pass with it.
    const std::vector<std::tuple<const char*, Change, bool, bool>> cases{
        {"a square whole picture", [](auto& m) { m.whole = QSize(1080, 1080); }, false, false},
        {"a small picture lying down", [](auto& m) { m.small[2] = QSize(120, 66); }, true, false},
        {"a square small picture", [](auto& m) { m.small[0] = QSize(100, 100); }, true, false},
        {"a whole picture lying down", [](auto& m) { m.whole = QSize(3840, 2160); }, true, false},
        {"small pictures of exactly 200 × 120", [](auto& m) { m.small = std::vector<QSize>(6, QSize(200, 120)); },
         true, false},
        {"one 201 wide", [](auto& m) { m.small[5] = QSize(201, 100); }, false, false},
        {"one 121 tall", [](auto& m) { m.small[5] = QSize(60, 121); }, false, false},
        {"a pick of exactly 640 × 640", [](auto& m) { m.pick = QSize(640, 640); }, true, true},
        {"a pick 641 wide", [](auto& m) { m.pick = QSize(641, 300); }, false, false},
        {"a pick 641 tall", [](auto& m) { m.pick = QSize(300, 641); }, false, false},
        {"no pick", [](auto& m) { m.pick.reset(); }, false, false},
        {"no whole picture", [](auto& m) { m.whole.reset(), m.apart = 255; }, false, false},
        {"5 apart", [](auto& m) { m.apart = 5; }, false, false},
        {"exactly 6 pictures", [](auto& m) { m.small.resize(6); }, true, true},
        {"a filmstrip stuck at 5", [](auto& m) { m.small.resize(5), m.waited = 10000; }, false, false}};
    for (const auto& [name, change, plainPasses, uprightPasses] : cases) {
        // The measures are rebuilt for each way of holding, since the change alters them in place.
        for (const bool upright : {false, true}) {
            auto m = stillsWell(upright);
            change(m);
            EXPECT_EQ(SelfTest::judgeStills(m).passed, upright ? uprightPasses : plainPasses)
                << name << (upright ? ", held upright" : ", plain");
        }
    }
    auto stuck = stillsWell(false);
    // Five pictures are one short of the six needed. The detail still gives their size, and writes
    // "none" for the missing pick and whole picture.
    stuck.small.resize(5);
    stuck.waited = 10000;
    stuck.pick.reset();
    stuck.whole.reset();
    stuck.apart = 255;
    EXPECT_EQ(SelfTest::judgeStills(stuck).detail,
              "5 along its track, 200×112; to choose a part none; whole none; 255 apart from the whole at the most; "
              "after 10000 ms");
    stuck.small.clear();
    // With no pictures there is no first size to write, so "none" stands in its place. The 24
    // characters end at the first semicolon; what follows is the same as above.
    EXPECT_EQ(SelfTest::judgeStills(stuck).detail.substr(0, 24), "0 along its track, none;");
}

TEST(SelfTestHDRPlay, TheLinesPassOnlyOnTheLookThePaceAndTheDrawingTime)
{
    const std::vector<int> ramp{62, 126, 190, 239, 62, 126, 191, 245};
    SelfTest::PlayedColours m{true, ramp, ramp, 30};
    // 190 becomes 196, and a difference of 6 in one value is the most that passes.
    m.played[2] += 6;
    const auto good = SelfTest::judgePlayedColours(m);
    EXPECT_TRUE(good.passed);
    EXPECT_EQ(good.detail, "its player [62, 126, 196, 239, 62, 126, 191, 245], the export [62, 126, 190, 239, 62, "
                           "126, 191, 245]; given its look after 30 ms");
    m.played[2] += 1;
    EXPECT_FALSE(SelfTest::judgePlayedColours(m).passed);  // 7 apart
    EXPECT_FALSE(SelfTest::judgePlayedColours({false, ramp, ramp, 3000}).passed);  // no usual look, ramps agreeing
    // Empty or shorter ramps fail even when nothing in them disagrees: two empty ones are equal,
    // and 62, 126 matches the start of the full ramp.
    EXPECT_FALSE(SelfTest::judgePlayedColours({true, {}, ramp, 30}).passed);
    EXPECT_FALSE(SelfTest::judgePlayedColours({true, {}, {}, 30}).passed);
    EXPECT_FALSE(SelfTest::judgePlayedColours({true, {62, 126}, ramp, 30}).passed);

    EXPECT_EQ(SelfTest::paceLine({30, false, true, 0}), "editor: a 4K HLG at 30 video plays in the usual colours at its own pace");
    EXPECT_EQ(SelfTest::paceLine({60, true, true, 0}),
              "editor: a 4K HLG held upright at 60 video plays in the usual colours at its own pace");
    // The limit is 85 % of the wanted pace and is itself enough: 0.85 × 30 = 25.5 and 0.85 × 60 =
    // 51.
    const auto paced = SelfTest::judgePace({30, false, true, 25.5});
    EXPECT_TRUE(paced.passed);
    EXPECT_EQ(paced.detail, "25.5 pictures a second shown, 30 wanted");
    EXPECT_FALSE(SelfTest::judgePace({30, false, true, 25.4}).passed);
    EXPECT_TRUE(SelfTest::judgePace({60, true, true, 51}).passed);
    EXPECT_FALSE(SelfTest::judgePace({60, true, true, 50.9}).passed);
    // Full pace doesn't make up for the missing look.
    EXPECT_FALSE(SelfTest::judgePace({30, false, false, 30}).passed);  // without the usual look

    const auto drawn = SelfTest::judgeDrawing(5.123);
    EXPECT_TRUE(drawn.passed);
    EXPECT_EQ(drawn.detail, "5.12 ms a picture, on the CPU");
    // A drawing time has to be above 0 and below 8 ms. Zero and less fail although they look fast,
    // and 8.004 fails although two decimals would write it as 8.00.
    for (double slow : {0.0, -1.0, 8.0, 8.004, 12.0}) EXPECT_FALSE(SelfTest::judgeDrawing(slow).passed) << slow;
    EXPECT_TRUE(SelfTest::judgeDrawing(7.99).passed);
}
