/*
 * Exercises the edits on a ZoomStyle: repairing ids, skipping automatic zooms, and placing, moving
 * and focusing zooms set by hand. The functions change the style in place, so many tests keep a
 * copy and compare it to prove that a refused edit changed nothing. Placed zooms are found by id,
 * automatic ones by their start time. Placing and moving share one rule: a zoom lasts at least 0.8
 * seconds and stays inside the free time and the take, here 60 seconds long.
 */
#include <RodeDid/ZoomStyleEditing.h>

#include <gtest/gtest.h>

using namespace RodeDid;
using FoundationKit::Point;
using FoundationKit::Uuid;

namespace {

ZoomStyle::Placed zoomAt(double start, double end)
{
    ZoomStyle::Placed p;
    p.start = start;
    p.end = end;
    return p;
}

// The empty last field marks a stretch as automatic; one that comes from a placed zoom carries an
// id there.
Camera::Stretch automatic(double start)
{
    return {start, start + 2, start + 2.8, std::nullopt};
}

} // namespace

TEST(ZoomSettings, TellApartKeepsTheFirstOfEachId)
{
    ZoomStyle style;
    style.placed = {zoomAt(1, 2), zoomAt(3, 4), zoomAt(5, 6)};
    const Uuid a = style.placed[0].id;
    const Uuid b = style.placed[2].id;
    // The second zoom now shares the first one's id. The later of the two must get a new id, and
    // its times must stay.
    style.placed[1].id = a;
    tellApart(style);
    EXPECT_EQ(style.placed[0].id, a);
    EXPECT_EQ(style.placed[2].id, b);
    EXPECT_NE(style.placed[1].id, a);
    EXPECT_NE(style.placed[1].id, b);
    EXPECT_EQ(style.placed[1].start, 3);
}

TEST(ZoomSettings, SkippedTimesNameStretchesStartingWithinAHundredth)
{
    ZoomStyle style;
    // 4.395 is 0.005 away from 4.4 and matches, while 4.42 is 0.02 away and does not.
    style.skipped = {4.395};
    EXPECT_TRUE(skips(style, automatic(4.4)));
    style.skipped = {4.42};
    EXPECT_FALSE(skips(style, automatic(4.4)));
    // A stretch with an id is never skipped by time, even on an exact match, and toggle leaves the
    // style as it is.
    Camera::Stretch hand{4.4, 6, 7, Uuid::random()};
    style.skipped = {4.4};
    EXPECT_FALSE(skips(style, hand));
    ZoomStyle before = style;
    toggle(style, hand, {hand});
    EXPECT_EQ(style, before);
}

TEST(ZoomSettings, ToggleSwitchesOffAndOnAgain)
{
    ZoomStyle style;
    // 3.005 is close enough to 3 to count as that stretch, so the first toggle removes it. The
    // second appends the stretch's exact start, 3.
    style.skipped = {9, 3.005};
    toggle(style, automatic(3), {});
    EXPECT_EQ(style.skipped, (std::vector<double>{9}));
    toggle(style, automatic(3), {});
    EXPECT_EQ(style.skipped, (std::vector<double>{9, 3}));
    EXPECT_TRUE(style.isOn);
    // Two entries lie within a hundredth of 3, and both must go, or the stretch would still be
    // skipped.
    style.skipped = {1, 3.002, 9, 2.995};
    toggle(style, automatic(3), {});
    EXPECT_EQ(style.skipped, (std::vector<double>{1, 9}));
}

TEST(ZoomSettings, SwitchingOneOnWhileOffSkipsAllTheOthers)
{
    ZoomStyle style;
    style.isOn = false;
    style.skipped = {42};
    const std::vector<Camera::Stretch> among = {automatic(1), {2, 3, 4, Uuid::random()}, automatic(5), automatic(9)};
    toggle(style, automatic(5), among);
    EXPECT_TRUE(style.isOn);
    // The old entry 42 is dropped. The list is rebuilt from the automatic stretches other than the
    // chosen one, so 5 is absent, and so is 2, which has an id.
    EXPECT_EQ(style.skipped, (std::vector<double>{1, 9}));
}

TEST(ZoomSettings, PlacingFindsRoomBetweenZooms)
{
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> existing;
        double at;
        std::optional<std::pair<double, double>> added;
    };
    // A new zoom gets 3 seconds, cut short by the next zoom or the end of the take. If under 0.8
    // remains, the start moves back: at 19.5 with the next zoom at 20 it becomes 19.2. Where the
    // whole gap is shorter than 0.8, as from 19.5 to 20, nothing is placed. The end of a zoom is
    // already free, so 19.5 works right after 10 to 19.5.
    const Case cases[] = {
        {"empty take", {}, 10, {{10, 13}}},
        {"until the next zoom", {{20, 25}}, 18.5, {{18.5, 20}}},
        {"reaching back", {{20, 25}}, 19.5, {{19.2, 20}}},
        {"too little room", {{10, 19.5}, {20, 25}}, 19.6, std::nullopt},
        {"the end of the take", {}, 59.5, {{59.2, 60}}},
        {"not into the zoom before", {{10, 19.5}}, 19.5, {{19.5, 22.5}}},
        {"start of the take", {{0.5, 3}}, 0.1, std::nullopt},
    };
    for (const auto& c : cases) {
        ZoomStyle style;
        for (auto [s, e] : c.existing) style.placed.push_back(zoomAt(s, e));
        const ZoomStyle before = style;
        auto zoom = place(style, c.at, 60);
        if (!c.added) {
            EXPECT_FALSE(zoom) << c.what;
            EXPECT_EQ(style, before) << c.what;
            continue;
        }
        ASSERT_TRUE(zoom) << c.what;
        EXPECT_NEAR(zoom->start, c.added->first, 1e-9) << c.what;
        EXPECT_NEAR(zoom->end, c.added->second, 1e-9) << c.what;
        EXPECT_FALSE(zoom->scale || zoom->x || zoom->y);
        ASSERT_EQ(style.placed.size(), before.placed.size() + 1) << c.what;
        // The new zoom is inserted by start time, not appended.
        EXPECT_TRUE(std::is_sorted(style.placed.begin(), style.placed.end(),
                                   [](const auto& a, const auto& b) { return a.start < b.start; }))
            << c.what;
        EXPECT_NE(std::find(style.placed.begin(), style.placed.end(), *zoom), style.placed.end()) << c.what;
    }
}

TEST(ZoomSettings, PlacingInsideAZoomGivesThatZoomBack)
{
    ZoomStyle style;
    style.placed = {zoomAt(20, 25)};
    // The scale sets this zoom apart from a fresh one, which would have none.
    style.placed[0].scale = 2.5;
    const ZoomStyle before = style;
    EXPECT_EQ(place(style, 22, 60), before.placed[0]);
    EXPECT_EQ(style, before);
}

TEST(ZoomSettings, RoomIsTheFreeTimeAroundAZoom)
{
    ZoomStyle style;
    style.placed = {zoomAt(10, 15), zoomAt(20, 25), zoomAt(30, 35)};
    const Uuid middle = style.placed[1].id;
    EXPECT_EQ(room(style, middle, 60), (ClosedRange{15, 30}));
    // An id that isn't in the style gets the whole take.
    EXPECT_EQ(room(style, Uuid::random(), 60), (ClosedRange{0, 60}));
    ZoomStyle alone;
    alone.placed = {zoomAt(20, 25)};
    EXPECT_EQ(room(alone, alone.placed[0].id, 60), (ClosedRange{0, 60}));
    alone.placed.push_back(zoomAt(17, 20.0005)); // touching counts as before
    alone.placed.push_back(zoomAt(22, 40));      // overlapping does not limit
    // The list is out of time order here, so room can't rely on sorting. The lower limit 20.0005
    // even lies just after the zoom's own start at 20.
    EXPECT_EQ(room(alone, alone.placed[0].id, 60), (ClosedRange{20.0005, 60}));
}

TEST(ZoomSettings, MovingStaysInsideTheRoomAndNeverShrinksBelowTheShortest)
{
    ZoomStyle style;
    style.placed = {zoomAt(10, 15), zoomAt(20, 25), zoomAt(30, 35)};
    style.placed[1].scale = 3;
    style.placed[1].x = 0.2;
    const Uuid middle = style.placed[1].id;
    struct Case {
        double start, end, newStart, newEnd;
    };
    // The room is 15 to 30. 12 to 40 is cut to fit; 29.5 to 29.7 is too short, and 29.5 + 0.8
    // would pass 30, so it ends at 30 and starts at 29.2; 16 to 16.1 has space to grow to 16.8.
    const Case cases[] = {{12, 40, 15, 30}, {29.5, 29.7, 29.2, 30}, {21, 24, 21, 24}, {16, 16.1, 16, 16.8}};
    for (const auto& c : cases) {
        ZoomStyle moved = style;
        move(moved, middle, c.start, c.end, 60);
        EXPECT_NEAR(moved.placed[1].start, c.newStart, 1e-9) << c.start;
        EXPECT_NEAR(moved.placed[1].end, c.newEnd, 1e-9) << c.start;
        EXPECT_EQ(moved.placed[1].scale, 3);
        EXPECT_EQ(moved.placed[1].x, 0.2);
    }
    ZoomStyle tight;
    tight.placed = {zoomAt(10, 15), zoomAt(15.1, 15.5), zoomAt(15.6, 20)};
    const ZoomStyle before = tight;
    move(tight, tight.placed[1].id, 15.2, 15.3, 60); // room 15 to 15.6
    // A room of 0.6 can't hold the shortest zoom, so the move is refused whole, not squeezed in.
    EXPECT_EQ(tight, before);
    move(tight, Uuid::random(), 1, 5, 60);
    EXPECT_EQ(tight, before);
}

TEST(ZoomSettings, FocusNeedsBothCoordinates)
{
    ZoomStyle::Placed zoom = zoomAt(1, 4);
    zoom.x = 0.3;
    EXPECT_FALSE(focus(zoom));
    // Both coordinates are written or cleared together, so setFocus leaves no half-set focus
    // behind.
    setFocus(zoom, Point{0.25, 0.75});
    EXPECT_EQ(focus(zoom), (Point{0.25, 0.75}));
    setFocus(zoom, std::nullopt);
    EXPECT_FALSE(zoom.x);
    EXPECT_FALSE(zoom.y);
}
