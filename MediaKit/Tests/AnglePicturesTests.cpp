#include "DrawingFixtures.h"

#include <MediaKit/AnglePictures.h>

#include <gtest/gtest.h>

using namespace MediaKit;
using namespace DrawingFixtures;

namespace {

// An angle playing from take time 2 to 8, starting 1 s into its movie.
RodeDid::Angle angle()
{
    RodeDid::Angle a("side.mov", "Side", 20, 1280, 720, 0, true, false, std::nullopt);
    a.spans = {{2, 8, 1}};
    a.pieces = {{FoundationKit::Uuid::random(), 2, 8}};
    return a;
}

} // namespace

TEST(AnglePictures, ReaderKeysAndRanges)
{
    const auto a = angle();
    const RodeDid::Reel::Piece first{0, 5, 0, std::nullopt}, second{6, 10, 5, RodeDid::Cut()};
    const auto r1 = AnglePictures::reading(a, 3, first, 0, 20);
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->key, a.pieces[0].id.toString() + " 0");
    EXPECT_DOUBLE_EQ(r1->at, 2);
    EXPECT_DOUBLE_EQ(r1->from, 2);
    EXPECT_DOUBLE_EQ(r1->to, 4 + 0.2) << "to the reel piece's end (take 5, angle 4)";
    // The same angle piece in the next reel piece opens a reader of its own.
    const auto r2 = AnglePictures::reading(a, 6.5, second, 1, 20);
    ASSERT_TRUE(r2);
    EXPECT_NE(r2->key, r1->key);
    EXPECT_NEAR(r2->to, 7 + 0.2, 1e-12) << "to the angle piece's end (take 8, angle 7)";
    // A movie that ends early: the reader starts just before its end and stops there.
    const auto early = AnglePictures::reading(a, 6.5, second, 1, 3);
    EXPECT_NEAR(early->from, 3 - 0.002, 1e-12);
    EXPECT_DOUBLE_EQ(early->to, 3);
    EXPECT_FALSE(AnglePictures::reading(a, 9, second, 1, 20)) << "no angle piece there";
}

TEST(AnglePictures, FittedOncePerPicture)
{
    AnglePictures pictures;
    const Frame exact = flat(320, 180, Qt::red);
    EXPECT_EQ(pictures.shown(exact, 320, 180)->data(), exact.data()) << "the render size: drawn as it is";
    const Frame tall = flat(90, 160, Qt::green);
    const auto fitted = pictures.shown(tall, 320, 180);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->width(), 320);
    EXPECT_EQ(at(*fitted, 160, 90)[1], 255);
    EXPECT_EQ(at(*fitted, 10, 90)[1], 0);
    pictures.shown(tall, 320, 180);
    pictures.shown(tall, 320, 180);
    EXPECT_EQ(pictures.fits(), 1);
    pictures.shown(flat(90, 160, Qt::blue), 320, 180);
    EXPECT_EQ(pictures.fits(), 2);
}
