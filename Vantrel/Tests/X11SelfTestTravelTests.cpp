/*
 * Tries the judges that follow a bar from its count, through setting off and travelling along a
 * curve, to its landing, and those for the dots round a region. All of it runs on made-up
 * rectangles, lights and films, where a film is a list of timed boxes. Films are built from
 * curveProgress, the same curve the judges measure against, so a film is right by construction
 * until a test drops, adds or moves frames. Screen places are measured from the bottom left, while
 * a film's y grows downwards, from 130 to 622.
 */
#include "VantrelApp/SelfTest/BarChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace VantrelApp::SelfTest;
using Frame = CaptureKit::SelfTest::Watch::Frame;

namespace {

// Its middle, 960,540, is what the count's place is judged against.
const Rect screenVisible(0, 0, 1920, 1080);

// A frame whose box has its middle at `y` (points at scale 1).
Frame boxedAt(double time, double y)
{
    return Frame{time, FoundationKit::Rect(10, y - 1, 100, 2)};
}

// A film of `count` frames spread over the first 0.48 s, the bar on its curve, and landed frames after.
TravelFilm filmOnTheCurve(int count, int fps)
{
    TravelFilm film;
    film.fps = fps;
    film.startY = 130;
    film.endY = 622;
    film.landed = true;
    for (int i = 0; i < count; ++i) {
        // The first frame falls at 0 and the last at 0.48, both counted. For 16 frames the gap is
        // 0.48 / 15 = 32 ms, the figure the good film's detail gives.
        const double time = 0.48 * i / (count - 1);
        // The travel covers 492 points, 622 − 130, in 0.6 s.
        film.frames.push_back(boxedAt(time, 130 + 492 * curveProgress(time / 0.6)));
    }
    // These frames come after 0.48 s, so they don't add to the count under test. Past 0.6 s the
    // progress stays at 1 and the bar rests at 622.
    for (double time = 0.5; time <= 1.0; time += 0.01)
        film.frames.push_back(boxedAt(time, 130 + 492 * curveProgress(time / 0.6)));
    return film;
}

} // namespace

TEST(SelfTestBar, PlacesAreReadInTheBottomLeftFrameAndWrittenCutToWholePoints)
{
    // The new y is the height less the old bottom edge: 1080 − 20 − 50 = 1010.
    EXPECT_EQ(flipped(QRect(10, 20, 100, 50), 1080), Rect(10, 1010, 100, 50));
    EXPECT_EQ(flipped(QRect(0, 1030, 200, 50), 1080), Rect(0, 0, 200, 50));
    // Cutting goes towards zero, so −0.5 is written 0 and not −1.
    EXPECT_EQ(rectText(Rect(10.9, -0.5, 300.7, 40)), "10,0 300×40");
    EXPECT_EQ(rectText(std::nullopt), "none");

    // The count: more than 200 × 150, in the middle within a point.
    struct Case {
        Rect count;
        bool visible, passes;
    };
    // In order: exactly 200 wide, which is too little; good; good but not visible; its middle at
    // 961.5, 1.5 off; exactly 150 tall.
    for (const Case& c : std::vector<Case>{{{860, 410, 200, 260}, true, false},
                                           {{859.5, 410, 201, 260}, true, true},
                                           {{859.5, 410, 201, 260}, false, false},
                                           {{861, 410, 201, 260}, true, false},
                                           {{859.5, 465, 201, 150}, true, false}})
        EXPECT_EQ(judgeCount(c.visible, c.count, screenVisible).passed, c.passes) << rectText(c.count);

    // Setting off: the landing place 4 points (26 − 22) above the visible bottom, within a point.
    const Rect count(796, 410, 328, 260);
    for (auto [bottom, passes] : std::vector<std::pair<double, bool>>{{4, true}, {5, true}, {3, true}, {6, false}, {2, false}}) {
        const Rect landing(843, bottom, 234, 88);
        // The runway's top stays at 584 whatever the bottom: the count's middle, 540, and half the
        // landing's height of 88. Only the landing place then decides the verdict.
        const Rect runway(843, bottom, 234, count.midY() + 44 - bottom);
        const Verdict verdict = judgeSetOff({true, landing, runway, count, screenVisible});
        EXPECT_EQ(verdict.passed, passes) << bottom << ": " << verdict.detail;
    }
    const Verdict seen = judgeSetOff({true, Rect(843, 4, 234, 88), Rect(843, 4, 234, 580), count, screenVisible});
    // The 492 points run between middles, from 540 at the count to 4 + 44 = 48 at the landing.
    EXPECT_EQ(seen.detail, "to 843,4 234×88, 492 points down, inside 843,4 234×580");
    EXPECT_FALSE(judgeSetOff({false, Rect(843, 4, 234, 88), Rect(843, 4, 234, 580), count, screenVisible}).passed);
    // This runway has the same top but starts at 5, so the landing place sticks out one point
    // below it.
    EXPECT_FALSE(judgeSetOff({true, Rect(843, 4, 234, 88), Rect(843, 5, 234, 579), count, screenVisible}).passed);
}

TEST(SelfTestBar, TheDotsAreWhiteRoundTheRegionThenRedInTheSameBox)
{
    const Light white{QRect(116, 86, 428, 268), 904, 0.88, 0.88, 0.88};
    const Verdict first = judgeWhiteDots(white, 1, 1);
    EXPECT_TRUE(first.passed);
    EXPECT_EQ(first.detail, "116,86 428×268, 904 lit pixels, red 0.88 blue 0.88");
    // The look is mentioned only when it isn't the first.
    EXPECT_EQ(judgeWhiteDots(white, 2, 1).detail, "116,86 428×268, 904 lit pixels, red 0.88 blue 0.88, seen on look 2");
    const Verdict none = judgeWhiteDots(std::nullopt, 3, 1);
    EXPECT_FALSE(none.passed);
    EXPECT_EQ(none.detail, "none, 0 lit pixels, red 0.00 blue 0.00, seen on look 3");
    // At scale 2 the same box in pixels is twice as big.
    EXPECT_TRUE(judgeWhiteDots(Light{QRect(232, 172, 856, 536), 3000, 0.9, 0.9, 0.9}, 1, 2).passed);
    // Four pixels too far left at scale 1 is out of place.
    EXPECT_FALSE(judgeWhiteDots(Light{QRect(112, 86, 428, 268), 904, 0.9, 0.9, 0.9}, 1, 1).passed);

    const Light red{QRect(116, 86, 428, 268), 904, 0.91, 0.43, 0.30};
    const Verdict lit = judgeRedDots(red, white);
    EXPECT_TRUE(lit.passed);
    EXPECT_EQ(lit.detail, "red 0.91 green 0.43 blue 0.30");
    Light larger = red;
    // A single pixel more in width already breaks the match with the white box.
    larger.box = QRect(116, 86, 429, 268);
    EXPECT_FALSE(judgeRedDots(larger, white).passed);
    // Without white dots there is no box to compare with, so good red ones fail too.
    EXPECT_FALSE(judgeRedDots(red, std::nullopt).passed);
    Light bluish = red;
    // Blue at 0.45 is too much even though it is less than half of the red's 0.91.
    bluish.blue = 0.45;
    EXPECT_FALSE(judgeRedDots(bluish, white).passed);
    EXPECT_EQ(judgeRedDots(std::nullopt, white).detail, "red 0.00 green 0.00 blue 0.00");
}

TEST(SelfTestBar, TheCurveIsTheBarsOwnWithItsSinglePrecisionControls)
{
    EXPECT_NEAR(curveProgress(0), 0, 1e-12);
    EXPECT_NEAR(curveProgress(-1), 0, 1e-12);
    // 0.45 and 0.15 as doubles would give 0.7912447367…
    EXPECT_NEAR(curveProgress(0.5), 0.7912447361895729, 1e-10);
    EXPECT_NEAR(curveProgress(1), 1, 1e-12);
    EXPECT_NEAR(curveProgress(2), 1, 1e-12);

    EXPECT_EQ(travelFps(60), 60);
    EXPECT_EQ(travelFps(120), 120);
    // Rates are held between 24 and 120.
    EXPECT_EQ(travelFps(10), 24);
    EXPECT_EQ(travelFps(240), 120);
}

TEST(SelfTestBar, TheFilmNeedsEnoughFramesEachWithTheBarOnItsCurve)
{
    // Frames in the first 0.48 s: more than fps × 0.48 × 0.55, cut to a whole number.
    struct Case {
        int fps, frames;
        bool passes;
    };
    // The products are 15.84, 31.68 and 6.336, cut to 15, 31 and 6, so each pair is the first
    // count that passes and the last that fails.
    for (const Case& c : std::vector<Case>{{60, 16, true}, {60, 15, false}, {120, 32, true}, {120, 31, false},
                                           {24, 7, true}, {24, 6, false}}) {
        const TravelVerdicts verdicts = judgeTravel(filmOnTheCurve(c.frames, c.fps));
        EXPECT_EQ(verdicts.filmed.passed, c.passes) << c.fps << " fps, " << c.frames << ": " << verdicts.filmed.detail;
    }
    const TravelVerdicts good = judgeTravel(filmOnTheCurve(16, 60));
    EXPECT_EQ(good.filmed.detail, "16 frames in the first 0.48 s on a screen drawn 60 times a second, never more than 32 ms apart, 0 empty");
    EXPECT_TRUE(good.curve.passed) << good.curve.detail;
    EXPECT_TRUE(good.landing.passed) << good.landing.detail;
    // Only the text after the number of frames is checked. The 0.3 points are the last of the
    // curve's approach, as the landing is judged from slightly before the bar rests.
    EXPECT_NE(good.landing.detail.find(" frames from there on, 0.3 points between the highest and the lowest, 0.0 from where it should be"),
              std::string::npos) << good.landing.detail;
    TravelFilm flying = filmOnTheCurve(16, 60);
    // The frames are unchanged: a bar that never reported landing fails even if its picture is in
    // the right place.
    flying.landed = false;
    EXPECT_FALSE(judgeTravel(flying).landing.passed);

    // One frame without the bar, however late, fails the first line; before t0 − 0.1 it is not looked at.
    TravelFilm missing = filmOnTheCurve(40, 60);
    missing.frames.push_back(Frame{0.95, std::nullopt});
    EXPECT_FALSE(judgeTravel(missing).filmed.passed);
    TravelFilm early = filmOnTheCurve(40, 60);
    // The bar sets off at 0 here, so −0.1 is the earliest time still looked at and −0.11 falls
    // outside.
    early.frames.insert(early.frames.begin(), Frame{-0.1, std::nullopt});
    EXPECT_FALSE(judgeTravel(early).filmed.passed);
    early.frames.front().time = -0.11;
    EXPECT_TRUE(judgeTravel(early).filmed.passed);

    // Samples between 0.22 and 0.62 s: more than fps × 0.4 × 0.5 (11 at 60, 23 at 120).
    auto samplesOnly = [](int count, int fps) {
        TravelFilm film = filmOnTheCurve(40, fps);
        std::erase_if(film.frames, [](const Frame& frame) { return frame.time >= 0.22 && frame.time <= 0.62; });
        for (int i = 0; i < count; ++i) {
            const double time = 0.22 + 0.39 * i / (count - 1);
            film.frames.push_back(boxedAt(time, 130 + 492 * curveProgress(time / 0.6)));
        }
        // The new samples were added at the end and have to go back into time order.
        std::sort(film.frames.begin(), film.frames.end(), [](const Frame& a, const Frame& b) { return a.time < b.time; });
        return judgeTravel(film).curve;
    };
    EXPECT_TRUE(samplesOnly(12, 60).passed);
    EXPECT_FALSE(samplesOnly(11, 60).passed);
    EXPECT_TRUE(samplesOnly(24, 120).passed);
    EXPECT_FALSE(samplesOnly(23, 120).passed);
}

TEST(SelfTestBar, TheBarNeverBacksUpAndTheFirstBestSetOffIsKept)
{
    // A y up to 0.6 points above the lowest so far is no backing up; 0.61 is.
    for (auto [up, backs] : std::vector<std::pair<double, bool>>{{0.6, false}, {0.61, true}}) {
        TravelFilm film;
        // The lowest place is the largest y, 400 at the second frame, and the third is measured
        // against it.
        film.frames = {boxedAt(0.3, 399), boxedAt(0.31, 400), boxedAt(0.32, 400 - up), boxedAt(0.33, 401)};
        const Verdict curve = judgeTravel(film).curve;
        // Only this part of the detail is checked; four frames are too few for the verdict to say
        // anything about backing up.
        EXPECT_NE(curve.detail.find(backs ? "never back up: false" : "never back up: true"), std::string::npos)
            << up << ": " << curve.detail;
    }

    // Landed at 0.61 and 0.62 s: every set-off up to 0.01 s fits exactly; the first of them is kept.
    TravelFilm landed;
    landed.startY = 130;
    landed.endY = 622;
    landed.landed = true;
    landed.frames = {boxedAt(0.61, 622), boxedAt(0.62, 622)};
    const TravelVerdicts verdicts = judgeTravel(landed);
    // A set-off of 0.01 puts the frame at 0.61 exactly at the end of the 0.6 s travel, and earlier
    // ones put it past the end, where progress is also 1. With all of them level, a later one must
    // not replace −0.03.
    EXPECT_DOUBLE_EQ(verdicts.setOff, -0.03);
    EXPECT_NE(verdicts.curve.detail.find("at most 0.0 points off the curve"), std::string::npos) << verdicts.curve.detail;

    // No samples at all: the error stays infinite and the set-off 0.
    TravelFilm empty;
    const TravelVerdicts nothing = judgeTravel(empty);
    EXPECT_EQ(nothing.setOff, 0);
    EXPECT_FALSE(nothing.curve.passed);
    EXPECT_FALSE(nothing.landing.passed);
    // With no frames the distance is written as −1.0, which no real distance can be.
    EXPECT_EQ(nothing.landing.detail, "0 frames from there on, 0.0 points between the highest and the lowest, -1.0 from where it should be");
}
