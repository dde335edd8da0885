/*
 * Pins down how one Angle edits its pieces against its spans. Spans map take time to the angle's
 * media time, pieces say where the angle is to be seen, and edits fit the pieces to the reaches,
 * the stretches of take time that the spans cover. The tests build a small Angle by hand, run an
 * edit and compare the start and end pairs left over, and at times the spans. Nothing shorter than
 * 0.1 s is kept as a reach or a piece, so many inputs miss that by 0.05. The trailing 10 in calls
 * such as show and move is the take's length.
 */
#include <RodeDid/Angle.h>
#include <RodeDid/Take.h>

#include <gtest/gtest.h>

using namespace RodeDid;
using FoundationKit::Uuid;
using Piece = Angle::Piece;
using Span = Angle::Span;

namespace {

// Replaces the span that the constructor derives from offset 0 and length 10, so a test can set
// overlapping, unsorted or very short spans and pieces directly.
Angle angleWith(std::vector<Span> spans, std::vector<Piece> pieces = {})
{
    Angle angle("angle.mov", "Phone", 10, 1920, 1080, 0, false, false, std::nullopt);
    angle.spans = std::move(spans);
    angle.pieces = std::move(pieces);
    return angle;
}

// The id is random, so a test that follows one piece through an edit has to keep the id it was
// given here.
Piece piece(double start, double end)
{
    return Piece{Uuid::random(), start, end};
}

using Ranges = std::vector<std::pair<double, double>>;

// Leaves out the random ids, which an expected list could not name, and keeps the stored order, so
// sorting done by an edit shows up in the comparison.
Ranges ranges(const Angle& angle)
{
    Ranges found;
    for (const Piece& p : angle.pieces) found.emplace_back(p.start, p.end);
    return found;
}

} // namespace

TEST(AngleEditing, ANewAngleHasOneSpanAndShowsNothing)
{
    const Uuid recording = Uuid::random();
    const Angle angle("b.mov", "Camera", 8, 1280, 720, 2.5, true, false, recording);
    // The span runs from the offset for the length of the file, 2.5 + 8 = 10.5, and media time
    // starts at 0 there.
    EXPECT_EQ(angle.spans, (std::vector<Span>{{2.5, 10.5, 0}}));
    EXPECT_TRUE(angle.pieces.empty());
    EXPECT_EQ(angle.offset(), 2.5);
    EXPECT_EQ(angle.id(), "b.mov");
    EXPECT_EQ(angle.recording, recording);
    EXPECT_TRUE(angle.matched);
    EXPECT_EQ(Angle::most, 5);

    Take take;
    take.folder = "/library/Recording";
    EXPECT_EQ(take.url(angle), std::filesystem::path("/library/Recording/b.mov"));
}

TEST(AngleEditing, MediaTimeReachesAndPieces)
{
    const Angle angle = angleWith({{2, 5, 1}, {-3, 4, 0}, {6, 6.09, 0}, {8, 14, 0}}, {piece(2, 5)});
    // Time 2 lies in the first two spans. The one listed first wins with 1; the second would give
    // 2 + 3 = 5.
    EXPECT_EQ(angle.time(2), 1);
    // A span still answers at its very end: 1 + (5 - 2) = 4.
    EXPECT_EQ(angle.time(5), 4);
    EXPECT_EQ(angle.time(1), 4);
    EXPECT_EQ(angle.time(7), std::nullopt);
    // Taken from the span listed first, 2 - 1 = 1, and not from the earliest one, which would give
    // -3.
    EXPECT_EQ(angle.offset(), 1);
    // Reaches keep the order of the spans and are cut to 0 ... 10. The span 6 ... 6.09 is too
    // short to appear.
    EXPECT_EQ(angle.reaches(10), (std::vector<ClosedRange>{{2, 5}, {0, 4}, {8, 10}}));
    EXPECT_TRUE(angle.piece(2));
    // Unlike a span, a piece does not include its end, so pieces that touch do not both claim the
    // moment between them.
    EXPECT_FALSE(angle.piece(5));
    EXPECT_TRUE(angle.shows(4.9));
    // A piece alone is not enough: the spans have no video at 3.
    EXPECT_FALSE(angleWith({{6, 9, 0}}, {piece(2, 5)}).shows(3));
    EXPECT_EQ(angleWith({}).offset(), 0);
}

TEST(AngleEditing, ShowingFindsRoomInAReach)
{
    struct Case {
        const char* name;
        std::vector<Span> spans;
        Ranges pieces;
        double at;
        bool shown;
        Ranges after;
    };
    // The rows sit on either side of the 0.1 s limit. From 4.95 the reach up to 5 leaves 0.05 s,
    // so the piece goes to the next reach or is refused. From 3.05 the 0.05 s gap behind is closed
    // by starting at 3 instead.
    const Case cases[] = {
        {"inside an existing piece", {{0, 10, 0}}, {{1, 3}}, 2, false, {{1, 3}}},
        {"the next reach", {{0, 5, 0}, {6, 9, 0}}, {}, 4.95, true, {{6, 9}}},
        {"a short gap is closed", {{0, 10, 0}}, {{1, 3}, {4, 6}}, 3.05, true, {{1, 3}, {3, 4}, {4, 6}}},
        {"too little room before the next piece", {{0, 10, 0}}, {{4, 6}}, 3.95, false, {{4, 6}}},
        {"no reach ends late enough", {{0, 5, 0}}, {}, 4.95, false, {}},
        {"to the end of the reach", {{0, 10, 0}}, {{1, 2}}, 5, true, {{1, 2}, {5, 10}}},
    };
    for (const Case& c : cases) {
        std::vector<Piece> pieces;
        for (const auto& [s, e] : c.pieces) pieces.push_back(piece(s, e));
        Angle angle = angleWith(c.spans, pieces);
        const Angle before = angle;
        const auto id = angle.show(c.at, 10);
        EXPECT_EQ(id.has_value(), c.shown) << c.name;
        // A refused show must leave the whole angle as it was, ids and spans included.
        if (!c.shown) EXPECT_EQ(angle, before) << c.name;
        EXPECT_EQ(ranges(angle), c.after) << c.name;
    }
}

TEST(AngleEditing, HideSplitRemove)
{
    Angle angle = angleWith({{0, 10, 0}}, {piece(2, 6), piece(7, 9)});
    // Refused because the left half, 2 ... 2.05, would be too short.
    EXPECT_FALSE(angle.split(2.05));
    EXPECT_TRUE(angle.split(4));
    EXPECT_EQ(ranges(angle), (Ranges{{2, 4}, {4, 6}, {7, 9}}));
    // Hiding cuts the piece from the given time to its end. Here 0.05 s would remain of 7 ... 9,
    // so the piece goes altogether.
    EXPECT_TRUE(angle.hide(7.05));
    EXPECT_EQ(ranges(angle), (Ranges{{2, 4}, {4, 6}}));
    EXPECT_TRUE(angle.hide(5));
    EXPECT_EQ(ranges(angle), (Ranges{{2, 4}, {4, 5}}));
    EXPECT_FALSE(angle.hide(8));
    const Uuid first = angle.pieces[0].id;
    EXPECT_TRUE(angle.remove(first));
    EXPECT_FALSE(angle.remove(first));
    EXPECT_EQ(ranges(angle), (Ranges{{4, 5}}));
}

TEST(AngleEditing, MovingAnEndStaysInItsReachAndClearOfNeighbours)
{
    // Reach 1 ... 8 with pieces 1 ... 3 and 4 ... 6, stored out of order; moving sorts them first.
    struct Case {
        const char* name;
        std::size_t index;
        bool starts;
        double to;
        Ranges after;
    };
    // An end that moves is held by the nearest of three limits: the reach, the neighbouring piece
    // and 0.1 s from its own other end. A start sent to 5 in 1 ... 3 therefore stops at 3 - 0.1 =
    // 2.9.
    const Case cases[] = {
        {"start before the take stops at the reach", 0, true, -4, {{1, 3}, {4, 6}}},
        {"start past its end keeps the shortest piece", 0, true, 5, {{2.9, 3}, {4, 6}}},
        {"start into the previous piece", 1, true, 2, {{1, 3}, {3, 6}}},
        {"end into the next piece", 0, false, 5, {{1, 4}, {4, 6}}},
        {"end past the reach", 1, false, 12, {{1, 3}, {4, 8}}},
        {"end before its start", 1, false, 1, {{1, 3}, {4, 4.1}}},
    };
    for (const Case& c : cases) {
        const Piece first = piece(1, 3);
        const Piece second = piece(4, 6);
        Angle angle = angleWith({{1, 8, 0}}, {second, first});
        angle.move(c.index == 0 ? first.id : second.id, c.starts, c.to, 10);
        const Ranges got = ranges(angle);
        ASSERT_EQ(got.size(), c.after.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.after[i].first, 1e-12) << c.name;
            EXPECT_NEAR(got[i].second, c.after[i].second, 1e-12) << c.name;
        }
    }
    // A piece outside every reach stays put, though the list is sorted; naming it through the list is safe.
    Angle outside = angleWith({{0, 3, 0}}, {piece(5, 6), piece(1, 2)});
    outside.move(outside.pieces[0].id, true, 4, 10);
    EXPECT_EQ(ranges(outside), (Ranges{{1, 2}, {5, 6}}));
}

TEST(AngleEditing, ShiftingASinglePieceCarriesTheVideo)
{
    Angle angle = angleWith({{0, 10, 0}}, {piece(2, 5)});
    const double mediaAtStart = *angle.time(2);
    const Uuid id = angle.pieces[0].id;
    // With a single piece the span moves along, so the same picture stays at the piece's start:
    // media time 2 is now found at 5.
    angle.shiftPiece(id, 3, 10);
    EXPECT_EQ(ranges(angle), (Ranges{{5, 8}}));
    EXPECT_EQ(angle.time(5), mediaAtStart);
    // The take's end stops the shift: a 3 s piece can start no later than 7.
    angle.shiftPiece(id, 10, 10);
    EXPECT_EQ(ranges(angle), (Ranges{{7, 10}}));
    angle.shiftPieceTo(id, -3, 10);
    EXPECT_EQ(ranges(angle), (Ranges{{0, 3}}));
    const Angle before = angle;
    // A shift this tiny counts as none, and the angle stays exactly equal.
    angle.shiftPiece(id, 0.00005, 10);
    EXPECT_EQ(angle, before);
}

TEST(AngleEditing, ShiftingOneOfSeveralPiecesStaysBetweenNeighbours)
{
    Angle angle = angleWith({{0, 10, 0}}, {piece(1, 2), piece(3, 4), piece(6, 7)});
    const Uuid middle = angle.pieces[1].id;
    // The neighbour at 6 stops the piece at 5 ... 6, although 8 ... 9 was asked for.
    angle.shiftPiece(middle, 5, 10);
    EXPECT_EQ(ranges(angle), (Ranges{{1, 2}, {5, 6}, {6, 7}}));
    angle.shiftPieceTo(middle, 0, 10);
    EXPECT_EQ(ranges(angle), (Ranges{{1, 2}, {2, 3}, {6, 7}}));
    // With several pieces the spans stay put, since moving the video would change what the other
    // pieces show.
    EXPECT_EQ(angle.spans, (std::vector<Span>{{0, 10, 0}}));
}

TEST(AngleEditing, SlidingFitsThePiecesToTheNewReaches)
{
    Angle angle = angleWith({{0, 6, 0}}, {piece(1, 3), piece(4, 6)});
    // The video slides while the pieces keep their take times. Only 0 ... 3.05 is still covered,
    // so 1 ... 3 survives and 4 ... 6 is dropped.
    angle.slide(-2.95, 10);
    EXPECT_EQ(angle.spans, (std::vector<Span>{{-2.95, 3.05, 0}}));
    const Ranges got = ranges(angle);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, 1);
    EXPECT_NEAR(got[0].second, 3, 1e-12);

    Angle lined = angleWith({{2, 8, 1}}, {piece(2, 8)});
    // The offset was 2 - 1 = 1, so lining up at 0 moves the span to 1 ... 7 and trims the piece's
    // end from 8 to 7.
    lined.lineUp(0, 10);
    EXPECT_EQ(lined.offset(), 0);
    EXPECT_EQ(ranges(lined), (Ranges{{2, 7}}));

    Angle gone = angleWith({{0, 6, 0}}, {piece(1, 3)});
    gone.slide(20, 10);
    EXPECT_TRUE(gone.pieces.empty());
}

TEST(AngleEditing, SplicedAndPlacedCopies)
{
    const Piece p = piece(2, 6);
    const Angle angle = angleWith({{1, 8, 0.5}}, {p, piece(7, 7.05)});
    // Puts 3 s in at 4. The span and the piece that cross 4 are split, and their later parts move
    // on by 3; the media time of the second span continues at 0.5 + 3 = 3.5.
    const Angle spliced = angle.spliced(3, 4, 10);
    ASSERT_EQ(spliced.pieces.size(), 2u);
    EXPECT_EQ(spliced.pieces[0], (Piece{p.id, 2, 4}));
    EXPECT_EQ(spliced.pieces[1].start, 7);
    EXPECT_EQ(spliced.pieces[1].end, 9);
    // The earlier half keeps the id, so the later one needs its own to remain distinguishable.
    EXPECT_NE(spliced.pieces[1].id, p.id);
    EXPECT_EQ(spliced.spans, (std::vector<Span>{{1, 4, 0.5}, {7, 11, 3.5}}));
    EXPECT_EQ(spliced.time(3.999), angle.time(3.999));
    EXPECT_DOUBLE_EQ(*spliced.time(7.5), *angle.time(4.5));
    EXPECT_EQ(spliced.name, angle.name);

    // Cuts the angle to 0 ... 10 and then moves it by 5. The span gains media time 1 for the
    // second cut off its front, 9 ... 12 becomes 14 ... 15, and the 0.05 s left of -2 ... 0.05 is
    // dropped.
    const Angle placed = angleWith({{-1, 12, 0}}, {p, piece(-2, 0.05), piece(9, 12)}).placed(5, 10);
    EXPECT_EQ(placed.spans, (std::vector<Span>{{5, 15, 1}}));
    EXPECT_EQ(ranges(placed), (Ranges{{7, 11}, {14, 15}}));
    EXPECT_EQ(placed.pieces[0].id, p.id);
}
