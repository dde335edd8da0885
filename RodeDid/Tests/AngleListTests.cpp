/*
 * Checks the rules for several angles stacked over one take, where a later angle in the list
 * covers an earlier one. AngleList::shown picks the angle seen at a time, and AngleList::show
 * changes the pieces so that another angle, or with no file the take's own video, is seen from
 * that time on. The edits work in place on the vector and report through Shown whether something
 * changed and which piece now does the showing. Piece edits need just an id, from which the owning
 * angle is found.
 */
#include <RodeDid/AngleList.h>
#include <RodeDid/Take.h>

#include <gtest/gtest.h>

using namespace RodeDid;
using FoundationKit::Uuid;
using Piece = Angle::Piece;
using Span = Angle::Span;

namespace {

// Uses the file as the name too and sets spans and pieces directly, past the span the constructor
// would make. The hidden flag lets a test stack an angle that must be passed over.
Angle angleOf(const std::string& file, std::vector<Span> spans, std::vector<Piece> pieces = {}, bool hidden = false)
{
    Angle angle(file, file, 10, 1920, 1080, 0, false, hidden, std::nullopt);
    angle.spans = std::move(spans);
    angle.pieces = std::move(pieces);
    return angle;
}

Piece listPiece(double start, double end)
{
    return Piece{Uuid::random(), start, end};
}

using PieceRanges = std::vector<std::pair<double, double>>;

PieceRanges pieceRanges(const Angle& angle)
{
    PieceRanges found;
    for (const Piece& p : angle.pieces) found.emplace_back(p.start, p.end);
    return found;
}

} // namespace

TEST(AngleList, TheLastVisibleAngleWithVideoIsSeen)
{
    const Piece hiddenPiece = listPiece(0, 10);
    // Listed from bottom to top. The hidden c has a piece throughout and d has a piece throughout
    // but video only from 7, so both must be looked through at 5.
    std::vector<Angle> angles{angleOf("a.mov", {{0, 10, 0}}, {listPiece(2, 6)}),
                              angleOf("b.mov", {{0, 10, 0}}, {listPiece(4, 8)}),
                              angleOf("c.mov", {{0, 10, 0}}, {hiddenPiece}, true),
                              angleOf("d.mov", {{7, 10, 0}}, {listPiece(0, 10)})};
    struct Case {
        double at;
        std::optional<std::string> file;
    };
    // At 5 both a and b have a piece and b wins by its later place. At 7 the video of d begins,
    // and its piece takes effect from that very moment.
    for (const Case& c : {Case{1, std::nullopt}, Case{3, "a.mov"}, Case{5, "b.mov"}, Case{6.5, "b.mov"},
                          Case{7, "d.mov"}, Case{9, "d.mov"}}) {
        const auto seen = AngleList::shown(angles, c.at);
        EXPECT_EQ(seen ? std::optional(seen->file) : std::nullopt, c.file) << c.at;
    }
    // Ownership does not depend on visibility: the piece of the hidden angle at index 2 is still
    // found.
    EXPECT_EQ(AngleList::owner(angles, hiddenPiece.id), 2u);
    EXPECT_EQ(AngleList::owner(angles, Uuid::random()), std::nullopt);

    Take take;
    // A take that has been given no angles answers with an empty list and shows none.
    EXPECT_TRUE(take.angleList().empty());
    EXPECT_FALSE(take.angle(3));
    take.angles = angles;
    EXPECT_EQ(take.angle(5)->file, "b.mov");
    EXPECT_EQ(take.angleList(), angles);
}

TEST(AngleList, ShowingTheTakesOwnVideoCutsTheAnglesSeen)
{
    std::vector<Angle> none{angleOf("a.mov", {{0, 10, 0}}, {listPiece(2, 6)})};
    const auto unchanged = none;
    // At 1 the take's own video is already seen, so the result is a default Shown and the list
    // stays equal.
    EXPECT_EQ(AngleList::show(none, std::nullopt, 1, 10), AngleList::Shown{});
    EXPECT_EQ(none, unchanged);

    std::vector<Angle> angles{angleOf("a.mov", {{0, 10, 0}}, {listPiece(2, 6)}),
                              angleOf("b.mov", {{0, 10, 0}}, {listPiece(3.95, 8)}),
                              angleOf("c.mov", {{0, 10, 0}}, {listPiece(1, 9)}, true)};
    // Both visible angles must give way at 4, or the one below would come into view. The first is
    // cut to 2 ... 4; the second would keep 0.05 s and loses its piece. The hidden angle covers
    // nothing and keeps its own.
    const auto result = AngleList::show(angles, std::nullopt, 4, 10);
    EXPECT_TRUE(result.changed);
    // The take's own video has no piece that could be named.
    EXPECT_FALSE(result.piece);
    EXPECT_EQ(pieceRanges(angles[0]), (PieceRanges{{2, 4}}));
    EXPECT_TRUE(angles[1].pieces.empty());
    EXPECT_EQ(pieceRanges(angles[2]), (PieceRanges{{1, 9}}));
}

TEST(AngleList, ShowingAnAngleTakesTimeFromTheAnglesOverIt)
{
    std::vector<Angle> angles{angleOf("a.mov", {{0, 10, 0}}, {listPiece(1, 2)}),
                              angleOf("b.mov", {{0, 10, 0}}, {listPiece(4, 6), listPiece(8, 9)}),
                              angleOf("c.mov", {{0, 10, 0}}, {listPiece(7, 7.5)}, true)};
    // The angle already seen.
    const auto before = angles;
    EXPECT_EQ(AngleList::show(angles, "b.mov", 5, 10), AngleList::Shown{});
    // An unknown file is answered like a request with nothing to do.
    EXPECT_EQ(AngleList::show(angles, "x.mov", 5, 10), AngleList::Shown{});
    EXPECT_EQ(angles, before);

    // a from 5: b is cut at 5 and a runs up to b's next piece.
    const auto shown = AngleList::show(angles, "a.mov", 5, 10);
    // These assertions stop the test early, since the ranges below mean nothing if the show was
    // refused.
    ASSERT_TRUE(shown.changed);
    ASSERT_TRUE(shown.piece);
    // Ends at 8, where b comes back into view. The hidden c has a piece at 7 but does not limit
    // the new one.
    EXPECT_EQ(pieceRanges(angles[0]), (PieceRanges{{1, 2}, {5, 8}}));
    EXPECT_EQ(pieceRanges(angles[1]), (PieceRanges{{4, 5}, {8, 9}}));
    EXPECT_EQ(pieceRanges(angles[2]), (PieceRanges{{7, 7.5}}));
    EXPECT_EQ(AngleList::shown(angles, 6)->file, "a.mov");

    // A piece of the angle over it that began just before takes its start too.
    std::vector<Angle> close{angleOf("a.mov", {{0, 10, 0}}), angleOf("b.mov", {{0, 10, 0}}, {listPiece(4.95, 6)})};
    const auto early = AngleList::show(close, "a.mov", 5, 10);
    ASSERT_TRUE(early.piece);
    // What is left of b would be 4.95 ... 5, too short to keep, so a starts at 4.95 and no sliver
    // of the take's own video appears between them.
    EXPECT_EQ(pieceRanges(close[0]), (PieceRanges{{4.95, 10}}));
    EXPECT_TRUE(close[1].pieces.empty());
}

TEST(AngleList, AHiddenAngleComesBackWithItsPiece)
{
    const Piece own = listPiece(2, 6);
    std::vector<Angle> angles{angleOf("a.mov", {{0, 10, 0}}, {own}, true)};
    const auto shown = AngleList::show(angles, "a.mov", 3, 10);
    // The piece that already covers 3 is reused and its id returned; unhiding alone counts as a
    // change.
    EXPECT_EQ(shown, (AngleList::Shown{true, own.id}));
    EXPECT_FALSE(angles[0].isHidden);
}

TEST(AngleList, AnAngleStartingLaterOnlyFillsTheTakesOwnVideo)
{
    std::vector<Angle> seen{angleOf("a.mov", {{0, 10, 0}}, {listPiece(0, 10)}), angleOf("b.mov", {{0, 10, 0}}),
                            angleOf("late.mov", {{5, 10, 0}})};
    seen[1].isHidden = true;
    const auto before = seen;
    // Asked for at 3, this angle has video from 5. Another angle is seen at 3, so nothing is cut
    // and nothing is added further on.
    EXPECT_EQ(AngleList::show(seen, "late.mov", 3, 10), AngleList::Shown{});
    EXPECT_EQ(seen, before);

    std::vector<Angle> own{angleOf("late.mov", {{5, 10, 0}})};
    // With the take's own video at 3, the piece is put where the angle's reach begins, at 5.
    const auto shown = AngleList::show(own, "late.mov", 3, 10);
    EXPECT_TRUE(shown.changed);
    EXPECT_EQ(pieceRanges(own[0]), (PieceRanges{{5, 10}}));
}

TEST(AngleList, PieceEditsGoToTheOwner)
{
    const Piece p = listPiece(2, 4);
    std::vector<Angle> angles{angleOf("a.mov", {{0, 10, 0}}, {listPiece(6, 7)}), angleOf("b.mov", {{0, 10, 0}}, {p})};
    // The edit reaches b through the id alone. The piece of a at 6 ... 7 does not limit it,
    // because neighbours count within one angle.
    AngleList::move(angles, p.id, false, 5, 10);
    EXPECT_EQ(pieceRanges(angles[1]), (PieceRanges{{2, 5}}));
    AngleList::shiftPiece(angles, p.id, 1, 10);
    EXPECT_EQ(pieceRanges(angles[1]), (PieceRanges{{3, 6}}));
    AngleList::shiftPieceTo(angles, p.id, 0, 10);
    EXPECT_EQ(pieceRanges(angles[1]), (PieceRanges{{0, 3}}));
    EXPECT_EQ(pieceRanges(angles[0]), (PieceRanges{{6, 7}}));
    const auto before = angles;
    // An id that no angle owns is ignored without touching the list.
    AngleList::move(angles, Uuid::random(), true, 1, 10);
    EXPECT_EQ(angles, before);
}

TEST(AngleList, APieceBeginningJustAfterTheStartIsNotCoveredTwice)
{
    // The reach begins at 5 and the piece a hair later, as sliding can leave it.
    const Piece own = listPiece(5.00005, 6);
    std::vector<Angle> angles{angleOf("a.mov", {{5, 10, 0}}, {own})};
    // From 3 the search goes on to the reach at 5, where a piece starts 0.00005 s later. That
    // piece is named as the one showing, with changed false, instead of a second one being
    // squeezed in before it.
    const auto shown = AngleList::show(angles, "a.mov", 3, 10);
    EXPECT_EQ(shown, (AngleList::Shown{false, own.id}));
    EXPECT_EQ(angles[0].pieces, std::vector{own});
}
