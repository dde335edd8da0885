/*
 * Checks the sample pointer loop of 7.4 s and what is built on it. CursorPreviewSample supplies
 * the motion, the looks with pictures borrowed from a take, and a track that stands still under
 * the mouse. CursorPreviewPathCache keeps one built path under a key of smoothing and chosen
 * pictures, and builds() exposes each rebuild. CursorPreviewClicks stores release times and
 * answers for whatever time it is asked about, so the tests pass times in and need no clock.
 */
#include <MediaKit/CursorPreviewClicks.h>
#include <MediaKit/CursorPreviewPathCache.h>
#include <MediaKit/CursorPreviewSample.h>

#include <gtest/gtest.h>

using MediaKit::CursorPreviewClicks;
using MediaKit::CursorPreviewPathCache;
using MediaKit::CursorPreviewSample;
using RodeDid::CursorKind;
using RodeDid::CursorTrack;

TEST(CursorPreviewSample, PositionAtStillPointsAndMidGlide) {
    struct Case {
        double t, x, y, tolerance;
    };
    const Case cases[] = {
        {0.2, 0.09, 0.24, 1e-12},     {1.3, 0.6, 0.34, 1e-12},     {6.0, 0.82, 0.24, 1e-12},
        {0.775, 0.3492, 0.2550, 5e-4}, // half-way through the first glide, with its wobble
        {0.4, 0.09, 0.24, 1e-12},      // a boundary belongs to the later row: the glide starts at rest
        {2.15, 0.2, 0.3, 1e-12},       {3.1, 0.42, 0.3, 1e-12},
    };
    for (const auto& c : cases) {
        const auto p = CursorPreviewSample::position(c.t);
        // The mid-glide row has a wider tolerance because its expected values are rounded to four
        // decimals.
        EXPECT_NEAR(p.x, c.x, c.tolerance) << "t " << c.t;
        EXPECT_NEAR(p.y, c.y, c.tolerance) << "t " << c.t;
    }
    // The last glide closes the loop.
    const auto end = CursorPreviewSample::position(7.4);
    // This is the resting point of the 0.2 s row, so the jump from 7.4 s back to 0 is not visible.
    EXPECT_NEAR(end.x, 0.09, 1e-9);
    EXPECT_NEAR(end.y, 0.24, 1e-9);
}

TEST(CursorPreviewSample, BaseGeometryHas889SamplesAndTwoClicks) {
    const auto& track = CursorPreviewSample::baseGeometry();
    // Samples lie 1/120 s apart with both ends included: 7.4 × 120 = 888 steps, hence 889 samples.
    ASSERT_EQ(track.t.size(), 889u);
    ASSERT_EQ(track.x.size(), 889u);
    EXPECT_DOUBLE_EQ(track.t.back(), 888 / 120.0);
    // Sample 156 falls at 1.3 s, where the first click starts. The comparison is exact, so the
    // track must hold what position() returns, without rounding.
    EXPECT_EQ(track.x[156], CursorPreviewSample::position(156 / 120.0).x);
    const std::vector<CursorTrack::Click> clicks = {{1.3, 1.42, 0, 0.6, 0.34}, {3.95, 4.05, 0, 0.82, 0.24}};
    EXPECT_EQ(track.clicks, clicks);
    EXPECT_TRUE(track.looks.empty());
    EXPECT_TRUE(track.images.empty());
    EXPECT_FALSE(track.breaks);
    // Both calls return the same object, so the reference stays usable and the samples are not
    // rebuilt.
    EXPECT_EQ(&track, &CursorPreviewSample::baseGeometry());
}

TEST(CursorPreviewSample, LooksBorrowTheTakesPicturesOfTheSameKind) {
    const std::vector<CursorTrack::Look> take = {
        {0.0, CursorKind::text, std::nullopt}, // no picture: skipped
        {0.5, CursorKind::text, "beam-2"},     {0.7, CursorKind::text, "beam-3"},
        {1.0, CursorKind::arrow, "arrow-1"},   {2.0, CursorKind::grab, "grab-1"},
    };
    const auto track = CursorPreviewSample::track(take);
    // The first look of a kind that has a picture wins, so beam-2 is taken and beam-3 is not. The
    // take has no link, so that look keeps its kind without a picture, and grab is left out
    // because the loop doesn't show it.
    const std::vector<CursorTrack::Look> expected = {
        {0, CursorKind::arrow, "arrow-1"}, {1.95, CursorKind::text, "beam-2"}, {3.3, CursorKind::arrow, "arrow-1"},
        {3.68, CursorKind::link, std::nullopt}, {6.75, CursorKind::arrow, "arrow-1"}};
    EXPECT_EQ(track.looks, expected);
    // The key lists the pictures for arrow, text and link in that order, with an empty string
    // where the take has none.
    EXPECT_EQ(CursorPreviewSample::lookKey(take), (std::vector<std::string>{"arrow-1", "beam-2", ""}));

    const auto bare = CursorPreviewSample::track({});
    ASSERT_EQ(bare.looks.size(), 5u);
    for (const auto& look : bare.looks) EXPECT_FALSE(look.image);
    EXPECT_EQ(CursorPreviewSample::lookKey({}), (std::vector<std::string>{"", "", ""}));
}

TEST(CursorPreviewSample, TargetUnitFollowsWidthAndLoopTimeWraps) {
    EXPECT_DOUBLE_EQ(CursorPreviewSample::target({420, 86}, 2).unit, 1);
    // The unit is the width over 420, so 210 gives 0.5; the height is the same in both calls.
    EXPECT_DOUBLE_EQ(CursorPreviewSample::target({210, 86}, 1).unit, 0.5);
    EXPECT_DOUBLE_EQ(CursorPreviewSample::target({210, 86}, 2).device, 2);
    EXPECT_NEAR(CursorPreviewSample::loopTime(7.4 * 3 + 1.3), 1.3, 1e-9);
    // Negative times wrap up into the loop: -0.4 + 7.4 = 7.0. A plain fmod would return -0.4.
    EXPECT_NEAR(CursorPreviewSample::loopTime(-0.4), 7.0, 1e-9);
}

TEST(CursorPreviewPathCache, RebuildsOnlyForSmoothingOrPictures) {
    const std::vector<CursorTrack::Look> take = {{0, CursorKind::arrow, "a"}};
    CursorPreviewPathCache cache;
    cache.refresh(0.45, take);
    EXPECT_EQ(cache.builds(), 1);
    // Tint or size changes leave both key inputs alone.
    cache.refresh(0.45, take);
    // The key matches the kept path, so this ask adds no build.
    const auto path = cache.activePath(0.45, take);
    EXPECT_EQ(cache.builds(), 1);
    EXPECT_FALSE(path.isEmpty());
    EXPECT_EQ(path.looks.size(), 5u);

    cache.refresh(0.8, take);
    EXPECT_EQ(cache.builds(), 2);
    cache.refresh(0.8, take);
    EXPECT_EQ(cache.builds(), 2);

    // A look of another kind with a picture changes the key only if its kind is shown.
    auto withGrab = take;
    withGrab.push_back({1, CursorKind::grab, "g"});
    cache.refresh(0.8, withGrab);
    // Grab is not among the loop's kinds, so the key stays "a", "", "" and the path is kept.
    EXPECT_EQ(cache.builds(), 2);
    auto withLink = take;
    withLink.push_back({1, CursorKind::link, "hand"});
    cache.refresh(0.8, withLink);
    EXPECT_EQ(cache.builds(), 3);
    EXPECT_EQ(cache.key()->second, (std::vector<std::string>{"a", "", "hand"}));

    // A mismatching ask builds a path without keeping it.
    cache.activePath(0.1, withLink);
    cache.activePath(0.8, withLink);
    // Only the ask at 0.1 adds a build. Had it replaced the kept path, the ask at 0.8 would have
    // built again and made the count 5.
    EXPECT_EQ(cache.builds(), 4);
}

TEST(CursorPreviewClicks, PressAndEffectLastTheirSpans) {
    CursorPreviewClicks clicks;
    clicks.release(100, {30, 40});
    EXPECT_TRUE(clicks.pressed(100.1));
    EXPECT_FALSE(clicks.pressed(100.15));
    ASSERT_EQ(clicks.effects(100.275).size(), 1u);
    // An effect lasts 0.55 s from the release, so 0.275 s is half-way. The press ends sooner,
    // between 0.1 and 0.15 s.
    EXPECT_NEAR(clicks.effects(100.275)[0].progress, 0.5, 1e-9);
    EXPECT_EQ(clicks.effects(100.275)[0].centre, (FoundationKit::Point{30, 40}));
    EXPECT_EQ(clicks.effects(100.54).size(), 1u);
    EXPECT_TRUE(clicks.effects(100.56).empty());
    // Old clicks stay listed until another click ends.
    EXPECT_EQ(clicks.clicks().size(), 1u);
}

TEST(CursorPreviewClicks, TenQuickClicksAllShowAndOldOnesGoOnlyAtTheNextRelease) {
    CursorPreviewClicks clicks;
    // Each x holds the click's index, which later shows which ones survived. The releases run from
    // 10.0 to 10.45, so at 10.46 the oldest is 0.46 s old and still showing.
    for (int i = 0; i < 10; ++i) clicks.release(10 + i * 0.05, {double(i), 0});
    EXPECT_EQ(clicks.effects(10.46).size(), 10u);
    EXPECT_EQ(clicks.clicks().size(), 10u);
    EXPECT_EQ(clicks.effects(20).size(), 0u);
    // Asking for effects filters the list without removing anything; only release() prunes it.
    EXPECT_EQ(clicks.clicks().size(), 10u);
    // At 10.92 the clicks started at 10.0 ... 10.35 are older than 0.55 s; 10.4 and 10.45 stay, in order.
    clicks.release(10.92, {99, 0});
    ASSERT_EQ(clicks.clicks().size(), 3u);
    EXPECT_EQ(clicks.clicks()[0].point.x, 8);
    EXPECT_EQ(clicks.clicks()[2].point.x, 99);
}

TEST(CursorPreviewSample, HoverTrackHoldsThePointerOnTheMouse) {
    const std::vector<CursorTrack::Look> take = {{0, CursorKind::arrow, "arrow-7"}};
    const auto still = CursorPreviewSample::hoverTrack({0.25, 0.5}, false, take);
    EXPECT_EQ(still.t, (std::vector<double>{0, 1}));
    EXPECT_EQ(still.x, (std::vector<double>{0.25, 0.25}));
    EXPECT_EQ(still.y, (std::vector<double>{0.5, 0.5}));
    EXPECT_TRUE(still.clicks.empty());
    EXPECT_EQ(still.looks, (std::vector<CursorTrack::Look>{{0, CursorKind::arrow, "arrow-7"}}));
    const auto pressed = CursorPreviewSample::hoverTrack({0.25, 0.5}, true, {});
    // The click spans the whole track from 0 to 1, so the pointer counts as pressed wherever in it
    // the path is sampled.
    EXPECT_EQ(pressed.clicks, (std::vector<CursorTrack::Click>{{0, 1, 0, 0.25, 0.5}}));
    EXPECT_FALSE(pressed.looks[0].image);

    const auto path = CursorPreviewSample::hoverPath({0.25, 0.5}, true, take);
    EXPECT_NEAR(path.position(0.5).x, 0.25, 1e-6);
    EXPECT_NEAR(path.position(0.5).y, 0.5, 1e-6);

    RodeDid::CursorStyle style;
    style.hidesWhenIdle = true;
    style.size = 2;
    const auto hover = CursorPreviewSample::hoverStyle(style);
    // The pressed hover track carries a click of its own, so the style must not ask for an effect
    // on it. Idle hiding is switched off too, since this pointer never moves along its track; the
    // size passes through unchanged.
    EXPECT_EQ(hover.click, RodeDid::CursorStyle::ClickEffect::none);
    EXPECT_FALSE(hover.hidesWhenIdle);
    EXPECT_EQ(hover.size, 2);
}
