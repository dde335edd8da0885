#include <EditorFeature/UI/TrackViews/TrackMarksViewModelMapper.h>

#include <QLocale>

#include <TestLocales.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Rect;
using FoundationKit::Uuid;

namespace {

const Uuid marksCut = *Uuid::parse("00000000-0000-0000-0000-0000000000C1");

ReelMap marksReel(std::vector<ReelPiece> pieces)
{
    double at = 0;
    for (ReelPiece& piece : pieces) {
        piece.at = at;
        at += piece.to - piece.from;
    }
    return {std::move(pieces)};
}

// A scale of `pps` points a second with the whole take `seconds` long in one piece, `width` points wide.
RulerInput marksRuler(double pps, double seconds, double width)
{
    return {marksReel({{0, seconds}}), TimeScale(seconds, width, 1, 0, {}, pps)};
}

std::vector<std::string> marksLabels(const std::vector<RulerMarkViewModel>& marks)
{
    std::vector<std::string> out;
    for (const auto& mark : marks) {
        if (mark.label) out.push_back(*mark.label);
    }
    return out;
}

// Ruler texts run in the C locale and in German: no "0:02,5".
class TrackMarksTexts : public TestSupport::LocaleTest {};

} // namespace

TEST(TrackMarks, StepsKeepMajorTicksAtLeast62PointsApart)
{
    struct Case {
        double pps;
        double step;
    };
    const std::vector<Case> cases{{100, 1}, {130, 0.5}, {124, 0.5}, {123.9, 1}, {0.01, 3600}, {0.04, 1800}};
    for (const Case& c : cases) EXPECT_EQ(RulerMapper::step(c.pps), c.step) << c.pps;
}

TEST(TrackMarks, TicksEveryFifthOfAStepWithLabelsOnTheMajorOnes)
{
    // 100 pps: ticks every 0.2 s, labels without tenths.
    auto marks = RulerMapper().map(marksRuler(100, 3, 1028));
    ASSERT_EQ(marks.size(), 16u); // 0 ... 3 s; 3 s is the output's end
    EXPECT_EQ(marks[0].rect, Rect(13.5, 16, 1, 8));
    EXPECT_EQ(marks[1].rect, Rect(33.5, 20, 1, 4));
    EXPECT_EQ(marks[1].label, std::nullopt);
    EXPECT_EQ(marks[1].labelAt, (FoundationKit::Point{38, 11}));
    EXPECT_EQ(marksLabels(marks), (std::vector<std::string>{"0:00", "0:01", "0:02", "0:03"}));

    // 130 pps: ticks every 0.1 s, majors labelled with tenths.
    marks = RulerMapper().map(marksRuler(130, 1.2, 1028));
    EXPECT_EQ(marks.size(), 13u);
    EXPECT_EQ(marksLabels(marks), (std::vector<std::string>{"0:00.0", "0:00.5", "0:01.0"}));

    // 0.01 pps: an hour a step, ticks every 720 s.
    marks = RulerMapper().map(marksRuler(0.01, 7200, 1028));
    ASSERT_EQ(marks.size(), 11u);
    EXPECT_NEAR(marks[1].rect.x(), 14 + 7.2 - 0.5, 1e-9);
}

TEST_P(TrackMarksTexts, LabelTexts)
{
    struct Case {
        double seconds;
        bool tenths;
        const char* text;
    };
    const std::vector<Case> cases{
        {59.99996, false, "1:00"}, {2.5, true, "0:02.5"}, {4500, false, "75:00"}, {0, false, "0:00"},
        {61, false, "1:01"},       {0.5, true, "0:00.5"}, {3600, false, "60:00"}, {125.3, true, "2:05.3"},
    };
    for (const Case& c : cases) EXPECT_EQ(RulerMapper::text(c.seconds, c.tenths), c.text) << c.seconds;
}

INSTANTIATE_TEST_SUITE_P(Locales, TrackMarksTexts, testing::Values("C", "de_DE.UTF-8"));

TEST(TrackMarks, TheRightEdgeDropsLabelsAndEndsTheTicks)
{
    // 100 pps on 300 points: x(t) = 14 + 100 t; labels while x + 40 < 300, ticks while x < 304.
    const auto marks = RulerMapper().map(marksRuler(100, 10, 300));
    ASSERT_FALSE(marks.empty());
    EXPECT_LT(marks.back().rect.x() + 0.5, 304);
    EXPECT_EQ(marks.size(), 15u); // 0 ... 2.8 s; 3 s would stand at 314
    EXPECT_EQ(marksLabels(marks), (std::vector<std::string>{"0:00", "0:01", "0:02"}));
    // The major tick at 2 s stands at 214 (214 + 40 < 300): labelled. Move the edge to 254.
    const auto tight = RulerMapper().map(marksRuler(100, 10, 254));
    EXPECT_EQ(marksLabels(tight), (std::vector<std::string>{"0:00", "0:01"}));
    EXPECT_EQ(tight.size(), 13u); // 2.4 s stands at 254, 2.6 s would at 274
}

TEST(TrackMarks, AnEmptyReelHasOneTickAtZero)
{
    const RulerInput input{ReelMap{}, TimeScale(10, 1028)};
    const auto marks = RulerMapper().map(input);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].label, "0:00");
    EXPECT_EQ(marks[0].rect, Rect(13.5, 16, 1, 8));
}

TEST(TrackMarks, TicksStartFiveBeforeTheLeftEdge)
{
    // 100 pps, scrolled 1,000 points: the left edge shows output 9.86 s; k = 49, ticks from i = 44.
    RulerInput input = marksRuler(100, 60, 1028);
    input.scale.offset = 1000;
    const auto marks = RulerMapper().map(input);
    ASSERT_FALSE(marks.empty());
    EXPECT_NEAR(marks[0].rect.x() + 0.5, 14 + 100 * 8.8 - 1000, 1e-6);
    EXPECT_LT(marks[0].rect.x(), 0); // kept, though left of sight
    EXPECT_LT(marks.size(), 60u);
}

TEST(TrackMarks, OutputTimeRunsOnAcrossCutsAtTheSourceMomentsThatPlay)
{
    // Pieces 1...3 and 6...8 folded together; with the trimmed ends 7 laid seconds at 100 pps.
    TrackFrameInput input;
    input.reel = marksReel({{1, 3}, {6, 8, 0, marksCut}});
    input.duration = 10;
    input.width = 728;
    input.fps = 30;
    const TrackFrame frame = TrackFrameMapper().map(input);
    const auto marks = TrackMarksViewModelMapper().map(frame);
    // The trimmed start: 0:00 stands at the first piece's from.
    EXPECT_EQ(marks.ruler[0].rect.x() + 0.5, frame.drawn.x(1));
    EXPECT_EQ(marks.ruler[0].label, "0:00");
    // Output 3 s plays source 7 s.
    EXPECT_EQ(marksLabels(marks.ruler), (std::vector<std::string>{"0:00", "0:01", "0:02", "0:03", "0:04"}));
    EXPECT_NEAR(marks.ruler[15].rect.x() + 0.5, frame.drawn.x(7), 1e-9);
    // The trimmed start and end are gaps; the folded cut is none.
    ASSERT_EQ(marks.gaps.size(), 2u);
    EXPECT_EQ(marks.gaps[0], Rect(frame.drawn.x(0), 24, frame.drawn.x(1) - frame.drawn.x(0), frame.height - 24));
    EXPECT_EQ(marks.gaps[1].x(), frame.drawn.x(8));

    // Held open, the cut's gap shows.
    input.opened = OpenedCut{marksCut, 50, 0};
    const TrackFrame opened = TrackFrameMapper().map(input);
    const auto open = TrackMarksViewModelMapper().map(opened);
    ASSERT_EQ(open.gaps.size(), 3u);
    EXPECT_EQ(open.gaps[1], Rect(opened.drawn.x(3), 24, 150, opened.height - 24));
}

TEST(TrackMarks, NoFrameNoMarksAndNarrowGapsNone)
{
    EXPECT_EQ(TrackMarksViewModelMapper().map(std::nullopt), TrackMarksViewModel::empty());
    TrackFrameInput input;
    input.reel = marksReel({{0.004, 10}});
    input.duration = 10;
    input.width = 1028; // 100 pps: the trimmed 4 ms are 0.4 points
    EXPECT_TRUE(TrackMarksViewModelMapper().map(TrackFrameMapper().map(input)).gaps.empty());
}
