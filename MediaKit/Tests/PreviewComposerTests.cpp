/*
 * Checks how a composer turns a time in a take into the picture to draw: the look of a crossing,
 * the picture held at the cut, zoom, pointer, angle on screen and camera spot. One fixture fills
 * in the reel, held pictures, angles, ready players and camera by hand, so no movie is decoded.
 * The tests ask it for frames at chosen times and compare them with the fixture's own reel and
 * camera. The wipe's rectangle is tested on its own at the end.
 */
#include "DrawingFixtures.h"

#include <MediaKit/PreviewComposer.h>
#include <MediaKit/WipeMask.h>

#include <RodeDid/Camera.h>
#include <RodeDid/Reel.h>
#include <RodeDid/ZoomStyle.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace MediaKit;
using RodeDid::Transition;

namespace {

// A 20 s take with five joints: a fade near the start, a dissolve held from the recording, a dissolve held
// from an angle, a wipe inside an angle's piece, and a dissolve whose picture is not held yet. Angle
// "a.mov" (ready) shows from 12 to 15 s, "b.mov" (no player) from 2 to 4 s; a click at 4.8 s zooms.
struct Fixture {
    RodeDid::Cut fade, dissolve, fromAngle, wipe, unheld;
    PreviewComposer composer;
    std::shared_ptr<const QImage> picture = std::make_shared<const QImage>(8, 8, QImage::Format_ARGB32_Premultiplied);

    // The linear curve makes a crossing's progress plain arithmetic: it starts at the cut's end
    // and runs for the duration. For the dissolve cut from 5 to 6 s with 0.5 s, 6.25 s is progress
    // 0.5.
    static RodeDid::Cut cut(double start, double end, Transition::Kind kind, double duration)
    {
        Transition transition;
        transition.kind = kind;
        transition.duration = duration;
        transition.curve = Transition::Curve::linear;
        transition.direction = Transition::Direction::right;
        return RodeDid::Cut{FoundationKit::Uuid::random(), start, end, transition};
    }

    // The one span covers the whole 20 s, so the piece from `from` to `to` alone decides when the
    // angle is on screen.
    static RodeDid::Angle angle(const std::string& file, double from, double to)
    {
        RodeDid::Angle angle;
        angle.file = file;
        angle.duration = 20;
        angle.pixelWidth = 1280;
        angle.pixelHeight = 720;
        angle.spans = {{0, 20, 0}};
        angle.pieces = {{FoundationKit::Uuid::random(), from, to}};
        return angle;
    }

    Fixture()
    {
        fade = cut(0.5, 0.6, Transition::Kind::fade, 0.4);
        dissolve = cut(5, 6, Transition::Kind::dissolve, 0.5);
        fromAngle = cut(10, 10.5, Transition::Kind::dissolve, 0.5);
        wipe = cut(13, 13.5, Transition::Kind::wipe, 0.5);
        unheld = cut(16, 17, Transition::Kind::dissolve, 0.5);
        composer.reel = RodeDid::Reel({0, 20}, {fade, dissolve, fromAngle, wipe, unheld});
        // Keyed by the cut's id: the time of the held picture, 0.01 s before the cut starts, then
        // the angle file it came from, where an empty name means the recording. The cut `unheld`
        // is left out on purpose.
        composer.holds = {{fade.id, {0.49, "", picture}},
                          {dissolve.id, {4.99, "", picture}},
                          {fromAngle.id, {9.99, "b.mov", picture}},
                          {wipe.id, {12.99, "", picture}}};
        composer.angles = {angle("b.mov", 2, 4), angle("a.mov", 12, 15)};
        // Angle b.mov has a piece but is missing here, which is what makes it unready.
        composer.players = {"a.mov"};
        const auto track = DrawingFixtures::restingTrack(0.3, 0.3, 20, {{4.8, 4.9, 0, 0.3, 0.3}});
        // The camera takes its breaks from the reel, so the reel must be filled in before this.
        composer.camera = RodeDid::Camera(track, 20, RodeDid::ZoomStyle{}, std::nullopt,
                                          composer.reel.cutBreaks());
        // Darkens the start of the take, so tests that expect a neutral look keep to times past
        // it.
        composer.introFade = 1.0;
    }

    PreviewFrame at(double t) const { return composer.frame(t, RodeDid::WebcamLook{}, true, {1920, 1080}); }
};

const Transition::Look neutral{};

} // namespace

TEST(PreviewComposer, OutsideACrossingTheLookIsNeutralAndNothingIsHeld)
{
    // 3.0 s lies inside b.mov's piece, yet the recording's view and pointer are expected, because
    // that angle has no player.
    const Fixture f;
    for (const double t : {3.0, 7.5, 19.0}) {
        const auto frame = f.at(t);
        EXPECT_EQ(frame.look, neutral) << t;
        EXPECT_FALSE(frame.held) << t;
        EXPECT_EQ(frame.view, f.composer.camera.view(t)) << t;
        EXPECT_EQ(frame.pointer, t) << t;
    }
}

TEST(PreviewComposer, ACrossingBeforeItsPictureIsHeldShowsAPlainCut)
{
    const Fixture f;
    // Makes sure 17.2 s really is within a crossing, 0.2 s into the last one. Without this the
    // neutral look below could just mean that no crossing was there.
    ASSERT_TRUE(f.composer.reel.crossing(17.2));
    const auto frame = f.at(17.2);
    EXPECT_EQ(frame.look, neutral);
    EXPECT_FALSE(frame.held);

    // No holds at all: the same, without a lookup.
    auto bare = f.composer;
    bare.holds.clear();
    EXPECT_EQ(bare.frame(6.25, {}, true, {1920, 1080}).look, neutral);
}

TEST(PreviewComposer, ThePicturesHeldAtACut)
{
    const Fixture f;
    const auto& camera = f.composer.camera;
    // If both times had the same zoom, the checks below could not tell the frozen view from the
    // moving one.
    ASSERT_NE(camera.view(4.99), camera.view(6.25)) << "the fixture must zoom differently at the two times";

    // Held from the recording: frozen at the last picture before the cut with its zoom and pointer.
    const auto recording = f.at(6.25);
    EXPECT_EQ(recording.look, f.dissolve.transition->look(0.5));
    ASSERT_TRUE(recording.held);
    EXPECT_EQ(recording.held->image, f.picture);
    EXPECT_FALSE(recording.held->whole);
    EXPECT_EQ(recording.held->view, camera.view(4.99));
    EXPECT_EQ(recording.held->pointer, 4.99);
    EXPECT_EQ(recording.view, camera.view(6.25));
    EXPECT_EQ(recording.pointer, 6.25);

    // Held from an angle: shown whole, without pointer.
    const auto angle = f.at(10.6);
    ASSERT_TRUE(angle.held);
    EXPECT_TRUE(angle.held->whole);
    EXPECT_EQ(angle.held->view, PreviewComposer::whole);
    EXPECT_EQ(angle.held->pointer, std::nullopt);
}

TEST(PreviewComposer, AnAngleOnScreenIsUnzoomedAndWithoutPointerOnlyWithItsPlayer)
{
    const Fixture f;
    const auto shown = f.at(12.5);
    EXPECT_EQ(shown.showing, "a.mov");
    EXPECT_EQ(shown.view, PreviewComposer::whole);
    EXPECT_EQ(shown.pointer, std::nullopt);

    // Also while a cut is crossed: the held picture keeps its own view and pointer.
    const auto crossing = f.at(13.6);
    EXPECT_EQ(crossing.showing, "a.mov");
    EXPECT_EQ(crossing.view, PreviewComposer::whole);
    EXPECT_EQ(crossing.pointer, std::nullopt);
    ASSERT_TRUE(crossing.held);
    EXPECT_EQ(crossing.held->view, f.composer.camera.view(12.99));
    EXPECT_EQ(crossing.held->pointer, 12.99);
    EXPECT_EQ(crossing.look.wipeDirection, Transition::Direction::right);
    EXPECT_GT(crossing.look.wipe, 0);

    // An angle without a ready player leaves the recording on screen.
    const auto unready = f.at(3);
    EXPECT_EQ(unready.showing, std::nullopt);
    EXPECT_EQ(unready.view, f.composer.camera.view(3));
    EXPECT_EQ(unready.pointer, 3);
}

TEST(PreviewComposer, TheDarknessIsTheLargerOfTheLookAndTheEdgeFade)
{
    const Fixture f;
    const auto& reel = f.composer.reel;
    struct Case {
        double t;
        double dark;
    };
    // 0.2: intro fade only; 0.62: a fade through black just begun, the intro fade darker; 0.75: the fade
    // through black darker than the intro fade.
    const double early = reel.edgeFade(0.2, 1.0, std::nullopt), begun = reel.edgeFade(0.62, 1.0, std::nullopt);
    // At 0.62 s the fade is 0.02 s into its 0.4 s, progress 0.05. It reaches full black halfway,
    // so its own darkness is 0.1; the margin of 0.05 makes the intro fade clearly the larger.
    ASSERT_GT(begun, 0.1 + 0.05);
    // The other way round: at 0.75 s progress is 0.375 and the fade's darkness 0.75, clearly above
    // the intro fade.
    ASSERT_LT(reel.edgeFade(0.75, 1.0, std::nullopt), 0.75 - 0.05);
    for (const auto& c : {Case{0.2, early}, Case{0.62, begun}, Case{0.75, 0.75}}) {
        EXPECT_NEAR(f.at(c.t).look.dark, c.dark, 1e-12) << c.t;
    }
}

TEST(PreviewComposer, TheCameraSpotOnlyWhenTheLookIsOnAndTheCameraSees)
{
    const Fixture f;
    RodeDid::WebcamLook look;
    look.shape = RodeDid::WebcamLook::Shape::wide;
    const FoundationKit::Size canvas{1280, 720};
    // 7 s lies outside the crossings and angle pieces, so the look's switch and the camera flag
    // alone decide the result.
    EXPECT_EQ(f.composer.frame(7, look, true, canvas).webcam, look.place(canvas));
    EXPECT_EQ(f.composer.frame(7, look, false, canvas).webcam, std::nullopt);
    look.isOn = false;
    EXPECT_EQ(f.composer.frame(7, look, true, canvas).webcam, std::nullopt);
}

TEST(WipeMask, TheRectangleThatStaysVisible)
{
    using D = Transition::Direction;
    const FoundationKit::Rect r{0, 0, 200, 100};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double progress;
        D direction;
        FoundationKit::Rect visible;
    };
    // The hidden part grows from the side opposite the direction: a quarter to the right hides x 0
    // to 50 of 200 and leaves 150. Progress below 0 or not a number leaves the rectangle whole,
    // and above 1 it counts as 1, leaving no width or height at the far edge.
    const Case cases[] = {
        {0.25, D::right, {50, 0, 150, 100}},
        {0.25, D::down, {0, 25, 200, 75}},
        {0.25, D::left, {0, 0, 150, 100}},
        {0.25, D::up, {0, 0, 200, 75}},
        {-1, D::right, r},
        {nan, D::down, r},
        {0, D::left, r},
        {2, D::right, {200, 0, 0, 100}},
        {2, D::up, {0, 0, 200, 0}},
    };
    for (const auto& c : cases) {
        const WipeMask mask{c.progress, c.direction};
        EXPECT_EQ(mask.visible(r), c.visible) << c.progress << " " << toString(c.direction);
    }
    // An origin away from zero shows that the edge is reckoned within the rectangle, not from the
    // canvas corner.
    EXPECT_TRUE((WipeMask{2, D::left}.visible({10, 20, 200, 100}).isEmpty()));
    const WipeMask quarter{0.25, D::right};
    EXPECT_EQ(quarter.path(QRectF(0, 0, 200, 100)).boundingRect(), QRectF(50, 0, 150, 100));
}
