/*
 * Checks what computed makes of angle changes: a new recording, with what was placed and where to
 * look, or a refusal. The tests start from one sample recording and pass changes to computed
 * without any media or storage. Changes that find nothing to act on end in two ways: showing,
 * hiding, splitting and removing a piece are refused, while moving a piece and sliding or removing
 * an angle give the recording back unchanged.
 */
#include "EditsComputingSamples.h"

#include <gtest/gtest.h>

using namespace EditsComputingSamples;
using FoundationKit::Uuid;
using C = RecordingChange;
using RodeDid::Angle;

namespace {

// 30 s with two angles: a's video covers 2...22 and shows 5...15; b's covers 0...10 and shows nothing.
struct AngleTake {
    Take take = screenTake(30);
    // Kept beside the recording so that tests can name the piece to change.
    Uuid piece = Uuid::random();

    AngleTake()
    {
        Angle a("angle-a.mov", "A", 20, 1280, 720, 2, true, false, std::nullopt);
        a.pieces = {{piece, 5, 15}};
        Angle b("angle-b.mov", "B", 10, 1280, 720, 0, true, false, std::nullopt);
        take.angles = {a, b};
    }
};

} // namespace

TEST(AnglesComputing, ShowingAndHiding)
{
    const AngleTake sample;
    const Take& take = sample.take;
    const auto shown = computed({C::ShowAngle{"angle-b.mov", 2}}, take);
    const Take withB = newTake(shown);
    ASSERT_EQ(withB.angles->at(1).pieces.size(), 1u);
    // The new piece gets its identifier during the computing, so the expected one is read from the
    // result.
    EXPECT_EQ(changed(shown).placed, (Placed{Placed::AnglePiece{withB.angles->at(1).pieces[0].id}}));
    EXPECT_EQ(changed(shown).lookAt, std::nullopt);

    // Nothing new to show is refused.
    EXPECT_EQ(refusal(computed({C::ShowAngle{"angle-a.mov", 6}}, take)), ChangeRefusal::nothingThere);
    EXPECT_EQ(refusal(computed({C::ShowAngle{"angle-z.mov", 6}}, take)), ChangeRefusal::nothingThere);
    // At 20 no angle is shown, as the one piece ends at 15, so the recording's own video is
    // already there.
    EXPECT_EQ(refusal(computed({C::ShowAngle{std::nullopt, 20}}, take)), ChangeRefusal::nothingThere);
    // The recording's own video from 8 on.
    const Take own = newTake(computed({C::ShowAngle{std::nullopt, 8}}, take));
    // Going back to the recording at 8 cuts the piece 5...15 down to 5...8.
    EXPECT_EQ(own.angles->at(0).pieces.back().end, 8);

    EXPECT_TRUE(newTake(computed({C::ToggleAngleHidden{"angle-b.mov"}}, take)).angles->at(1).isHidden);
    EXPECT_EQ(refusal(computed({C::ToggleAngleHidden{"angle-z.mov"}}, take)), ChangeRefusal::nothingThere);
}

TEST(AnglesComputing, SplittingAndRemovingPieces)
{
    const AngleTake sample;
    const Take& take = sample.take;
    EXPECT_EQ(newTake(computed({C::SplitAnglePiece{sample.piece, 9}}, take)).angles->at(0).pieces.size(), 2u);
    // A split 0.05 s after the piece's start is refused, though the time lies inside 5...15.
    EXPECT_EQ(refusal(computed({C::SplitAnglePiece{sample.piece, 5.05}}, take)), ChangeRefusal::nothingThere);
    EXPECT_EQ(refusal(computed({C::SplitAnglePiece{Uuid::random(), 9}}, take)), ChangeRefusal::nothingThere);
    EXPECT_TRUE(newTake(computed({C::RemoveAnglePiece{sample.piece}}, take)).angles->at(0).pieces.empty());
    EXPECT_EQ(refusal(computed({C::RemoveAnglePiece{Uuid::random()}}, take)), ChangeRefusal::nothingThere);
    // The angles themselves stay in the list and lose just their pieces.
    const Take cleared = newTake(computed({C::ClearAnglePieces{}}, take));
    for (const Angle& angle : *cleared.angles) EXPECT_TRUE(angle.pieces.empty());
}

TEST(AnglesComputing, MovingPiecesLooksAtTheirEnds)
{
    const AngleTake sample;
    Take take = sample.take;
    // The look at a moved end is one frame before it, so the expected time depends on this rate.
    take.fps = 30;
    struct Case {
        const char* name;
        RecordingChange change;
        std::optional<double> lookAt;
    };
    // The end of a piece is no longer part of it. With the end at 12 and 30 frames a second, the
    // last frame shown starts at 12 - 1/30, about 11.967.
    const Case cases[] = {
        {"an end: its last frame", {C::MoveAnglePieceEnd{sample.piece, false, 12}}, 12 - 1.0 / 30},
        {"a start: its first time", {C::MoveAnglePieceEnd{sample.piece, true, 7}}, 7},
        {"the whole piece: its start", {C::MoveAnglePiece{sample.piece, 8}}, 8},
        {"an unknown piece", {C::MoveAnglePieceEnd{Uuid::random(), true, 7}}, std::nullopt},
        {"an unknown piece moved", {C::MoveAnglePiece{Uuid::random(), 8}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto result = computed(c.change, take);
        // Stops the test on a mismatch, since the next line reads the value and would be undefined
        // without one.
        ASSERT_EQ(changed(result).lookAt.has_value(), c.lookAt.has_value()) << c.name;
        if (c.lookAt) EXPECT_DOUBLE_EQ(*changed(result).lookAt, *c.lookAt) << c.name;
        if (!c.lookAt) EXPECT_EQ(newTake(result), take) << c.name;
    }
}

TEST(AnglesComputing, SlidingAndRemovingAngles)
{
    const AngleTake sample;
    const Take& take = sample.take;
    EXPECT_EQ(newTake(computed({C::SlideAngle{"angle-z.mov", 1}}, take)), take);
    // The number is a distance, not a new position, so the offset goes from 0 to 0 + 1.
    const Take slid = newTake(computed({C::SlideAngle{"angle-b.mov", 1}}, take));
    EXPECT_EQ(slid.angles->at(1).offset(), take.angles->at(1).offset() + 1);

    const Take one = newTake(computed({C::RemoveAngle{"angle-a.mov"}}, take));
    ASSERT_EQ(one.angles->size(), 1u);
    // The last angle gone, no angle list is left at all.
    EXPECT_EQ(newTake(computed({C::RemoveAngle{"angle-b.mov"}}, one)).angles, std::nullopt);
    EXPECT_EQ(newTake(computed({C::RemoveAngle{"angle-z.mov"}}, take)), take);
}
