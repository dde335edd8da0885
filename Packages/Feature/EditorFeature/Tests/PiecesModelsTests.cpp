/*
 * Checks the two mappers behind the pieces track. The first turns a recording into texts, counts
 * and covered ranges; the second takes that part together with a laid-out frame and gives
 * rectangles and grips ready to draw. The expected positions come from one scale: x is 14 plus 100
 * points for each second laid out, in a band 38 high that starts at y = 5. Helper functions build
 * small recordings, lanes and inputs so that each test changes only what it is about.
 */
#include "PiecesTestSupport.h"

#include <EditorFeature/UI/Pieces/PiecesPartMapper.h>
#include <EditorFeature/UI/Pieces/PiecesTrackViewModelMapper.h>

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace pieces_support;

namespace pieces_models_tests {

const std::string pmNothingLeftOut = "The recording is in two pieces here. Nothing is left out.";
const std::string pmHotKeyNote = "Pick a transition below to apply it in one click, or press Ctrl+T.";
const std::string pmBadgeNote =
    "It has a transition on it: click the transition badge to customize or preview it, or press Delete to remove it.";

// Makes two pieces with the given gap between them and one cut mark for it. The mark's span, not
// the distance between the pieces, is kept exact, because the texts depend on rounding: 4.05 - 4
// falls just under 0.05 in binary and would read 0.0 s instead of 0.1 s.
EditedRecording pmRecordingCut(double gap, bool transition = false)
{
    EditedRecording recording;
    recording.duration = 10;
    recording.reel = piecesReel({{0, 4}, {4 + gap, 10}});
    // From 0, so that the gap is the very number given.
    CutMark cut{cutID(1), 0, gap};
    if (transition) cut.transition = TransitionLook{};
    recording.cuts.push_back(cut);
    return recording;
}

// All pieces get the same default id, so these lanes suit only checks that do not tell pieces
// apart by id.
AngleLane pmLane(bool hidden, std::vector<std::pair<double, double>> pieces)
{
    AngleLane pmLane;
    pmLane.isHidden = hidden;
    for (const auto& [start, end] : pieces) pmLane.pieces.push_back({Uuid{}, start, end});
    return pmLane;
}

// A size of 0 is passed on as 0, which makes a null QImage: the pointer is set but there are no
// pixels. That is a different case from Picture{}, which has no image at all. The pixels are left
// unfilled, as only the size matters.
Picture pmPicture(int width, int height)
{
    return {std::make_shared<const QImage>(std::max(width, 1) * (width > 0), std::max(height, 1) * (height > 0),
                                           QImage::Format_ARGB32_Premultiplied)};
}

// Leaves the part, stills, clicks and the rest empty; a test fills in just the input it needs.
PiecesTrackInput pmInput(TrackFrame frame)
{
    return {PiecesPart::empty(), std::move(frame), {}, {}, {}, {}};
}

} // namespace pieces_models_tests

using namespace pieces_models_tests;

TEST(PiecesPart, CutTextsFollowTheGap)
{
    struct Row {
        double gap;
        bool transition;
        std::string leavesOut;
        std::optional<std::string> label;
        std::string join;
        std::string note;
    };
    // A gap of 0.005 counts as nothing left out, but 0.03 already counts although it reads 0.0 s.
    // The short label on the track needs a longer gap: 0.05 has none and 2 has one. The note
    // follows the transition alone, not the gap.
    const std::vector<Row> rows{
        {0.005, false, pmNothingLeftOut, std::nullopt, "Join the pieces", pmHotKeyNote},
        {0.03, false,
         "Leaves out 0.0 s of the recording. The pieces on either side play one after the other.", std::nullopt,
         "Put it back", pmHotKeyNote},
        {0.05, true, "Leaves out 0.1 s of the recording. The pieces on either side play one after the other.",
         std::nullopt, "Put it back", pmBadgeNote},
        {2, true, "Leaves out 2.0 s of the recording. The pieces on either side play one after the other.",
         "\u2212" "2.0 s", "Put it back", pmBadgeNote},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.gap);
        const PiecesPart part = PiecesPartMapper{}.map(pmRecordingCut(row.gap, row.transition));
        ASSERT_EQ(part.cuts.size(), 1u);
        EXPECT_EQ(part.cuts[0], (CutOptionsPart{cutID(1), row.leavesOut, row.label, row.join, row.note, row.transition}));
        EXPECT_TRUE(part.isCut);
        EXPECT_EQ(part.pieceCount, 2);
    }
}

// Covers the parts of the mapping that do not depend on a cut, beginning with a whole recording,
// which must equal the empty part.
TEST(PiecesPart, NameAnglesAndReel)
{
    EditedRecording plain;
    plain.reel = piecesReel({{0, 10}});
    EXPECT_EQ(PiecesPartMapper{}.map(plain), PiecesPart::empty());

    // A reel without pieces counts 0 and is not cut, so both must be handled without a first piece
    // to look at.
    EditedRecording empty;
    const PiecesPart none = PiecesPartMapper{}.map(empty);
    EXPECT_EQ(none.pieceCount, 0);
    EXPECT_FALSE(none.isCut);

    EditedRecording pmPicture = plain;
    pmPicture.source.origin = RecordingOrigin::picture;
    pmPicture.trim.isTrimmed = true;
    const PiecesPart brought = PiecesPartMapper{}.map(pmPicture);
    EXPECT_EQ(brought.screen.symbol, "film");
    EXPECT_EQ(brought.screen.title, "Video");
    EXPECT_TRUE(brought.isTrimmed);

    // Hidden lanes count as angles but cover nothing; a reversed piece covers nothing either.
    EditedRecording angled = plain;
    // From four pieces only 3...6 and 4...5 remain. They overlap and are kept as two ranges, in
    // lane order, not merged into one.
    angled.angles = {pmLane(true, {{1, 2}}), pmLane(false, {{3, 6}, {7, 6.5}}), pmLane(false, {{4, 5}})};
    const PiecesPart part = PiecesPartMapper{}.map(angled);
    EXPECT_TRUE(part.hasAngles);
    EXPECT_TRUE(part.screen.showsEye);
    EXPECT_EQ(part.screen.help, "What you recorded. It is dimmed where an angle below shows in its place: press 1 to "
                                "show this one from the playhead on, and an angle's number for that angle.");
    EXPECT_EQ(part.covered, (std::vector<RodeDid::ClosedRange>{{3, 6}, {4, 5}}));

    // With the only lane hidden nothing is covered, so the screen would not be dimmed anywhere.
    angled.angles = {pmLane(true, {{1, 2}})};
    EXPECT_TRUE(PiecesPartMapper{}.map(angled).covered.empty());
}

TEST(PiecesTrackViewModel, GripsOfOneAndThreePieces)
{
    const auto one = PiecesTrackViewModelMapper{}.map(pmInput(piecesFrame(piecesReel({{0, 10}}))));
    EXPECT_EQ(one.body, FoundationKit::Rect(14, 5, 1000, 38));
    ASSERT_EQ(one.pieces.size(), 1u);
    // Outer grips are 11 wide and carry a bracket; the end grip lies inside the piece, at 1014 -
    // 11 = 1003.
    EXPECT_EQ(one.pieces[0].start, (GripViewModel{14, 11, true, "[", "Drag to choose where the recording starts"}));
    EXPECT_EQ(one.pieces[0].end, (GripViewModel{1003, 11, true, "]", "Drag to choose where the recording ends"}));
    EXPECT_FALSE(one.canLeaveOut);
    EXPECT_TRUE(one.cutMarks.empty());

    // Pieces 0-3, 4-6 and 6.5-10 laid as 0-3, 3-5, 5-8.5.
    const auto three = PiecesTrackViewModelMapper{}.map(
        pmInput(piecesFrame(piecesReel({{0, 3}, {4, 6}, {6.5, 10}}), 10, EditorSelection::piece(1))));
    ASSERT_EQ(three.pieces.size(), 3u);
    // The middle piece is laid at 3...5 s, so it spans 314...514. Inner grips are 7 wide, which
    // puts the end grip at 514 - 7 = 507, and they have no bracket.
    const auto& middle = three.pieces[1];
    EXPECT_EQ(middle.start, (GripViewModel{314, 7, false, std::nullopt, "Drag to make this piece start sooner or later"}));
    EXPECT_EQ(middle.end, (GripViewModel{507, 7, false, std::nullopt, "Drag to make this piece end sooner or later"}));
    EXPECT_EQ(three.pieces[0].end.width, 7);
    EXPECT_FALSE(three.pieces[2].start.isOuter);
    EXPECT_TRUE(middle.isPicked);
    EXPECT_EQ(middle.outlineWidth, 2);
    EXPECT_EQ(middle.outlineOpacity, 1);
    EXPECT_EQ(three.pieces[0].outlineWidth, 1.4);
    EXPECT_EQ(three.pieces[0].outlineOpacity, 0.9);
    EXPECT_TRUE(three.canLeaveOut);
    ASSERT_EQ(three.cutMarks.size(), 2u);
    // The mark's left edge is 8.5 before the seam at 314, where the second piece starts.
    EXPECT_DOUBLE_EQ(three.cutMarks[0].x, 314 - 8.5);
    EXPECT_FALSE(three.cutMarks[0].isPicked);

    // A piece of 0.01 s is drawn 2 wide while its end grip stays at its true end.
    const auto narrow = PiecesTrackViewModelMapper{}.map(pmInput(piecesFrame(piecesReel({{0, 5}, {5, 5.01}, {5.01, 10}}))));
    // 0.01 s is 1 point at this scale, so the width is raised to 2. The grip is placed from the
    // true end at 515, not from the widened one.
    EXPECT_EQ(narrow.pieces[1].width, 2);
    EXPECT_DOUBLE_EQ(narrow.pieces[1].end.x, 515 - 7);

    const auto empty = PiecesTrackViewModelMapper{}.map(pmInput(piecesFrame(ReelMap{}, 10)));
    EXPECT_TRUE(empty.pieces.empty());
    EXPECT_FALSE(empty.canLeaveOut);
    // Even without pieces the body keeps a width of at least 2.
    EXPECT_GE(empty.body.width(), 2);
}

TEST(PiecesTrackViewModel, StillsKeepTheirAspectAndLeaveOutWhatCannotShow)
{
    const Picture wide = pmPicture(160, 90);
    struct Row {
        const char* name;
        double from, to;
        Picture picture;
        std::optional<FoundationKit::Rect> draw;
    };
    // The width of a 160 by 90 picture scaled to the full height of 38, about 67.6. A slot
    // narrower than this cuts off the sides, and a wider one cuts off top and bottom.
    const double dw = 38 * 160.0 / 90.0;
    // The slot 1...1.2 is 20 points wide, so the picture keeps its 67.6 and is centred on 124. The
    // slot 1...2 is 100 wide, so the picture grows to 100 by 56.25 and sticks out above and below.
    // -0.14 s comes out at x = 0, so that still ends just where the view begins, and 10.15 s comes
    // out at 1029, beyond the end of the take at 1014.
    const std::vector<Row> rows{
        {"narrow slot shows the middle", 1, 1.2, wide, FoundationKit::Rect(124 - dw / 2, 5, dw, 38)},
        {"wide slot crops top and bottom", 1, 2, wide, FoundationKit::Rect(114, 24 - 56.25 / 2, 100, 56.25)},
        {"slot of 0.5 points", 1, 1.005, wide, std::nullopt},
        {"ends at the left edge", -0.5, -0.14, wide, std::nullopt},
        {"starts at the visible width", 10.15, 11, wide, std::nullopt},
        {"no pixel height", 1, 2, pmPicture(160, 0), std::nullopt},
        {"no pixel width", 1, 2, pmPicture(0, 90), std::nullopt},
        {"no image", 1, 2, Picture{}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto in = pmInput(piecesFrame(piecesReel({{0, 10}})));
        in.stills = {{row.from, row.to, row.picture}};
        const auto model = PiecesTrackViewModelMapper{}.map(in);
        if (!row.draw) {
            EXPECT_TRUE(model.stills.empty());
            continue;
        }
        ASSERT_EQ(model.stills.size(), 1u);
        const double from = 14 + 100 * row.from;
        const double w = 100 * (row.to - row.from);
        EXPECT_NEAR(model.stills[0].clip.x(), from, 1e-9);
        EXPECT_NEAR(model.stills[0].clip.width(), w, 1e-9);
        EXPECT_EQ(model.stills[0].clip.y(), 5);
        EXPECT_EQ(model.stills[0].clip.height(), 38);
        EXPECT_NEAR(model.stills[0].draw.x(), row.draw->x(), 1e-9);
        // Drawings are centred on y = 24, the middle of the band (5 + 38 / 2), whatever their
        // height.
        EXPECT_NEAR(model.stills[0].draw.y(), 24 - row.draw->height() / 2, 1e-9);
        EXPECT_NEAR(model.stills[0].draw.width(), row.draw->width(), 1e-9);
        EXPECT_NEAR(model.stills[0].draw.height(), row.draw->height(), 1e-9);
        EXPECT_TRUE(model.stills[0].picture == row.picture);
    }
}

// Clicks are looked up walking on through the pieces: long jumps, gaps, piece ends and steps back all land as
// the reel itself answers.
TEST(PiecesTrackViewModel, ClickDotsFollowTheReelInAnyOrder)
{
    std::vector<std::pair<double, double>> kept;
    // Thirty pieces of 6 s, one every 10 s, leaving 4 s out after each. A click at 16 is a piece's
    // end and is kept, while 7 falls in a gap.
    for (int i = 0; i < 30; ++i) kept.push_back({i * 10.0, i * 10.0 + 6});
    const TrackFrame frame = piecesFrame(piecesReel(kept), 300);
    auto in = pmInput(frame);
    // Jumps far ahead, repeats 3 and steps back from 250 to 126 to 8, so a lookup that only walks
    // forward would miss some. Repeated clicks give repeated dots.
    in.clicks = {0, 6, 7, 16, 155, 156.5, 158, 296, 299, 3, 3, 250, 126, 8};
    std::vector<FoundationKit::Rect> expected;
    // Dots are 4 wide and centred on the click, hence the 2 taken off.
    for (const double t : in.clicks)
        if (frame.reel.index(t)) expected.push_back({frame.drawn.x(t) - 2, 34, 4, 4});
    // Counted by hand: 0, 6, 16, 155, 296, 3, 3, 250 and 126. It guards against expected being
    // short because the reel itself answers wrongly.
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(PiecesTrackViewModelMapper{}.map(in).clickDots, expected);
}

TEST(PiecesTrackViewModel, DotsCoveredMarksOptionsAndRange)
{
    // Pieces 0-4 and 5-10: the second starts at x = 414; the visible width is 928.
    const TrackFrame frame = piecesFrame(piecesReel({{0, 4}, {5, 10}}), 10, EditorSelection::cut(cutID(1)));
    auto in = pmInput(frame);
    // 4 is the end of the first piece and counts, giving 414 - 2 = 412, while 4.5 is left out. The
    // dots keep the order of the clicks, so 2 comes last.
    in.clicks = {4, 4.5, 10.03, 10.05, 2};
    // The first range is 0.4 points wide and is not drawn; the second spans 214...314.
    in.part.covered = {{1, 1.004}, {2, 3}};
    const auto model = PiecesTrackViewModelMapper{}.map(in);
    // 10.03 and 10.05 lie past the reel: no dots.
    EXPECT_EQ(model.clickDots, (std::vector<FoundationKit::Rect>{{412, 34, 4, 4}, {212, 34, 4, 4}}));
    EXPECT_EQ(model.covered, (std::vector<FoundationKit::Rect>{{214, 5, 100, 38}}));
    ASSERT_EQ(model.cutMarks.size(), 1u);
    // No options part: no label, no transition.
    EXPECT_EQ(model.cutMarks[0], (CutMarkViewModel{cutID(1), 414 - 8.5, true, std::nullopt, false}));
    // The selection is a cut, so no piece is picked, and the options stay away because cutShown is
    // not set: picking alone does not open them.
    EXPECT_FALSE(model.pieces[0].isPicked);
    EXPECT_FALSE(model.cutOptions);

    // A dot 3 points past the visible width shows, one 5 points past does not (the end of the take is x = 1014).
    for (const auto& [width, dots] : {std::pair{1011.0, 1u}, std::pair{1009.0, 0u}}) {
        auto edge = pmInput(piecesFrame(piecesReel({{0, 10}})));
        edge.frame.width = width;
        edge.clicks = {10};
        EXPECT_EQ(PiecesTrackViewModelMapper{}.map(edge).clickDots.size(), dots) << width;
    }

    auto parting = in;
    // The cut is still in the reel; while the frame is parting its mark is merely not shown.
    parting.frame.isParting = true;
    EXPECT_TRUE(PiecesTrackViewModelMapper{}.map(parting).cutMarks.empty());

    // A repeated cut id: the first options answer, for the mark and the options alike.
    auto shown = in;
    shown.part.cuts = {{cutID(1), "first", "\u2212" "1.0 s", "Put it back", pmHotKeyNote, false},
                       {cutID(1), "second", std::nullopt, "Join the pieces", pmBadgeNote, true}};
    shown.cutShown = cutID(1);
    // 0.01 s would be 1 point wide, so the range is widened to 4 while its left edge stays at 314.
    shown.selectedRange = RodeDid::ClosedRange{3, 3.01};
    const auto withOptions = PiecesTrackViewModelMapper{}.map(shown);
    EXPECT_EQ(withOptions.cutMarks[0].gapLabel, "\u2212" "1.0 s");
    ASSERT_TRUE(withOptions.cutOptions);
    EXPECT_EQ(withOptions.cutOptions->leavesOut, "first");
    EXPECT_EQ(withOptions.cutOptions->title, "Cut");
    EXPECT_EQ(withOptions.cutOptions->joinHelp, "Do away with this cut (Delete)");
    ASSERT_EQ(withOptions.cutOptions->quickTransitions.size(), 7u);
    EXPECT_EQ(withOptions.cutOptions->quickTransitions[1],
              (QuickTransitionViewModel{TransitionKind::blurDissolve, "Blur", "aqi.medium"}));
    ASSERT_TRUE(withOptions.selectedRange);
    EXPECT_DOUBLE_EQ(withOptions.selectedRange->x, 314);
    EXPECT_EQ(withOptions.selectedRange->width, 4);

    // An id with no matching options gives none, rather than those of another cut.
    shown.cutShown = cutID(9);
    EXPECT_FALSE(PiecesTrackViewModelMapper{}.map(shown).cutOptions);
}
