/*
 * Builds small reels, runs them through TrackFrameMapper::map and checks the frame that comes out.
 * A frame carries two time scales: plain holds the folds, pace and offset, while drawn adds the
 * width of rooms and the squeeze of an arriving stretch. Rows, heights, lanes and the along-time
 * part are then read from the same frame. Several tests keep changing one input between calls to
 * map, so the order of their steps matters: a setting left over from an earlier step still counts
 * in the next.
 */
#include <EditorFeature/UI/TrackViews/TrackFrame.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using RodeDid::ClosedRange;

namespace {

const Uuid frameCutA = *Uuid::parse("00000000-0000-0000-0000-00000000000A");
const Uuid frameCutB = *Uuid::parse("00000000-0000-0000-0000-00000000000B");

// Lays the pieces end to end in output time, overwriting whatever `at` they came with. Pieces
// 0...2 and 5...7 get `at` 0 and 2: the source gap of 3 s takes no output time.
ReelMap frameReel(std::vector<ReelPiece> pieces)
{
    double at = 0;
    for (ReelPiece& piece : pieces) {
        piece.at = at;
        at += piece.to - piece.from;
    }
    return {std::move(pieces)};
}

// A 10 s take 1,028 points wide: 100 points a second from x = 14 when nothing folds.
TrackFrameInput frameInput(ReelMap reel)
{
    TrackFrameInput input;
    input.reel = std::move(reel);
    input.duration = 10;
    input.fps = 60;
    input.width = 1028;
    return input;
}

// The numbers are the pace, 50 points a second, and the scroll offset, 7, that an open cut hands
// to the frame's scales.
OpenedCut frameOpened(Uuid cut)
{
    return {cut, 50, 7};
}

} // namespace

// A gap is source time skipped between two neighbouring pieces. It folds when the later piece's
// cut differs from the opened one, and two absent ids count as equal: without a cut id the gap
// stays unfolded while nothing is open, yet folds once some cut is. Pieces that touch or overlap
// leave nothing to fold, and the trimmed ends before the first and after the last piece never
// become folds.
TEST(TrackFrame, GapsFoldUnlessTheirCutIsHeldOpen)
{
    struct Case {
        const char* name;
        ReelMap reel;
        std::optional<OpenedCut> opened;
        std::vector<ClosedRange> folds;
    };
    const std::vector<Case> cases{
        {"a gap with its cut, nothing open", frameReel({{0, 2}, {5, 7, 0, frameCutA}}), std::nullopt, {{2, 5}}},
        {"that very cut open", frameReel({{0, 2}, {5, 7, 0, frameCutA}}), frameOpened(frameCutA), {}},
        {"another cut open", frameReel({{0, 2}, {5, 7, 0, frameCutA}}), frameOpened(frameCutB), {{2, 5}}},
        {"touching pieces", frameReel({{0, 2}, {2, 4, 0, frameCutA}}), std::nullopt, {}},
        {"overlapping pieces", frameReel({{0, 3}, {2, 4, 0, frameCutA}}), std::nullopt, {}},
        {"no cut id, nothing open", frameReel({{1, 2}, {5, 7}}), std::nullopt, {}},
        {"no cut id, some cut open", frameReel({{1, 2}, {5, 7}}), frameOpened(frameCutA), {{2, 5}}},
        {"two gaps in reel order", frameReel({{0, 1}, {2, 3, 0, frameCutA}, {4, 9, 0, frameCutB}}), std::nullopt,
         {{1, 2}, {3, 4}}},
        {"one piece", frameReel({{1, 9}}), std::nullopt, {}},
        {"no pieces", frameReel({}), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        TrackFrameInput input = frameInput(c.reel);
        input.opened = c.opened;
        const TrackFrame frame = TrackFrameMapper().map(input);
        EXPECT_EQ(frame.plain.folds(), c.folds) << c.name;
        EXPECT_EQ(frame.drawn.folds(), c.folds) << c.name;
        // Tells only whether the input named an opened cut. It is true for frameCutB as well,
        // which no piece of that reel carries.
        EXPECT_EQ(frame.isOpened, c.opened.has_value()) << c.name;
    }
}

TEST(TrackFrame, AFoldTakesNoWidthAndAnOpenCutLendsItsPaceAndOffset)
{
    TrackFrameInput input = frameInput(frameReel({{0, 2}, {5, 7, 0, frameCutA}}));
    input.offset = 30;
    const TrackFrame folded = TrackFrameMapper().map(input);
    // Both edges of the folded gap 2...5 land on one x.
    EXPECT_EQ(folded.plain.x(5), folded.plain.x(2));
    EXPECT_EQ(folded.plain.offset, 30);
    EXPECT_FALSE(folded.plain.pace);

    input.opened = frameOpened(frameCutA);
    const TrackFrame opened = TrackFrameMapper().map(input);
    EXPECT_EQ(opened.plain.pace, 50);
    EXPECT_EQ(opened.drawn.pace, 50);
    // The opened cut's offset replaces the 30 still set in the input; the two are not added.
    EXPECT_EQ(opened.plain.offset, 7);
    // The gap is back at its full length: 3 s at 50 points a second make 150 points.
    EXPECT_EQ(opened.plain.x(5) - opened.plain.x(2), 150);
}

TEST(TrackFrame, RoomsAndAnArrivalChangeOnlyTheDrawnScale)
{
    TrackFrameInput input = frameInput(frameReel({{0, 10}}));
    input.rooms = {40, -10, 0};
    TrackFrame frame = TrackFrameMapper().map(input);
    // Rooms of zero or less take no width, so -10 does not reduce the 40.
    EXPECT_EQ(frame.drawn.taken, 40);
    EXPECT_EQ(frame.plain.taken, 0);
    EXPECT_FALSE(frame.drawn.squeeze());

    struct Case {
        const char* name;
        TimeScale::Arrival arrival;
        double spread;
        bool squeezed;
    };
    // A squeeze needs both a stretch that runs forwards and a spread below 1. An empty or
    // backwards arrival, or one that has fully spread, leaves the drawn scale equal to the plain
    // one.
    const std::vector<Case> cases{
        {"an arrival of 3...3", {3, 3, 80}, 0, false},
        {"backwards", {5, 3, 80}, 0, false},
        {"spread exactly 1", {3, 5, 80}, 1, false},
        {"opening", {3, 5, 80}, 0.5, true},
    };
    // The rooms must go first: their 40 points would keep drawn and plain unequal in the
    // unsqueezed cases.
    input.rooms = {};
    for (const Case& c : cases) {
        input.arrival = c.arrival;
        input.spread = c.spread;
        frame = TrackFrameMapper().map(input);
        EXPECT_EQ(frame.drawn.squeeze().has_value(), c.squeezed) << c.name;
        EXPECT_EQ(frame.drawn == frame.plain, !c.squeezed) << c.name;
        EXPECT_FALSE(frame.plain.squeeze()) << c.name;
    }
    // At the start of the opening the arriving stretch takes the width it came with.
    input.arrival = TimeScale::Arrival{3, 5, 80};
    input.spread = 0;
    frame = TrackFrameMapper().map(input);
    // Unsqueezed, these 2 s would be 200 points wide at 100 points a second.
    EXPECT_NEAR(frame.drawn.x(5) - frame.drawn.x(3), 80, 1e-9);
}

TEST(TrackFrame, RowsHeightAndWhatTheAreaAsksFor)
{
    TrackFrameInput input = frameInput(frameReel({{0, 10}}));
    input.bandStands = true;
    input.soundKinds = {OwnSoundKind::system, OwnSoundKind::microphone};
    TrackFrame frame = TrackFrameMapper().map(input);
    // Ruler 24, angle band 32, screen 48, zoom 34 and two sound rows of 36 each make 210.
    EXPECT_EQ(frame.height, 210);
    EXPECT_EQ(frame.needed, 210);
    input.bandIsHeld = true;
    frame = TrackFrameMapper().map(input);
    EXPECT_EQ(frame.height, 210);
    // A held band keeps its row, so the height stays, but its 32 points are not asked for: 210 -
    // 32 = 178.
    EXPECT_EQ(frame.needed, 178);
    EXPECT_TRUE(frame.bandIsHeld);

    // Starts from a fresh input, since the band and sounds set above would add their rows to the
    // list.
    input = frameInput(frameReel({{0, 10}}));
    input.angleFiles = {"a", "b"};
    frame = TrackFrameMapper().map(input);
    // Angles stand in reverse file order, the last one on top.
    const std::vector<TrackRow> rows{TrackRow::ruler(), TrackRow::angle("b"), TrackRow::angle("a"),
                                     TrackRow::screen(), TrackRow::zoom()};
    EXPECT_EQ(frame.rows, rows);
}

TEST(TrackFrame, LanesAreTheRowsAsBandsAndThePlacesOnThePlainScale)
{
    const Uuid lane = Uuid::random();
    TrackFrameInput input = frameInput(frameReel({{0, 2}, {5, 7, 0, frameCutA}}));
    input.bandStands = true;
    input.angleFiles = {"a"};
    input.soundKinds = {OwnSoundKind::microphone};
    input.lanes = {lane};
    input.rooms = {100};
    const TrackFrame frame = TrackFrameMapper().map(input);
    const TrackLanes lanes = frame.lanes();
    using L = TrackLanes::Lane;
    // Each top is the sum of the heights above it. The last band is the clip lane, which is
    // reported as a sound lane too.
    const std::vector<TrackLanes::Band> bands{{L::ruler, 0, 24},    {L::angleBand, 24, 32}, {L::angle, 56, 44},
                                              {L::screen, 100, 48}, {L::zoom, 148, 34},     {L::sound, 182, 36},
                                              {L::sound, 218, 36}};
    EXPECT_EQ(lanes.bands, bands);
    ASSERT_EQ(lanes.places.size(), 3u);
    EXPECT_EQ(lanes.places[0], frame.plain.x(0));
    EXPECT_EQ(lanes.places[1], frame.plain.x(5));
    // The place after the last piece lies a millionth of a second past its end.
    EXPECT_EQ(lanes.places[2], frame.plain.x(7.000001));
    EXPECT_NE(lanes.places[1], frame.drawn.x(5)); // measured without the room's width
    EXPECT_EQ(lanes.width, 1028);

    const TrackFrame empty = TrackFrameMapper().map(frameInput(frameReel({})));
    EXPECT_TRUE(empty.places.empty());
    EXPECT_TRUE(empty.plain.folds().empty());
    EXPECT_TRUE(empty.lanes().places.empty());
}

TEST(TrackFrame, AlongTimeComparesOnlyTheDrawnScaleDurationAndSelection)
{
    TrackFrameInput input = frameInput(frameReel({{0, 10}}));
    const TrackFrame first = TrackFrameMapper().map(input);
    input.soundKinds = {OwnSoundKind::system};
    input.isParting = true;
    const TrackFrame more = TrackFrameMapper().map(input);
    EXPECT_NE(first, more);
    // Sound rows and the parting flag make the frames differ but leave the along-time part equal,
    // so that part can be compared to tell whether anything along the time axis changed.
    EXPECT_EQ(first.alongTime(), more.alongTime());
    input.selection = EditorSelection::piece(0);
    EXPECT_NE(first.alongTime(), TrackFrameMapper().map(input).alongTime());
    input.offset = 3;
    // Compares the drawn scales alone, because the selection set above already makes the
    // along-time parts unequal.
    EXPECT_NE(first.alongTime().drawn, TrackFrameMapper().map(input).alongTime().drawn);
}
