/*
 * Checks the rules that place things on the tracks, without building a whole frame: row order and
 * heights, insertion places, zoom offset, and the lane, cut or piece that a position or span
 * picks. Most of the horizontal checks share one scale, on which time t stands at 14 + 100 t, so
 * expected points can be worked out by hand. The cases sit close to each rule's limits, since
 * ties, inclusive edges and tolerances are what a change would most easily shift.
 */
#include <EditorFeature/Domain/Model/TrackLanes.h>
#include <EditorFeature/Domain/Model/TrackPlaces.h>
#include <EditorFeature/Domain/Model/TrackRow.h>

#include <gtest/gtest.h>

#include <unordered_set>

using namespace EditorFeature;
using FoundationKit::Point;
using FoundationKit::Rect;
using FoundationKit::Size;
using FoundationKit::Uuid;
using RodeDid::ClosedRange;

namespace {

const Uuid firstCut = *Uuid::parse("00000000-0000-0000-0000-000000000001");
const Uuid secondCut = *Uuid::parse("00000000-0000-0000-0000-000000000002");

// 100 points a second from x = 14.
TimeScale hundredPerSecond()
{
    // The 10 s get 1000 of the 1028 points, which leaves 14 at each side.
    return TimeScale(10, 1028);
}

} // namespace

TEST(TrackRow, RowsInDrawingOrderWithTheirHeights)
{
    const Uuid lane = Uuid::random();
    const auto rows =
        TrackRow::rows({"A.mov", "B.mov"}, true, {OwnSoundKind::system, OwnSoundKind::microphone}, {lane});
    const std::vector<TrackRow> expected{TrackRow::ruler(),  TrackRow::addAngle(),
                                         TrackRow::angle("B.mov"), TrackRow::angle("A.mov"),
                                         TrackRow::screen(), TrackRow::zoom(),
                                         TrackRow::sound(OwnSoundKind::system),
                                         TrackRow::sound(OwnSoundKind::microphone), TrackRow::clip(lane)};
    EXPECT_EQ(rows, expected);
    // 24 ruler + 32 band + 2 × 44 angles + 48 screen + 34 zoom + 2 × 36 sounds + 36 clip = 334.
    EXPECT_EQ(TrackRow::height(rows), 334);
    EXPECT_EQ(TrackRow::needed(rows, false), 334);

    const auto bare = TrackRow::rows({}, false, {}, {});
    EXPECT_EQ(bare, (std::vector<TrackRow>{TrackRow::ruler(), TrackRow::screen(), TrackRow::zoom()}));

    // Rows are told apart by their payload.
    const std::unordered_set<TrackRow> set(rows.begin(), rows.end());
    // Holds only if equality takes in the payload: otherwise the two angles, or the two sounds,
    // would collapse into one entry.
    EXPECT_EQ(set.size(), rows.size());
    EXPECT_NE(TrackRow::angle("A.mov"), TrackRow::angle("B.mov"));
    EXPECT_NE(TrackRow::sound(OwnSoundKind::system), TrackRow::sound(OwnSoundKind::microphone));
}

TEST(TrackRow, ScreenTopAndNeededHeight)
{
    const std::vector<TrackRow> withScreen{TrackRow::ruler(), TrackRow::addAngle(), TrackRow::angle("A.mov"),
                                           TrackRow::screen(), TrackRow::zoom()};
    // The heights above the screen row: 24 + 32 + 44.
    EXPECT_EQ(TrackRow::screenTop(withScreen), 100);
    // Without a screen row the answer is 24, whatever else is listed; the zoom row's height is not
    // added, and an empty list gives 24 as well.
    EXPECT_EQ(TrackRow::screenTop({TrackRow::ruler(), TrackRow::zoom()}), 24);
    EXPECT_EQ(TrackRow::screenTop({}), 24);
    EXPECT_EQ(TrackRow::screenTop({TrackRow::screen()}), 0);

    const std::vector<TrackRow> withoutBand{TrackRow::ruler(), TrackRow::screen(), TrackRow::zoom()};
    EXPECT_EQ(TrackRow::needed(withoutBand, false), 106);
    // The flag alone takes off the band's 32 points, even though this list has no band row: 106 -
    // 32 = 74.
    EXPECT_EQ(TrackRow::needed(withoutBand, true), 74);
    EXPECT_EQ(TrackRow::needed(withScreen, true), 24 + 44 + 48 + 34);
}

TEST(TrackPlaces, OnePlacePerPieceAndOneAfterTheLast)
{
    EXPECT_TRUE(TrackPlaces::places({}).empty());
    const ReelMap reel{{{0, 5, 0}, {8, 10, 5, secondCut}}};
    // Each piece gives a place at its own start, not at the previous piece's end: the second
    // stands at 8, not 5. The closing place is drawn a millionth of a second past the last piece's
    // end, at 10.
    const std::vector<TrackPlace> expected{{0, 0}, {8, 8}, {10.000001, 10}};
    EXPECT_EQ(TrackPlaces::places(reel), expected);
}

TEST(TrackRoom, NearestPlace)
{
    const TimeScale scale = hundredPerSecond();
    EXPECT_EQ(TrackRoom::nearest(100, {}, scale), std::nullopt);
    // Distance has no limit: a lone place at x 14 is still nearest to 900.
    EXPECT_EQ(TrackRoom::nearest(900, {{0, 0}}, scale), 0u);

    const std::vector<TrackPlace> places{{0, 0}, {5, 5}, {10, 10}};
    struct Case {
        double x;
        std::size_t index;
    };
    // The places stand at x 14, 514 and 1014. For 300 the distances are 286 and 214, so the second
    // wins; points beyond either end go to the outermost place.
    for (const Case& c : {Case{14, 0}, Case{300, 1}, Case{514, 1}, Case{800, 2}, Case{2000, 2}, Case{-50, 0}})
        EXPECT_EQ(TrackRoom::nearest(c.x, places, scale), c.index) << c.x;
    // Halfway between two places the earlier wins.
    EXPECT_EQ(TrackRoom::nearest(264, places, scale), 0u);
    // Two places at the same x.
    EXPECT_EQ(TrackRoom::nearest(514, {{0, 0}, {5, 5}, {5, 6}}, scale), 1u);
}

TEST(TrackZoom, OffsetFollowingATime)
{
    const TimeScale fitted = hundredPerSecond();
    // When the whole take fits there is nothing to scroll, so the offset is 0 for any time asked
    // here.
    EXPECT_EQ(TrackZoom::offset(0, fitted), 0);
    EXPECT_EQ(TrackZoom::offset(9.9, fitted), 0);

    TimeScale zoomed = fitted;
    zoomed.zoom = 4;
    // An arbitrary current offset: the results below must come from the time and zoom, not from
    // where the view was scrolled before.
    zoomed.offset = 777;
    // 400 points a second, reach 3000.
    EXPECT_EQ(TrackZoom::offset(0, zoomed), 0);
    // The time is put 24 points right of where zero stands unscrolled: 5 s lie 2000 points along,
    // less 24 is 1976, and x(5) becomes 14 + 2000 - 1976 = 38.
    EXPECT_DOUBLE_EQ(TrackZoom::offset(5, zoomed), 2000 - 24);
    // 3996 - 24 = 3972 is past the reach and is held at 3000. At time 0 the same sum would be -24
    // and is held at 0.
    EXPECT_DOUBLE_EQ(TrackZoom::offset(9.99, zoomed), 3000);
    zoomed.offset = TrackZoom::offset(5, zoomed);
    EXPECT_DOUBLE_EQ(zoomed.x(5), 38);
}

TEST(TransitionAim, AimsAtTheNearestCutNearTheGround)
{
    const TimeScale scale = hundredPerSecond();
    // Cuts drawn at x 314 and 614.
    const ReelMap reel{{{0, 3, 0}, {3, 6, 3, firstCut}, {6, 10, 6, secondCut}}};
    // The pointer shares the ground's coordinates, so the ground's left edge of 100 is added to a
    // cut's x: 314 is met at 414 and 614 at 714. The ground is grown by 18 points above and below,
    // to 182...266, but not at the left. A cut is within aim up to and including 48 points away.
    const Rect ground(100, 200, 1028, 48);
    struct Case {
        Point at;
        std::optional<Uuid> cut;
    };
    const Case cases[] = {
        {{414, 220}, firstCut},
        {{714, 220}, secondCut},
        {{414, 183}, firstCut},      // 17 points above
        {{414, 265}, firstCut},      // 17 points below
        {{414, 181}, std::nullopt},  // 19 points above
        {{414, 267}, std::nullopt},  // 19 points below
        {{414, 182}, firstCut},      // the grown top edge belongs to it
        {{414, 266}, std::nullopt},  // the grown bottom edge does not
        {{99, 220}, std::nullopt},   // left of the ground
        {{462, 220}, firstCut},      // 48 points away
        {{462.5, 220}, std::nullopt} // 48.5 points away
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransitionAim::cut(c.at, ground, reel, scale, 1028), c.cut) << c.at.x << ", " << c.at.y;

    // Equally near two cuts: the earlier.
    const ReelMap close{{{0, 3, 0}, {3, 3.5, 3, firstCut}, {3.5, 10, 3.5, secondCut}}};
    // The cuts meet the pointer at 414 and 464, so 439 is exactly halfway and 439.5 is nearer the
    // second.
    EXPECT_EQ(TransitionAim::cut({439, 220}, ground, close, scale, 1028), firstCut);
    EXPECT_EQ(TransitionAim::cut({439.5, 220}, ground, close, scale, 1028), secondCut);

    // A width of 0 gives no cut, even with the pointer right on one.
    EXPECT_EQ(TransitionAim::cut({414, 220}, ground, reel, scale, 0), std::nullopt);
    // The start of a first piece without a cut id is nothing to aim at, though the pointer stands
    // exactly on it.
    EXPECT_EQ(TransitionAim::cut({114, 220}, ground, ReelMap{{{0, 10, 0}}}, scale, 1028), std::nullopt);
}

TEST(TrackLanes, LaneUnderThePointer)
{
    using Lane = TrackLanes::Lane;
    // Lanes are given as heights from top to bottom, and the constructor stacks them into bands
    // with their tops.
    const TrackLanes lanes({{Lane::ruler, 24}, {Lane::angleBand, 32}, {Lane::angle, 44}, {Lane::screen, 48}},
                           {14, 514}, 1028);
    const std::vector<TrackLanes::Band> bands{
        {Lane::ruler, 0, 24}, {Lane::angleBand, 24, 32}, {Lane::angle, 56, 44}, {Lane::screen, 100, 48}};
    EXPECT_EQ(lanes.bands, bands);
    EXPECT_EQ(lanes.places, (std::vector<double>{14, 514}));
    EXPECT_EQ(lanes.width, 1028);

    struct Case {
        double y;
        std::optional<Lane> lane;
    };
    // A pointer up to 8 points outside the stack, limits included, still counts for the outermost
    // lane: -8 is the ruler and 156, 8 below the bottom at 148, the screen. On a shared edge the
    // lower lane wins, so 24 is the angle band.
    for (const Case& c : {Case{-8, Lane::ruler}, Case{-8.5, std::nullopt}, Case{0, Lane::ruler},
                          Case{24, Lane::angleBand}, Case{99.9, Lane::angle}, Case{100, Lane::screen},
                          Case{156, Lane::screen}, Case{156.5, std::nullopt}})
        EXPECT_EQ(lanes.lane(c.y), c.lane) << c.y;
    EXPECT_EQ(TrackLanes().lane(0), std::nullopt);

    // Runs from the top of the first angle lane or angle band to the bottom of the last, taking in
    // whatever lies between: in the second layout the screen at 68...116 falls inside 24...160.
    EXPECT_EQ(lanes.angleSpan(), (ClosedRange{24, 100}));
    EXPECT_EQ(TrackLanes({{Lane::ruler, 24}, {Lane::angle, 44}, {Lane::screen, 48}, {Lane::angle, 44}}, {}, 0)
                  .angleSpan(),
              (ClosedRange{24, 160}));
    EXPECT_EQ(TrackLanes({{Lane::ruler, 24}, {Lane::screen, 48}}, {}, 0).angleSpan(), std::nullopt);
}

TEST(ZoomAimRule, SpotKeepsTheZoomedPictureFilled)
{
    struct Case {
        Point at;
        Size in;
        double level;
        Point spot;
    };
    // The point is divided by the picture size, then each axis is held between 0.5 / level and 1 -
    // 0.5 / level, so that the zoomed view does not reach past the picture. At level 2 that is
    // 0.25...0.75, and 480 / 1920 = 0.25 just stays. At level 1 or below only the middle is left.
    const Case cases[] = {
        {{0, 0}, {1920, 1080}, 2, {0.25, 0.25}},
        {{1920, 1080}, {1920, 1080}, 2, {0.75, 0.75}},
        {{480, 540}, {1920, 1080}, 2, {0.25, 0.5}},
        {{960, 270}, {1920, 1080}, 4, {0.5, 0.25}},
        {{0, 0}, {1920, 1080}, 1, {0.5, 0.5}},
        {{1900, 3}, {1920, 1080}, 1, {0.5, 0.5}},
        {{1900, 3}, {1920, 1080}, 0.5, {0.5, 0.5}},
        // Without a picture size the point is taken as already normalised.
        {{0.4, 0.9}, {0, 1}, 2, {0.4, 0.75}},
    };
    for (const Case& c : cases) EXPECT_EQ(ZoomAimRule::spot(c.at, c.in, c.level), c.spot) << c.at.x << ", " << c.at.y;
}

TEST(ArrivalRule, PieceWithinTheJoinedSpan)
{
    const ReelMap reel{{{0, 3, 0}, {3, 5, 3, firstCut}, {5, 9, 5, secondCut}}};
    // A piece matches when it lies inside the span, with about a thousandth of a second of slack
    // at each end: a span starting 0.0005 late still holds the piece from 3, one starting 0.0011
    // late does not.
    EXPECT_EQ(ArrivalRule::piece(reel, 3.0005, 5), 1u);
    EXPECT_EQ(ArrivalRule::piece(reel, 3.0011, 5), std::nullopt);
    EXPECT_EQ(ArrivalRule::piece(reel, 3, 4.999), 1u);
    EXPECT_EQ(ArrivalRule::piece(reel, 3, 4.99), std::nullopt);
    // All three pieces lie within 0...9; the first one wins.
    EXPECT_EQ(ArrivalRule::piece(reel, 0, 9), 0u);
    EXPECT_EQ(ArrivalRule::piece({}, 0, 9), std::nullopt);
}
