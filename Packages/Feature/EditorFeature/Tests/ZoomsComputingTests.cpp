/*
 * Runs single zoom changes through computed() and checks the take that comes out, along with the
 * placed item and the look-at time reported beside it. The helpers at the top build takes with
 * chosen placed zooms and find one again by id, since a change returns a new take rather than
 * editing the one passed in. A pointer summary is an optional third input: automatic zooms are
 * derived from its clicks, so leaving it out is a case of its own. One test goes on to
 * RodeDid::Camera to see that a switched-off zoom also stops playing.
 */
#include "EditsComputingSamples.h"

#include <RodeDid/Camera.h>
#include <RodeDid/ZoomStyleEditing.h>

#include <gtest/gtest.h>

using namespace EditsComputingSamples;
using FoundationKit::Point;
using FoundationKit::Uuid;
using C = RecordingChange;
using Kind = RodeDid::Take::Source::Kind;
using Origin = RodeDid::Take::Source::Origin;

namespace {

// An unset scale leaves the zoom on the take's level, and unset x and y leave it without an aim.
// The id is random, so a test has to keep the returned value to name this zoom later.
RodeDid::ZoomStyle::Placed placedZoom(double start, double end, std::optional<double> scale = std::nullopt,
                                      std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt)
{
    return RodeDid::ZoomStyle::Placed{Uuid::random(), start, end, scale, x, y};
}

// Replaces whatever zoom settings the sample take had with default ones that hold just these
// zooms. The 20 s default is the right-hand limit the move cases run into.
Take takeWith(std::vector<RodeDid::ZoomStyle::Placed> placed, double duration = 20)
{
    Take take = screenTake(duration);
    RodeDid::ZoomStyle style;
    style.placed = std::move(placed);
    take.zoom = style;
    return take;
}

RodeDid::ZoomStyle::Placed zoomOf(const Take& take, const Uuid& id)
{
    for (const auto& p : take.zooming().placed) {
        if (p.id == id) return p;
    }
    // ADD_FAILURE marks the test as failed without leaving it, so a blank zoom is returned and the
    // caller's own checks still run.
    ADD_FAILURE() << "no such zoom";
    return {};
}

} // namespace

// The aim is centred only when it is known that there is nothing to follow: an empty summary was
// read, or the take is brought in or from a camera and has no pointer file. A summary that was not
// read is no such proof for a screen recording or for a take with a pointer file, so the aim stays
// unset there.
TEST(ZoomsComputing, PlacingAimsAtTheMiddleOnlyWhereThereIsNoPointerToFollow)
{
    struct Case {
        const char* name;
        Kind kind;
        std::optional<Origin> origin;
        std::optional<std::string> trackFile;
        std::optional<PointerTrackDataModel> pointer;
        bool centred;
    };
    const PointerTrackDataModel empty{};
    const Case cases[] = {
        {"screen recording, summary not read", Kind::display, std::nullopt, std::nullopt, std::nullopt, false},
        {"screen recording, empty summary", Kind::window, std::nullopt, std::nullopt, empty, true},
        {"screen recording with clicks", Kind::region, std::nullopt, std::nullopt, pointerWith({clickAt(1)}), false},
        {"brought in without pointer file", Kind::display, Origin::video, std::nullopt, std::nullopt, true},
        {"brought in with a pointer file", Kind::display, Origin::video, "cursor.json", std::nullopt, false},
        {"camera take without pointer file", Kind::camera, std::nullopt, std::nullopt, std::nullopt, true},
        {"camera take, empty summary", Kind::camera, std::nullopt, "cursor.json", empty, true},
    };
    for (const Case& c : cases) {
        Take take = screenTake(20);
        take.source.kind = c.kind;
        take.source.origin = c.origin;
        take.trackFile = c.trackFile;
        const auto result = computed({C::PlaceZoom{4}}, take, c.pointer);
        const Take placed = newTake(result);
        ASSERT_TRUE(placed.zoom) << c.name;
        // Must stop the test here, because the next line reads element 0.
        ASSERT_EQ(placed.zoom->placed.size(), 1u) << c.name;
        const auto& zoom = placed.zoom->placed[0];
        EXPECT_EQ(changed(result).placed, (Placed{Placed::Zoom{zoom.id}})) << c.name;
        EXPECT_EQ(changed(result).lookAt, std::nullopt) << c.name;
        EXPECT_EQ(zoom.start, 4) << c.name;
        // A zoom placed at 4 ends at 7, so with enough room it gets 3 s.
        EXPECT_EQ(zoom.end, 7) << c.name;
        EXPECT_EQ(RodeDid::focus(zoom), c.centred ? std::optional(Point{0.5, 0.5}) : std::nullopt) << c.name;
        // A take without zoom settings gains the default off ones with the zoom.
        EXPECT_FALSE(placed.zoom->isOn) << c.name;
    }
}

TEST(ZoomsComputing, PlacingInsideAZoomAnswersThatZoomAndWithoutRoomIsRefused)
{
    const auto existing = placedZoom(2, 5, 2.0, 0.3, 0.3);
    const Take take = takeWith({existing});
    const auto inside = computed({C::PlaceZoom{3}}, take);
    // Second 3 lies inside 2 to 5, so no zoom is added and the existing aim of 0.3 is kept; the
    // answer names the existing zoom as if it had just been placed.
    EXPECT_EQ(newTake(inside), take);
    EXPECT_EQ(changed(inside).placed, (Placed{Placed::Zoom{existing.id}}));

    // Without an aim on a take with nothing to follow, the zoom it lands in is centred.
    Take brought = takeWith({placedZoom(2, 5)});
    brought.source.origin = Origin::video;
    EXPECT_EQ(RodeDid::focus(newTake(computed({C::PlaceZoom{3}}, brought)).zoom->placed[0]), (Point{0.5, 0.5}));

    // Second 5.2 is inside neither zoom, and the gap from 5 to 5.5 holds 0.5 s, less than the 0.8
    // s a zoom keeps at least when it is moved by a grip.
    const Take crowded = takeWith({placedZoom(0, 5), placedZoom(5.5, 20)});
    EXPECT_EQ(refusal(computed({C::PlaceZoom{5.2}}, crowded)), ChangeRefusal::nothingThere);
}

TEST(ZoomsComputing, MovingByAGripKeepsTheShortestZoomAndTheLength)
{
    const auto zoom = placedZoom(5, 8);
    const Take take = takeWith({zoom});
    struct Case {
        const char* name;
        ZoomGrip grip;
        double by;
        double start;
        double end;
        double lookAt;
    };
    // A grip moves one edge and the look-at time is that edge; moving the whole looks at the
    // middle. Start by 10 would reach 15 but stops at 8 - 0.8 = 7.2. Whole by 20 would be 25 to
    // 28, so it is pushed back to 17 to 20 with its 3 s intact, and the middle is 18.5.
    const Case cases[] = {
        {"start far right stops 0.8 s before the held end", ZoomGrip::start, 10, 7.2, 8, 7.2},
        {"end far left stops 0.8 s after the held start", ZoomGrip::end, -10, 5, 5.8, 5.8},
        {"start left to the take's beginning", ZoomGrip::start, -7, 0, 8, 0},
        {"whole to the end keeps its length", ZoomGrip::whole, 20, 17, 20, 18.5},
        {"whole before the beginning", ZoomGrip::whole, -10, 0, 3, 1.5},
        {"whole a little", ZoomGrip::whole, 1, 6, 9, 7.5},
    };
    for (const Case& c : cases) {
        const auto result = computed({C::MoveZoom{zoom.id, c.grip, {5, 8}, c.by}}, take);
        const auto moved = zoomOf(newTake(result), zoom.id);
        EXPECT_DOUBLE_EQ(moved.start, c.start) << c.name;
        EXPECT_DOUBLE_EQ(moved.end, c.end) << c.name;
        ASSERT_TRUE(changed(result).lookAt) << c.name;
        EXPECT_DOUBLE_EQ(*changed(result).lookAt, c.lookAt) << c.name;
    }

    // A neighbour bounds the room.
    const Take crowded = takeWith({zoom, placedZoom(10, 12)});
    // The end would go to 8 + 5 = 13 but stops at 10, where the neighbour starts.
    EXPECT_EQ(zoomOf(newTake(computed({C::MoveZoom{zoom.id, ZoomGrip::end, {5, 8}, 5}}, crowded)), zoom.id).end, 10);

    // A zoom removed since the drag began: unchanged, nothing to look at.
    const auto gone = computed({C::MoveZoom{Uuid::random(), ZoomGrip::whole, {5, 8}, 1}}, take);
    EXPECT_EQ(newTake(gone), take);
    EXPECT_EQ(changed(gone).lookAt, std::nullopt);
}

TEST(ZoomsComputing, RemovingAPlacedZoomOrSwitchingAnAutomaticOne)
{
    const auto zoom = placedZoom(12, 15);
    Take take = takeWith({zoom});
    // A click at 3 makes an automatic stretch from 2.4.
    const auto pointer = pointerWith({clickAt(3)});
    // Written as the same subtraction the results are compared with, because the vectors of
    // skipped starts are checked for exact equality.
    const double stretch = 3 - 0.6;

    EXPECT_TRUE(newTake(computed({C::RemoveZoom{ZoomStretchID::placed(zoom.id)}}, take)).zoom->placed.empty());
    // An id that is not in the take leaves the take equal to what it was, rather than being
    // refused.
    EXPECT_EQ(newTake(computed({C::RemoveZoom{ZoomStretchID::placed(Uuid::random())}}, take)), take);

    struct Case {
        const char* name;
        double start;
        bool switched;
    };
    // A start names an automatic zoom if it is close enough: half a millisecond off still matches,
    // two milliseconds do not.
    const Case cases[] = {{"exactly", stretch, true},
                          {"0.0005 s off", stretch + 0.0005, true},
                          {"0.002 s off", stretch + 0.002, false}};
    for (const Case& c : cases) {
        const Take off = newTake(computed({C::RemoveZoom{ZoomStretchID::clicks(c.start)}}, take, pointer));
        // What gets stored is the stretch's own start, not the requested one: asking for 2.4005
        // still records 2.4.
        EXPECT_EQ(off.zoom->skipped, c.switched ? std::vector<double>{stretch} : std::vector<double>{}) << c.name;
    }
    // Without a summary nothing is known of automatic zooms.
    EXPECT_EQ(newTake(computed({C::RemoveZoom{ZoomStretchID::clicks(stretch)}}, take)), take);

    // Switched off twice, it plays again.
    Take skipped = take;
    skipped.zoom->skipped = {stretch};
    const Take again = newTake(computed({C::RemoveZoom{ZoomStretchID::clicks(stretch)}}, skipped, pointer));
    EXPECT_TRUE(again.zoom->skipped.empty());

    // With automatic zooms off, switching one on turns them on with the others off.
    Take allOff = take;
    allOff.zoom->isOn = false;
    // Clicks at 3 and 9 give stretches from 2.4 and 8.4. Asking for 2.4 while all are off sets
    // isOn and lists 8.4 as skipped, so just the requested one plays.
    const auto two = pointerWith({clickAt(3), clickAt(9)});
    const Take one = newTake(computed({C::RemoveZoom{ZoomStretchID::clicks(stretch)}}, allOff, two));
    EXPECT_TRUE(one.zoom->isOn);
    EXPECT_EQ(one.zoom->skipped, std::vector<double>{9 - 0.6});
}

// The click at 5.3 would start its zoom at 4.7, before the split at 5, so the start shown on the
// timeline and the start by the click alone differ. Switching off by the shown start of 5 must
// still silence it in the player.
TEST(ZoomsComputing, AZoomSwitchedOffNextToACutStopsPlaying)
{
    Take take = screenTake(20);
    take.cuts = {cutAt(5, 5)};
    take.zoom = RodeDid::ZoomStyle{};
    const auto pointer = pointerWith({clickAt(5.3), clickAt(12)});
    RodeDid::CursorTrack track;
    track.clicks = pointer.clicks;
    // Builds the camera from the take's own zoom settings and cut breaks, so the count of active
    // zooms reflects what would play rather than what is stored.
    const auto player = [&](const Take& t) {
        return RodeDid::Camera(track, t.duration, t.zooming(), std::nullopt, t.reel().cutBreaks());
    };
    // Both zooms have to play beforehand, or finding one afterwards would prove nothing.
    ASSERT_EQ(player(take).active().size(), 2u);
    // The timeline shows that zoom starting at the split point, and names it so.
    const Take off = newTake(computed({C::RemoveZoom{ZoomStretchID::clicks(5)}}, take, pointer));
    const auto active = player(off).active();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].start, 12 - 0.6);
}

TEST(ZoomsComputing, LevelsInStepsOfAFiftiethAndAimsKeptInsideThePicture)
{
    Take bare = screenTake(20);
    struct LevelCase {
        double requested;
        double level;
    };
    // Levels land on multiples of 0.05, and halfway goes up: 1.625 is 32.5 steps, so it becomes 33
    // steps, or 1.65.
    for (const LevelCase& c : {LevelCase{1.63, 1.65}, LevelCase{1.625, 1.65}, LevelCase{2, 2}, LevelCase{0.5, 0.5}}) {
        const Take result = newTake(computed({C::ZoomStyle{{ZoomStyleChange::Level{c.requested}}}}, bare));
        EXPECT_DOUBLE_EQ(result.zoom->scale, c.level) << c.requested;
    }
    // Switching automatic zooms off on a take without settings changes nothing; on gains the settings.
    EXPECT_EQ(newTake(computed({C::ZoomStyle{{ZoomStyleChange::ClicksOn{false}}}}, bare)), bare);
    EXPECT_TRUE(newTake(computed({C::ZoomStyle{{ZoomStyleChange::ClicksOn{true}}}}, bare)).zoom->isOn);

    const auto aimed = placedZoom(2, 5, std::nullopt, 0.1, 0.9);
    const auto plain = placedZoom(8, 11, 4.0);
    Take take = takeWith({aimed, plain});
    // The aimed zoom has no level of its own, so this level of 2 decides how far its aim may go.
    take.zoom->scale = 2;
    struct Case {
        const char* name;
        Uuid zoom;
        PlacedZoomChange change;
        std::optional<double> scale;
        std::optional<Point> focus;
    };
    // At level L the picture shows 1 / L of each side, so an aim stays between 0.5 / L and 1 - 0.5
    // / L. Level 2 allows 0.25 to 0.75 and turns (0.1, 0.9) into (0.25, 0.75); level 4 allows down
    // to 0.125. Below level 1 just the centre is left. For 1.63 the limit follows the requested
    // level, 0.5 / 1.63, while 1.65 is stored.
    const Case cases[] = {
        {"level 2 pulls the aim in", aimed.id, {PlacedZoomChange::Level{2}}, 2.0, Point{0.25, 0.75}},
        {"level 0.8 centres it", aimed.id, {PlacedZoomChange::Level{0.8}}, 0.8, Point{0.5, 0.5}},
        {"a level in steps", aimed.id, {PlacedZoomChange::Level{1.63}}, 1.65, Point{0.5 / 1.63, 1 - 0.5 / 1.63}},
        {"a level sets no aim", plain.id, {PlacedZoomChange::Level{3}}, 3.0, std::nullopt},
        {"aim at a corner at level 4", plain.id, {PlacedZoomChange::Aim{Point{0, 0}}}, 4.0, Point{0.125, 0.125}},
        {"aim at the track's level", aimed.id, {PlacedZoomChange::Aim{Point{1, 0.5}}}, std::nullopt,
         Point{0.75, 0.5}},
        {"no aim", aimed.id, {PlacedZoomChange::Aim{std::nullopt}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto zoom = zoomOf(newTake(computed({C::PlacedZoom{c.zoom, c.change}}, take)), c.zoom);
        // Presence is asserted first, so the values below are read only when both sides have one.
        ASSERT_EQ(zoom.scale.has_value(), c.scale.has_value()) << c.name;
        if (c.scale) EXPECT_DOUBLE_EQ(*zoom.scale, *c.scale) << c.name;
        const auto focus = RodeDid::focus(zoom);
        ASSERT_EQ(focus.has_value(), c.focus.has_value()) << c.name;
        if (c.focus) {
            EXPECT_DOUBLE_EQ(focus->x, c.focus->x) << c.name;
            EXPECT_DOUBLE_EQ(focus->y, c.focus->y) << c.name;
        }
    }
    EXPECT_EQ(newTake(computed({C::PlacedZoom{Uuid::random(), {PlacedZoomChange::Level{3}}}}, take)), take);
}
