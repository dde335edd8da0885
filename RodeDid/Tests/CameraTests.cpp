/*
 * Tests how a Camera turns clicks and hand-placed zooms into a scale and a centre for a moment of
 * the take. Clicks become automatic stretches, which Camera::stretches joins or cuts at breaks;
 * hand zooms form their own stretches and win over the automatic ones once fully in. The centre
 * follows a smoothed CursorPath or a fixed point, held so that the view stays inside the picture.
 * A Stretch has three times: where zooming in starts, where zooming out starts and where the
 * camera is fully back.
 */
#include <RodeDid/Camera.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace RodeDid;
using FoundationKit::Point;
using FoundationKit::Uuid;
using Stretch = Camera::Stretch;

namespace {

// A negative up time stands for a press released at the moment it went down, which spares the
// cases a second number.
CursorTrack::Click clickAt(double down, double up = -1, double x = 0.5, double y = 0.5)
{
    return {down, up < 0 ? down : up, 0, x, y};
}

// A pointer drifting across the picture, so the centre has somewhere to go.
CursorTrack drifting(std::vector<CursorTrack::Click> clicks, double duration = 20)
{
    CursorTrack track;
    // Ten samples a second, with both ends included. The drift stays within 0.05 ... 0.95, so at
    // scale 2 the centre has to be clamped at times.
    for (int i = 0; i <= static_cast<int>(duration * 10); ++i) {
        const double t = i / 10.0;
        track.t.push_back(t);
        track.x.push_back(0.05 + 0.9 * t / duration);
        track.y.push_back(0.5 + 0.45 * std::sin(t));
    }
    track.clicks = std::move(clicks);
    return track;
}

ZoomStyle styleWith(double scale, std::vector<ZoomStyle::Placed> placed = {})
{
    ZoomStyle style;
    style.scale = scale;
    style.placed = std::move(placed);
    return style;
}

// Values left out stay unset, which is how a zoom asks for the style's scale and for following the
// pointer.
ZoomStyle::Placed handZoom(double start, double end, std::optional<double> scale = std::nullopt,
                           std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt)
{
    ZoomStyle::Placed p;
    p.start = start;
    p.end = end;
    p.scale = scale;
    p.x = x;
    p.y = y;
    return p;
}

// Compares times within 1e-9, because they come from sums such as 5.2 + 1.5, but the zoom's id
// exactly. The size is asserted first, since the loop indexes both lists.
void expectStretches(const std::vector<Stretch>& actual, const std::vector<Stretch>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].start, expected[i].start, 1e-9) << what << " #" << i;
        EXPECT_NEAR(actual[i].end, expected[i].end, 1e-9) << what << " #" << i;
        EXPECT_NEAR(actual[i].back, expected[i].back, 1e-9) << what << " #" << i;
        EXPECT_EQ(actual[i].placed, expected[i].placed) << what << " #" << i;
    }
}

} // namespace

TEST(ZoomCamera, AutomaticStretchesFollowClicksBreaksAndJoins)
{
    struct Case {
        const char* what;
        std::vector<CursorTrack::Click> clicks;
        std::vector<double> breaks;
        std::vector<Stretch> expected;
    };
    // A click gives a start 0.6 s before the press, an end 1.5 s after the release and 0.8 s more
    // to get back: 5 ... 5.2 gives 4.4, 6.7, 7.5. Stretches join when the next start is at most
    // 1.2 s after the previous end, as with 3.7 - 2.5. The ends of the take and the breaks cut
    // these times short, and clicks more than 0.02 outside the picture are ignored.
    const Case cases[] = {
        {"one click", {clickAt(5, 5.2)}, {}, {{4.4, 6.7, 7.5}}},
        {"early click starts at 0", {clickAt(0.3)}, {}, {{0, 1.8, 2.6}}},
        {"near clicks join", {clickAt(1), clickAt(4)}, {}, {{0.4, 5.5, 6.3}}},
        {"far clicks stay apart", {clickAt(5), clickAt(1)}, {}, {{0.4, 2.5, 3.3}, {4.4, 6.5, 7.3}}},
        {"a gap of exactly 1.2 joins", {clickAt(1), clickAt(4.3)}, {}, {{0.4, 5.8, 6.6}}},
        {"a break keeps them apart", {clickAt(1), clickAt(4)}, {3}, {{0.4, 2.5, 3}, {3.4, 5.5, 6.3}}},
        {"a break shortens the lead", {clickAt(5)}, {4.6}, {{4.6, 6.5, 7.3}}},
        {"the end of the take", {clickAt(9.5)}, {}, {{8.9, 10, 10}}},
        {"outside the picture", {clickAt(5, 5, 1.03), clickAt(8, 8, 0.5, -0.03)}, {}, {}},
        {"on the margin", {clickAt(5, 5, 1.02, -0.02)}, {}, {{4.4, 6.5, 7.3}}},
        {"not a number", {clickAt(5, 5, std::nan(""))}, {}, {}},
    };
    for (const auto& c : cases) expectStretches(Camera::stretches(c.clicks, 10, c.breaks), c.expected, c.what);
}

TEST(ZoomCamera, NothingToZoomGivesAStillCamera)
{
    const Camera plain(drifting({}), 20, styleWith(2), std::nullopt, {});
    // Without clicks or hand zooms no follow path is built, and times outside the take give the
    // plain view as well.
    EXPECT_TRUE(plain.isStill());
    EXPECT_FALSE(plain.follow());
    for (double t : {-1.0, 0.0, 5.0, 30.0}) EXPECT_EQ(plain.view(t), Camera::View{});

    // A duration of 0 keeps the list of stretches but zooms nowhere.
    const Camera empty(drifting({clickAt(5)}), 0, styleWith(2, {handZoom(1, 3, 2)}), std::nullopt, {});
    EXPECT_TRUE(empty.isStill());
    EXPECT_FALSE(empty.follow());
    EXPECT_EQ(empty.view(0), Camera::View{});
    EXPECT_EQ(empty.view(2), Camera::View{});
}

TEST(ZoomCamera, ClickZoomsInAndFollowsThePointerInsideThePicture)
{
    const CursorTrack track = drifting({clickAt(5, 5.2)}, 10);
    const Camera camera(track, 10, styleWith(2), std::nullopt, {});
    ASSERT_FALSE(camera.isStill());
    ASSERT_TRUE(camera.follow());
    // The longest active stretch from its start until it is fully back, here the single one of 3.1
    // s.
    EXPECT_EQ(camera.maxActiveSpan(), 7.5 - 4.4);
    // The camera smooths the pointer on its own with 0.92 and without holding at presses; an equal
    // path here lets the centres be compared exactly.
    const CursorPath follow(track, 10, 0.92, false, {});
    for (double t : {5.5, 6.0, 6.5}) {
        const auto view = camera.view(t);
        EXPECT_EQ(view.scale, 2) << t;
        const Point p = follow.position(t);
        // At scale 2 the view is half the picture wide, so its centre must stay 0.25 away from the
        // edges.
        EXPECT_EQ(view.centre.x, std::clamp(p.x, 0.25, 0.75)) << t;
        EXPECT_EQ(view.centre.y, std::clamp(p.y, 0.25, 0.75)) << t;
    }
    // The stretch contributes nothing at its start or at its back time, so the camera meets the
    // plain view at both ends without a jump.
    EXPECT_EQ(camera.view(4.4), Camera::View{});
    EXPECT_EQ(camera.view(7.5), Camera::View{});
    EXPECT_GT(camera.view(7).scale, 1);
    EXPECT_LT(camera.view(7).scale, 2);
}

TEST(ZoomCamera, ZoomInIsNotCompleteAtAnEarlyPress)
{
    const Camera camera(drifting({clickAt(0.3)}), 20, styleWith(3), std::nullopt, {});
    // The stretch would start at -0.3 but is cut to 0, so half of the 0.6 s zoom in has passed at
    // the press and the scale is 2 out of 3.
    EXPECT_NEAR(camera.view(0.3).scale, 1 + 0.5 * 2, 1e-12); // closeness S(0.5) = 0.5
}

TEST(ZoomCamera, BreakDropsTheZoomAtOnce)
{
    const Camera camera(drifting({clickAt(1), clickAt(4)}), 20, styleWith(1.6), std::nullopt, {3});
    expectStretches(camera.active(), {{0.4, 2.5, 3}, {3.4, 5.5, 6.3}}, "active");
    // The way out keeps its pace of 0.8 s although the break shortens it: 0.4 s after 2.5 the
    // scale is 1 + 0.6 / 2. The rest is dropped at 3.
    EXPECT_NEAR(camera.view(2.9).scale, 1.3, 1e-9); // half zoomed out
    EXPECT_EQ(camera.view(3), Camera::View{});
}

TEST(ZoomCamera, SwitchedOffZoomsStayListedButDoNotZoom)
{
    const CursorTrack track = drifting({clickAt(2), clickAt(8)});
    ZoomStyle off = styleWith(2, {handZoom(12, 15, 2.5)});
    off.isOn = false;
    // A scale this close to 1 is treated as no zoom for the automatic stretches, while the hand
    // zoom has its own scale of 2.5.
    ZoomStyle flat = styleWith(1.001, {handZoom(12, 15, 2.5)});
    ZoomStyle skipped = styleWith(2, {handZoom(12, 15)});
    // The click at 8 gives a stretch that starts at 7.4. A skipped time 0.005 away still finds it,
    // so the times need not match exactly.
    skipped.skipped = {7.405};
    for (const auto& [style, activeCount] : {std::pair{off, 0u}, std::pair{flat, 0u}, std::pair{skipped, 1u}}) {
        const Camera camera(track, 20, style, std::nullopt, {});
        // Two automatic stretches and one by hand stay listed in each case; what changes is how
        // many are active.
        EXPECT_EQ(camera.stretches().size(), 3u);
        EXPECT_EQ(camera.active().size(), activeCount);
        EXPECT_EQ(camera.hand().size(), 1u);
        EXPECT_GT(camera.view(14).scale, 1.5); // the hand zoom still zooms
        EXPECT_EQ(camera.view(8.5), Camera::View{});
    }
    // The style's scale is still reported while the automatic zooms are off.
    EXPECT_EQ(Camera(track, 20, off, std::nullopt, {}).baseScale(), 2);
}

TEST(ZoomCamera, HandZoomsRampInAndAreOutAtTheirEnd)
{
    ZoomStyle style = styleWith(2, {handZoom(10, 10.8), handZoom(10, 13), handZoom(5, 5)});
    const Uuid shortId = style.placed[0].id;
    const Uuid longId = style.placed[1].id;
    // A cut at 10 starts the automatic stretch there too.
    const Camera camera(drifting({clickAt(10.2)}), 20, style, std::nullopt, {10});
    ASSERT_EQ(camera.hand().size(), 2u);
    // The long zoom starts back 0.8 s before its end. The short one lasts 0.8 s in total, so it
    // gives only its last 0.32 s to the way out and keeps time to zoom in.
    expectStretches({camera.hand()[0].stretch, camera.hand()[1].stretch},
                    {{10, 10.48, 10.8, shortId}, {10, 12.2, 13, longId}}, "hand");
    // Listed by start, hand stretches before automatic ones; the empty zoom is nowhere.
    ASSERT_EQ(camera.stretches().size(), 3u);
    // Three stretches start at 10 here: the click's would begin at 9.6 but the cut holds it at 10.
    // Ties therefore decide the order, and the two hand zooms keep the order in which they were
    // placed.
    EXPECT_EQ(camera.stretches()[0].placed, shortId);
    EXPECT_EQ(camera.stretches()[1].placed, longId);
    EXPECT_FALSE(camera.stretches()[2].placed);
    EXPECT_EQ(camera.maxHandSpan(), 3);

    const Camera lone(drifting({}), 20, styleWith(2, {handZoom(10, 13)}), std::nullopt, {});
    EXPECT_NEAR(lone.view(10.3).scale, 1.5, 1e-9); // half way through 0.6 s in
    EXPECT_EQ(lone.view(10.6).scale, 2);
    EXPECT_EQ(lone.view(12.2).scale, 2);
    EXPECT_NEAR(lone.view(12.6).scale, 1.5, 1e-9); // half way through 0.8 s out
    // A hand zoom is fully out at its own end, whereas an automatic one needs time beyond its
    // hold.
    EXPECT_EQ(lone.view(13), Camera::View{});
}

TEST(ZoomCamera, HandZoomAimsAtItsPointHeldInsideThePicture)
{
    const CursorTrack track = drifting({});
    const Camera aimed(track, 20, styleWith(2, {handZoom(10, 13, 3, 0.1, 0.9)}), std::nullopt, {});
    const auto view = aimed.view(11);
    EXPECT_EQ(view.scale, 3);
    // At scale 3 the view is a third of the picture, so the point 0.1, 0.9 is pulled in to 1/6 and
    // 5/6.
    EXPECT_NEAR(view.centre.x, 1.0 / 6, 1e-12);
    EXPECT_NEAR(view.centre.y, 5.0 / 6, 1e-12);

    const Camera ownScaleless(track, 20, styleWith(2.5, {handZoom(10, 13, std::nullopt, 0.5, 0.5)}), std::nullopt, {});
    // With no scale of its own the zoom takes the 2.5 of the style.
    EXPECT_EQ(ownScaleless.view(11), (Camera::View{2.5, {0.5, 0.5}}));

    // Only x set: the centre follows the pointer.
    const Camera halfAimed(track, 20, styleWith(2, {handZoom(10, 13, 2, 0.5)}), std::nullopt, {});
    const Point p = CursorPath(track, 20, 0.92, false, {}).position(11);
    // A point counts only when both coordinates are set; the x of 0.5 alone is passed over.
    EXPECT_EQ(halfAimed.view(11).centre, (Point{std::clamp(p.x, 0.25, 0.75), std::clamp(p.y, 0.25, 0.75)}));
}

TEST(ZoomCamera, FullHandZoomOverridesAnAutomaticOne)
{
    const CursorTrack track = drifting({clickAt(10.8)});
    const Camera both(track, 20, styleWith(1.6, {handZoom(10, 14, 2.5, 0.5, 0.5)}), std::nullopt, {});
    const Camera handOnly(track, 20, [] {
        ZoomStyle s = styleWith(1.6, {handZoom(10, 14, 2.5, 0.5, 0.5)});
        s.isOn = false;
        return s;
    }(), std::nullopt, {});
    EXPECT_EQ(both.active().size(), 1u);
    // The click's stretch is 10.2, 12.3, 13.1, so it overlaps the hand zoom, which is fully in
    // from 10.6 to 13.2. Throughout these times the result must equal that of the hand zoom alone,
    // even while the automatic one is on its way out at 12.4.
    for (double t : {11.0, 12.0, 12.4}) EXPECT_EQ(both.view(t), handOnly.view(t)) << t;
    // While the hand zoom moves in, the automatic one still counts.
    EXPECT_NE(both.view(10.5), handOnly.view(10.5));
}

TEST(ZoomCamera, UsesTheFollowPathItIsGiven)
{
    const CursorTrack track = drifting({clickAt(5)});
    CursorTrack elsewhere = track;
    std::fill(elsewhere.x.begin(), elsewhere.x.end(), 0.6);
    std::fill(elsewhere.y.begin(), elsewhere.y.end(), 0.4);
    const Camera camera(track, 20, styleWith(2), CursorPath(elsewhere, 20, 0.92, false, {}), {});
    // The given path wins over the track's own pointer. It stores floats, so the expected centre
    // is written with float constants to match exactly.
    EXPECT_EQ(camera.view(5.5), (Camera::View{2, {0.6f, 0.4f}}));
}

TEST(ZoomCamera, CutBreaksSplitStretchesLikeTrackBreaks)
{
    CursorTrack track = drifting({clickAt(1), clickAt(4)});
    // The cuts at 0 and 20 are the ends of the take and split nothing, and the repeated 3 counts
    // once, so the result equals a single break in the track.
    const Camera cut(track, 20, styleWith(2), std::nullopt, {3, 0, 20, 3});
    track.breaks = std::vector<double>{3};
    const Camera broken(track, 20, styleWith(2), std::nullopt, {});
    EXPECT_EQ(cut.active(), broken.active());
    EXPECT_EQ(cut.active().size(), 2u);
}

TEST(ZoomCamera, StretchIdsNameTheZoomOrTheStart)
{
    const Uuid id = Uuid::random();
    EXPECT_EQ((Stretch{1, 2, 3, id}).id(), id.toString());
    // The number is the shortest text that reads back as the same double, with .0 added to whole
    // numbers. Rounding it could give two close starts the same id.
    EXPECT_EQ((Stretch{12.4, 13, 14}).id(), "clicks 12.4");
    EXPECT_EQ((Stretch{3, 4, 5}).id(), "clicks 3.0");
    EXPECT_EQ((Stretch{0, 4, 5}).id(), "clicks 0.0");
    EXPECT_EQ((Stretch{0.1 + 0.2, 4, 5}).id(), "clicks 0.30000000000000004");
}
