/*
 * Drives the stage widget with scripted players and checks its pixels, how often it draws and
 * paints, and the drags it reports. Most widget tests build a rig, change its take first, then
 * move the player and wait for the drawing to settle before they read a pixel. Live pictures are
 * flat colours unlike the green movie, so a pixel's colour tells which source it came from. Others
 * skip the widget and draw a snapshot directly, with and without kept layers, and expect equal
 * pixels. The last one watches Qt's global thread pool during a drawing.
 */
#include "DrawingFixtures.h"
#include "Probe.h"

#include <MediaKit/CursorImages.h>
#include <MediaKit/PlayerView.h>
#include <MediaKit/PreviewSurface.h>
#include <MediaKit/ScriptedPlayer.h>
#include <MediaKit/TakePlayer.h>
#include <MediaKit/WipeMask.h>
#include <TestSupport.h>

#include <AsyncKit/TestClock.h>
#include <RodeDid/TransitionLook.h>

#include <QPainter>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <tuple>

using namespace MediaKit;
using RodeDid::Transition;

namespace {

// Also the size of the green movie, so source, canvas and picture agree pixel for pixel unless a
// test changes one of them.
constexpr int W = 320, H = 180;

EnginePlayer::Shown flat(QColor colour, int w = W, int h = H) { return {DrawingFixtures::flat(w, h, colour), 0, 1}; }

// A stage of W × H points, one device pixel a point, its picture framed and rounded.
PreviewSurface::Snapshot framedStage()
{
    PreviewSurface::Snapshot s;
    s.canvas = {W, H};
    s.pixelWidth = W;
    s.pixelHeight = H;
    // The frame is 280 × 160 points with corners of radius 8, leaving 20 points at the sides and
    // 10 above and below.
    s.framed = {{20, 10, W - 40, H - 20}, 8};
    return s;
}

// A green movie of 4 s (the held pictures come from it), shown live by stand-in players.
std::filesystem::path greenMovie()
{
    // A static is initialised once, so ffmpeg runs a single time however many rigs are built. Rigs
    // copy the file into their own folder and leave this one alone.
    static const std::filesystem::path made = [] {
        const auto file = TestSupport::makeTempFolder("surface") / "screen.mov";
        EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "color=c=0x00ff00:size=320x180:rate=10:duration=4",
                                           "-c:v", "libx264", "-pix_fmt", "yuv420p",
                                           QString::fromStdString(file.string())}));
        return file;
    }();
    return made;
}

// The members are destroyed in reverse order: the surface goes first, then the player and the
// scripted players, and the clock they refer to goes last. The callbacks capture the rig's
// address, so a rig must stay where it was built. Set up the take before calling build, which
// hands it to both the player and the surface.
struct SurfaceRig {
    AsyncKit::TestClock clock;
    RodeDid::Take take;
    // In the order the player asked for them: the main player first, then that of an angle or a
    // camera.
    std::vector<std::shared_ptr<ScriptedPlayer>> made;
    std::shared_ptr<TakePlayer> player;
    std::unique_ptr<PreviewSurface> surface;
    // Each picture drag as it was reported: the distance, then the size it is measured against.
    std::vector<std::pair<FoundationKit::Size, FoundationKit::Size>> dragged;
    int pictureLetGo = 0;
    std::vector<FoundationKit::Point> facingMoved;
    int facingLetGo = 0;

    SurfaceRig()
    {
        take.folder = TestSupport::makeTempFolder("take");
        // The scripted players show whatever they are told, but pictures held at a cut are read
        // from this file.
        std::filesystem::copy_file(greenMovie(), take.folder / "screen.mov");
        take.duration = 4;
        take.source.width = W;
        take.source.height = H;
        take.source.pixelWidth = W;
        take.source.pixelHeight = H;
    }

    // Valid once build has run; before that the list is empty.
    ScriptedPlayer& main() { return *made.front(); }

    // Makes the player, settles its main item as ready and gives it a red picture before the
    // surface exists, so the first drawing already has something to show.
    PreviewSurface& build(bool aims = false, PreviewSurface::LiveWebcam live = {},
                          std::optional<TakePlayer::Legacy> after = std::nullopt)
    {
        // Called for each player that is needed. Keeping a second owner in the list lets a test
        // reach a player that the take player also holds.
        player = TakePlayer::make(take, std::move(after), {&clock, [this] {
                                                               auto p = std::make_shared<ScriptedPlayer>(clock);
                                                               made.push_back(p);
                                                               return p;
                                                           }});
        main().settleItem(EngineItem::Status::ready, take.duration);
        // Red is live and green is the movie, so a green pixel must come from a held picture.
        main().show(flat(Qt::red));
        surface = std::make_unique<PreviewSurface>(
            player, take, "Drag the camera", [this](FoundationKit::Point at, FoundationKit::Size) { facingMoved.push_back(at); },
            [this] { ++facingLetGo; }, aims,
            [this](FoundationKit::Size by, FoundationKit::Size frame) { dragged.push_back({by, frame}); },
            [this] { ++pictureLetGo; }, std::move(live));
        surface->resize(W, H);
        surface->show();
        return *surface;
    }

    // The picture once every asked redraw is done.
    const QImage& settled()
    {
        // One finished drawing is required first, as a surface that has not begun is idle too. The
        // 30 ms that follow give late requests time to arrive, and the second wait sees them
        // through. Read the result before asking for another change, which may replace the
        // picture.
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return surface->finished() > 0 && !surface->drawing();
            },
            10000));
        TestSupport::waitUntil([] { return false; }, 30);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !surface->drawing(); }, 10000));
        return surface->picture();
    }

    bool heldReady()
    {
        // Holds are filled in the background. The result is returned rather than asserted, so that
        // the caller can stop its own test.
        return TestSupport::waitUntil([&] { return !player->holds().empty(); }, 20000);
    }
};

// Cuts the position down to the pixel that contains it: 159.8 reads column 159.
QColor surfacePixel(const QImage& image, double x, double y) { return image.pixelColor(int(x), int(y)); }

// The tolerance holds for each channel by itself, not for their sum, and alpha is not looked at.
bool near(QColor c, QColor want, int tolerance = 12)
{
    return std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance &&
           std::abs(c.blue() - want.blue()) <= tolerance;
}

RodeDid::Cut crossing(Transition::Kind kind)
{
    // The cut takes out 1.5 to 2 s and the crossing runs from 2 to 2.5 s. Its linear curve makes
    // 2.25 s the middle.
    RodeDid::Cut cut;
    cut.start = 1.5;
    cut.end = 2;
    Transition t;
    t.kind = kind;
    t.duration = 0.5;
    t.curve = Transition::Curve::linear;
    cut.transition = t;
    return cut;
}

} // namespace

TEST(PreviewSurface, WithoutABackdropThePictureFillsTheSurfaceUnroundedAndWithOneItIsFramedAndRounded)
{
    SurfaceRig plain;
    plain.build();
    const QImage& picture = plain.settled();
    ASSERT_EQ(picture.size(), QSize(W, H));
    // The four corner pixels would be the first to show a frame or a rounding.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{W - 1, 0}, std::pair{0, H - 1}, std::pair{W - 1, H - 1},
                               std::pair{W / 2, H / 2}})
        EXPECT_TRUE(near(surfacePixel(picture, x, y), Qt::red)) << x << "," << y;

    SurfaceRig framed;
    framed.take.backdrop = RodeDid::Backdrop{};
    framed.take.backdrop->isOn = true;
    framed.take.backdrop->ground = RodeDid::Backdrop::Ground::white;
    framed.take.backdrop->rounding = 0.1;
    framed.build();
    const QImage& inFrame = framed.settled();
    const auto place = framed.take.backdrop->place({W, H}, {W, H});
    // The expected frame comes from the backdrop's own placement, so the test does not depend on
    // the margins that gives.
    EXPECT_TRUE(near(surfacePixel(inFrame, place.frame.midX(), place.frame.midY()), Qt::red));
    EXPECT_FALSE(near(surfacePixel(inFrame, 2, 2), Qt::red)) << "the ground around it";
    const auto& f = place.frame;
    // One point inside each corner is where rounding takes the picture away.
    for (const auto& [x, y] : {std::pair{f.minX() + 1, f.minY() + 1}, std::pair{f.maxX() - 2, f.minY() + 1},
                               std::pair{f.minX() + 1, f.maxY() - 2}, std::pair{f.maxX() - 2, f.maxY() - 2}})
        EXPECT_FALSE(near(surfacePixel(inFrame, x, y), Qt::red)) << "a rounded corner at " << x << "," << y;
    // About as close to the edge but halfway along it, the picture is there: the corners are
    // missing because of the rounding, not because the frame is misplaced.
    EXPECT_TRUE(near(surfacePixel(inFrame, place.frame.midX(), place.frame.minY() + 2), Qt::red)) << "the straight edge";
}

TEST(PreviewSurface, PausedNothingTicksAndASeekRedraws)
{
    SurfaceRig rig;
    auto& surface = rig.build();
    rig.settled();
    const int finished = surface.finished();
    // Lets events run for 300 ms, in which a clock left running would tick.
    TestSupport::waitUntil([] { return false; }, 300);
    EXPECT_EQ(surface.ticks(), 0);
    EXPECT_EQ(surface.finished(), finished) << "nothing changed, nothing drawn";

    // The time and the new picture arrive separately, as after a seek; settling waits for the
    // drawing that has both.
    rig.player->scrub(1.25);
    rig.main().show(flat(Qt::blue));
    const QImage& after = rig.settled();
    EXPECT_EQ(surface.ticks(), 0);
    ASSERT_TRUE(surface.drawn());
    EXPECT_EQ(surface.drawn()->time, 1.25);
    EXPECT_TRUE(near(surfacePixel(after, W / 2, H / 2), Qt::blue));
}

// A new name is nothing the picture shows: no drawing is asked for it. A new look is drawn.
TEST(PreviewSurface, ARenamedTakeIsNotDrawnAgainAndANewLookIs)
{
    SurfaceRig rig;
    auto& surface = rig.build();
    rig.settled();
    const int finished = surface.finished();
    RodeDid::Take renamed = rig.take;
    renamed.name = "Renamed";
    surface.setTake(renamed);
    // Checked before any event is processed, so a drawing asked for by the new name would still
    // show here.
    EXPECT_FALSE(surface.drawing()) << "a drawing asked for a new name";
    EXPECT_EQ(surface.finished(), finished);

    RodeDid::Take framed = renamed;
    framed.backdrop = RodeDid::Backdrop{};
    framed.backdrop->isOn = true;
    surface.setTake(framed);
    // A request already counts as drawing, even before the event loop has run.
    EXPECT_TRUE(surface.drawing()) << "a new look is drawn";
    rig.settled();
    EXPECT_GT(surface.finished(), finished);
}

// An edit tells the stage of its take and then moves the playhead, in one go: one picture is drawn, of both, and
// no picture of the take alone is shown on the way.
TEST(PreviewSurface, ATakeAndATimeToldInOneGoAreDrawnOnce)
{
    SurfaceRig rig;
    auto& surface = rig.build();
    rig.settled();
    const int finished = surface.finished();
    RodeDid::Take framed = rig.take;
    framed.backdrop = RodeDid::Backdrop{};
    framed.backdrop->isOn = true;
    // No events run between this call and the scrub. The request made here must therefore still be
    // waiting when the time changes, so that one drawing serves both.
    surface.setTake(framed);
    rig.player->scrub(1.25);
    rig.settled();
    EXPECT_EQ(surface.finished(), finished + 1) << "each change drawn on its own";
    ASSERT_TRUE(surface.drawn());
    EXPECT_EQ(surface.drawn()->time, 1.25);
    // The frame is narrower than the stage only with the backdrop on, so the one drawing had the
    // new take as well as the new time.
    EXPECT_TRUE(surface.drawn()->framed.frame.width() < W) << "the new look is in it";
}

TEST(PreviewSurface, PlayingItRedrawsEveryRefreshForTheNextRefreshsTime)
{
    SurfaceRig rig;
    auto& surface = rig.build();
    rig.settled();
    rig.player->play();
    rig.main().mediaArrives();
    // The test clock stands still, so these ticks come from the surface's own refresh and not from
    // the take's time moving on.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return surface.ticks() >= 5 && surface.finished() >= 5; }, 10000));
    rig.settled();
    ASSERT_TRUE(surface.drawn());
    // Drawn one refresh ahead, because a picture made now is seen at the next refresh.
    EXPECT_NEAR(surface.drawn()->time, rig.player->now(rig.clock.now() + surface.refresh()), 1e-9);
    rig.player->pause();
    const int ticks = surface.ticks();
    TestSupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(surface.ticks(), ticks) << "paused, the clock stops";
}

TEST(PreviewSurface, TheHeldPictureOfACrossingIsLaidAsTheLookSays)
{
    for (const auto kind : {Transition::Kind::dissolve, Transition::Kind::wipe, Transition::Kind::slide}) {
        SCOPED_TRACE(int(kind));
        SurfaceRig rig;
        // Set before build, because the player decides from the take's cuts which pictures to
        // hold.
        rig.take.cuts = std::vector<RodeDid::Cut>{crossing(kind)};
        rig.build();
        // Without the held picture the crossing would be a plain cut and the pixels below would be
        // red.
        ASSERT_TRUE(rig.heldReady());
        const double p = 0.5;
        rig.player->scrub(2 + p * 0.5);
        const QImage& picture = rig.settled();
        // The expected values come from the transition itself, so the test checks how the look is
        // laid and not its curve.
        const auto look = rig.take.cuts->front().transition->look(p);
        const QColor centre = surfacePixel(picture, W / 2, H / 2);
        switch (kind) {
        case Transition::Kind::dissolve:
            // The held green lies over the live red, so green is its opacity and red the rest.
            EXPECT_NEAR(centre.greenF(), look.fades, 0.03);
            EXPECT_NEAR(centre.redF(), 1 - look.fades, 0.03);
            break;
        case Transition::Kind::wipe: {
            const auto kept = WipeMask{look.wipe, look.wipeDirection}.visible({0, 0, W, H});
            // Both parts must be wide enough for a probe in their middle.
            ASSERT_GT(kept.width(), 10);
            ASSERT_LT(kept.width(), W - 10);
            EXPECT_TRUE(near(surfacePixel(picture, kept.midX(), H / 2), Qt::green));
            // The middle of the hidden part, whichever side that is. If 160 to 320 is kept the
            // probe is at 80; if 0 to 160 is kept it is at 240.
            const double cutAway = kept.minX() > 5 ? kept.minX() / 2 : (kept.maxX() + W) / 2;
            EXPECT_TRUE(near(surfacePixel(picture, cutAway, H / 2), Qt::red));
            break;
        }
        default: {
            ASSERT_GT(look.slides, 0.1);
            // The right edge of the held picture after it has moved left. Were slides 0.5, the
            // edge would be at 160 and the probes at 156 and 164.
            const double edge = W - look.slides * W;
            EXPECT_TRUE(near(surfacePixel(picture, edge - 4, H / 2), Qt::green, 30)) << "moved left by slides × w";
            EXPECT_FALSE(near(surfacePixel(picture, edge + 4, H / 2), Qt::green, 30));
            EXPECT_TRUE(near(surfacePixel(picture, 3, H / 2), Qt::green, 30));
        }
        }
    }
}

TEST(PreviewSurface, AnAngleShowsItsOwnPlayerUnzoomedWithoutPointerAndItsHeldPictureFittedOnBlack)
{
    SurfaceRig rig;
    RodeDid::CursorTrack track;
    // The pointer rests in the centre for the whole take, right where the pixels are counted.
    track.t = {0, 4};
    track.x = {0.5, 0.5};
    track.y = {0.5, 0.5};
    track.write(rig.take.folder / "cursor.json");
    RodeDid::Angle side;
    side.file = side.name = "side.mov";
    side.duration = 4;
    side.spans = {{0, 4, 0}};
    // The piece runs past the cut's start at 1.5 s, so the picture held for the cut comes from the
    // angle.
    side.pieces = {{FoundationKit::Uuid::random(), 1, 1.6}};
    rig.take.angles = std::vector<RodeDid::Angle>{side};
    // A square angle picture, so fitting it leaves bands.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=90x90:rate=10:duration=4", "-c:v",
                                       "libx264", "-pix_fmt", "yuv420p",
                                       QString::fromStdString((rig.take.folder / "side.mov").string())}));
    rig.take.cuts = std::vector<RodeDid::Cut>{crossing(Transition::Kind::dissolve)};
    rig.build();
    // The main player and the angle's; the second one is given the square picture.
    ASSERT_EQ(rig.made.size(), 2u);
    rig.made[1]->show(flat(Qt::blue, 90, 90));

    // Counts the pixels unlike a colour in the 40 × 40 square around the centre, where the pointer
    // would be.
    const auto differs = [](const QImage& picture, QColor from) {
        int count = 0;
        for (int y = H / 2 - 20; y < H / 2 + 20; ++y)
            for (int x = W / 2 - 20; x < W / 2 + 20; ++x) count += !near(surfacePixel(picture, x, y), from, 40);
        return count;
    };
    rig.player->scrub(0.5);
    EXPECT_GT(differs(rig.settled(), Qt::red), 20) << "the recording carries the pointer";
    rig.player->scrub(1.2);
    const QImage& angle = rig.settled();
    // The 90 × 90 picture doubles to 180 × 180 and covers x 70 to 250. Column 160 is inside it and
    // column 10 is in the band beside it.
    EXPECT_TRUE(near(surfacePixel(angle, W / 2, 10), Qt::blue));
    EXPECT_EQ(differs(angle, Qt::blue), 0) << "no pointer over an angle";
    EXPECT_TRUE(near(surfacePixel(angle, 10, H / 2), PlayerView::groundColour())) << "fitted, never zoomed to fill";

    // Waits for the hold by its source: the angle at 1.49 s, just before the cut. Any hold at all
    // would not prove that the angle's picture was taken.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !rig.player->holds().empty() && rig.player->holds().begin()->second.of == "angle side.mov 1.49"; },
        20000));
    // 0.01 s into the 0.5 s crossing, progress 0.02: the held picture hides the live red almost
    // completely, and the tolerances cover what shines through.
    rig.player->scrub(2.01);
    const QImage& held = rig.settled();
    EXPECT_TRUE(near(surfacePixel(held, W / 2, 10), Qt::blue, 30)) << "the held angle picture";
    EXPECT_TRUE(near(surfacePixel(held, 5, H / 2), Qt::black, 20)) << "fitted on black";
}

TEST(PreviewSurface, TheCameraSpot)
{
    // A live camera: shown at the look's place even with the look off, mirrored only when its feed asks (the
    // look's mirroring is for a recorded camera).
    Frame halves = DrawingFixtures::flat(100, 100, Qt::yellow);
    {
        QImage image = halves.image();
        // The temporary painter ends with the statement, so the fill is complete before the frame
        // is used.
        QPainter(&image).fillRect(50, 0, 50, 100, Qt::blue);
    }
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as taken");
        SurfaceRig live;
        live.take.webcamLook = RodeDid::WebcamLook{};
        live.take.webcamLook->isOn = false;
        live.take.webcamLook->shape = RodeDid::WebcamLook::Shape::square;
        live.take.webcamLook->size = 0.4;
        // Set against the feed on purpose: a stage that followed the look would swap the two
        // colours and fail both probes.
        live.take.webcamLook->mirrored = !mirrored;
        live.build(false, [halves, mirrored] { return PreviewSurface::LivePicture{halves, mirrored}; });
        const QImage& withLive = live.settled();
        const auto spot = live.take.webcamLook->place({W, H}).frame;
        const QColor left = mirrored ? Qt::blue : Qt::yellow, right = mirrored ? Qt::yellow : Qt::blue;
        // A quarter and three quarters across the spot are the middles of its two halves, clear of
        // the seam and the border.
        EXPECT_TRUE(near(surfacePixel(withLive, spot.minX() + spot.width() * 0.25, spot.midY()), left, 30));
        EXPECT_TRUE(near(surfacePixel(withLive, spot.minX() + spot.width() * 0.75, spot.midY()), right, 30));
    }

    // Without a live camera: a camera player whose file has no picture at the time shows no spot.
    SurfaceRig recorded;
    const auto camera = recorded.take.folder / "camera.mov";
    std::filesystem::copy_file(greenMovie(), camera);
    // With 3.5 here the camera has no picture at 1 s and has one at 3.9 s.
    recorded.take.webcam = RodeDid::Webcam{"camera.mov", 3.5};
    recorded.take.webcamLook = RodeDid::WebcamLook{};
    recorded.take.webcamLook->shape = RodeDid::WebcamLook::Shape::square;
    recorded.take.webcamLook->size = 0.4;
    recorded.build();
    ASSERT_TRUE(recorded.player->webcam());
    // The spans arrive later than the player. Checked too early, the missing spot at 1 s might
    // just mean that they are not known yet.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !recorded.player->webcamSpans().empty(); }, 10000));
    const auto place = recorded.take.webcamLook->place({W, H}).frame;
    recorded.player->scrub(1);
    EXPECT_TRUE(near(surfacePixel(recorded.settled(), place.midX(), place.midY()), Qt::red)) << "no picture at 1 s: no spot";
    // The second player made is the camera's. Its yellow differs from both the recording's red and
    // the green of its file.
    recorded.made[1]->show(flat(Qt::yellow, 100, 100));
    recorded.player->scrub(3.9);
    EXPECT_TRUE(near(surfacePixel(recorded.settled(), place.midX(), place.midY()), Qt::yellow, 30)) << "a picture at 3.9 s";
}

TEST(PreviewSurface, ThePictureDragSpeaksOnlyWhileAZoomIsAimedAndTheSpotAlwaysDrags)
{
    for (const bool aims : {false, true}) {
        SCOPED_TRACE(aims);
        SurfaceRig rig;
        // A live camera gives the stage a spot to drag in both rounds.
        rig.build(aims, [] { return DrawingFixtures::flat(50, 50, Qt::yellow); });
        rig.settled();
        auto& surface = *rig.surface;
        QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(40, 40));
        // About 1.4 px from the press, too little to begin a drag.
        QTest::mouseMove(&surface, QPoint(41, 41));
        QTest::mouseMove(&surface, QPoint(60, 50));
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(60, 50));
        if (aims) {
            ASSERT_EQ(rig.dragged.size(), 1u) << "the first step was under 3 px";
            // Measured from the press at (40, 40), not from the move before, which would give 19 ×
            // 9.
            EXPECT_EQ(rig.dragged[0].first, (FoundationKit::Size{20, 10}));
            EXPECT_EQ(rig.dragged[0].second, (FoundationKit::Size{W, H}));
            EXPECT_EQ(rig.pictureLetGo, 1);
        } else {
            EXPECT_TRUE(rig.dragged.empty());
            EXPECT_EQ(rig.pictureLetGo, 0);
        }
        // The take has no camera look of its own, so a default one tells where the spot is.
        const auto spot = RodeDid::WebcamLook{}.place({W, H}).frame;
        const QPoint from(int(spot.midX()), int(spot.midY()));
        QTest::mousePress(&surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(&surface, from - QPoint(30, 20));
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, from - QPoint(30, 20));
        EXPECT_FALSE(rig.facingMoved.empty());
        EXPECT_EQ(rig.facingLetGo, 1);
        // Still the count from the first drag, so dragging the spot added nothing to the
        // picture's.
        EXPECT_EQ(rig.dragged.size(), aims ? 1u : 0u) << "the spot's drag is not the picture's";
    }
}

TEST(PreviewSurface, ABridgeCoversEveryPlayerFittedOnBlackUntilTheMainPictureIsShown)
{
    SurfaceRig rig;
    TakePlayer::Legacy after;
    // Square and magenta: fitted, it covers x 70 to 250, and its colour is neither the live red
    // nor the movie's green.
    after.picture = std::make_shared<const QImage>(DrawingFixtures::flat(90, 90, Qt::magenta).image());
    rig.build(false, {}, after);
    const QImage& picture = rig.settled();
    EXPECT_TRUE(near(surfacePixel(picture, W / 2, H / 2), Qt::magenta));
    EXPECT_TRUE(near(surfacePixel(picture, 5, H / 2), Qt::black));

    // The main player's picture was on screen beneath it: the player lets the bridge go 0.08 s later.
    rig.clock.advance(0.1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.player->bridge(); }, 5000));
    EXPECT_TRUE(near(surfacePixel(rig.settled(), W / 2, H / 2), Qt::red));
}

TEST(PreviewSurface, ASourcePixelSizeOfZeroCountsAsOne)
{
    SurfaceRig rig;
    // Zero in both would leave no proportions to place the frame by. The checks below want a frame
    // with finite, positive sides and the live picture inside it.
    rig.take.source.pixelWidth = 0;
    rig.take.source.pixelHeight = 0;
    rig.take.backdrop = RodeDid::Backdrop{};
    rig.take.backdrop->isOn = true;
    rig.build();
    const QImage& picture = rig.settled();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(rig.surface->drawn());
    const auto& f = rig.surface->drawn()->framed.frame;
    EXPECT_TRUE(std::isfinite(f.width()) && f.width() > 0 && std::isfinite(f.height()) && f.height() > 0);
    EXPECT_TRUE(near(surfacePixel(picture, f.midX(), f.midY()), Qt::red));
}

// The spot is drawn once into a kept picture that every band lays: it must look as the spot drawn straight onto
// the stage (edge, border, mirroring, a scale that is not whole), and be made again when the camera's picture,
// the mirroring or the spot changes.
TEST(PreviewSurface, TheKeptCameraSpotLooksAsTheSpotDrawnStraightOntoTheStage)
{
    // Left half yellow, right half blue, a red diagonal: scaling and mirroring both show.
    const auto camera = [](QColor left, QColor right) {
        Frame frame = DrawingFixtures::flat(160, 90, right);
        QImage image = frame.image();
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 80, 90), left);
        p.setPen(QPen(Qt::red, 6));
        p.drawLine(0, 0, 160, 90);
        return frame;
    };
    // The second picture shares no half colour with the first, so a spot left over from the first
    // would show at once.
    const Frame first = camera(Qt::yellow, Qt::blue), second = camera(Qt::green, Qt::magenta);
    CursorImages images;
    const auto stage = [&](RodeDid::WebcamLook::Shape shape, double scale, bool mirrored, const Frame& picture) {
        RodeDid::WebcamLook look;
        look.shape = shape;
        look.size = 0.35;
        PreviewSurface::Snapshot s;
        s.canvas = {W, H};
        // Scales that are not whole still give whole pictures here: 400 × 225 at 1.25 and 480 ×
        // 270 at 1.5.
        s.pixelWidth = int(W * scale);
        s.pixelHeight = int(H * scale);
        s.framed = {{20, 10, W - 40, H - 20}, 8};
        s.spot = look.place({W, H});
        s.webcam = picture;
        s.mirrored = mirrored;
        return s;
    };
    const auto paintSpot = [](QPainter& p, const PreviewSurface::Snapshot& s) {
        std::optional<FoundationKit::Point> held;
        PreviewWebcamSpot spot(held);
        spot.spot = *s.spot;
        spot.mirrored = s.mirrored;
        if (s.webcam) spot.content = [&](QPainter& p, const QRectF& box) { PlayerView::draw(p, box, *s.webcam, true); };
        // The snapshot's own ratio of pixels to points, so the spot can be painted in points.
        p.scale(s.pixelWidth / s.canvas.width, s.pixelHeight / s.canvas.height);
        // Paints the spot without its shadow, which the callers below add or leave out themselves.
        spot.paintSpot(p);
    };
    // The stage without the spot, the kept shadow (as before), then the spot painted straight over it.
    const auto straight = [&](const PreviewSurface::Snapshot& s, const PreviewSurface::Kept& kept) {
        // The spot is taken out of a copy, so that the snapshot still has it for the painting on
        // top.
        auto bare = s;
        bare.spot.reset();
        QImage image = PreviewSurface::draw(bare, images);
        QPainter p(&image);
        // The kept shadow itself is laid here, so the comparison judges the spot and not how its
        // shadow was made.
        p.drawImage(kept.shadowAt, kept.shadow);
        paintSpot(p, s);
        return image;
    };
    // The kept spot, picture and kept border, is the spot painted straight onto a clear picture, pixel for pixel.
    const auto straightFace = [&](const PreviewSurface::Snapshot& s, const PreviewSurface::Kept& kept) {
        QImage face(kept.face.size(), QImage::Format_ARGB32_Premultiplied);
        face.fill(Qt::transparent);
        QPainter p(&face);
        // Applied before the spot's scaling, so the offset counts in device pixels. It brings the
        // kept picture's corner to 0, 0.
        p.translate(-kept.faceAt);
        paintSpot(p, s);
        return face;
    };
    using Shape = RodeDid::WebcamLook::Shape;
    for (const auto& [shape, scale, mirrored] : {std::tuple{Shape::circle, 1.0, false}, std::tuple{Shape::circle, 2.0, true},
                                                 std::tuple{Shape::squircle, 1.5, true}, std::tuple{Shape::wide, 1.25, false}}) {
        SCOPED_TRACE(testing::Message() << "shape " << int(shape) << ", scale " << scale << ", mirrored " << mirrored);
        // One set of layers goes through all the steps of a shape, so that a layer not renewed
        // after a change would be found.
        PreviewSurface::Kept layers;
        // The largest difference of a channel between the stage drawn with the kept layers and straight; layers
        // kept from an earlier picture give the very pixels of layers made afresh.
        const auto kept = [&](const PreviewSurface::Snapshot& s) {
            const QImage drawn = PreviewSurface::draw(s, images, &layers);
            // Exact equality: drawn without kept layers, the same snapshot must give the same
            // pixels, whatever the layers held before.
            EXPECT_EQ(drawn, PreviewSurface::draw(s, images));
            EXPECT_EQ(layers.face, straightFace(s, layers));
            return TestSupport::largestChannelDifference(drawn, straight(s, layers));
        };
        const auto s = stage(shape, scale, mirrored, first);
        EXPECT_LE(kept(s), 2);
        // Kept: drawn again from the same pictures, and after each change that must make it again.
        EXPECT_LE(kept(s), 2);
        // From here each step changes one thing and builds on the last: the camera's picture, the
        // mirroring, the place, and at the end no camera picture at all.
        const auto changed = stage(shape, scale, mirrored, second);
        EXPECT_LE(kept(changed), 2);
        const auto flipped = stage(shape, scale, !mirrored, second);
        EXPECT_LE(kept(flipped), 2);
        auto moved = flipped;
        // Moves the frame alone, 30 points to the left, with its size unchanged, so a layer kept
        // for its old place would be caught.
        moved.spot->frame.origin.x -= 30;
        EXPECT_LE(kept(moved), 2);
        auto blank = moved;
        blank.webcam.reset();
        EXPECT_LE(kept(blank), 2);
    }
}

// Every band draws the pointer, on threads of its own, through the one pointer pictures reader: a recorded
// pointer picture is read once, before the bands, and shows.
TEST(PreviewSurface, ARecordedPointerPictureIsReadOnceBeforeTheBandsDrawIt)
{
    const auto folder = DrawingFixtures::folderWithRedPointer();
    ASSERT_FALSE(folder.empty());
    auto track = DrawingFixtures::restingTrack(0.5, 0.5, 2);
    // From time 0 the pointer looks like the recorded picture "p", the key under which the map
    // below lists it.
    track.looks = {{0, RodeDid::CursorKind::arrow, std::string("p")}};
    PreviewSurface::Snapshot s;
    s.canvas = {W, H};
    // Four pixels a point, 1280 × 720, so a small pointer still covers the probe.
    s.pixelWidth = W * 4;
    s.pixelHeight = H * 4;
    s.framed = {{0, 0, W, H}, 0};
    s.live = DrawingFixtures::flat(W, H, Qt::blue);
    // Halfway through the 2 s path, where the pointer rests in the centre.
    s.frame.pointer = 1;
    s.pointer.path = std::make_shared<const RodeDid::CursorPath>(DrawingFixtures::path(track, 2));
    s.pointer.pictures = std::make_shared<const std::map<std::string, RodeDid::CursorTrack::Picture>>(
        std::map<std::string, RodeDid::CursorTrack::Picture>{{"p", {"red.png", 10, 10, 0, 0}}});
    s.pointer.style.shape = RodeDid::CursorStyle::Shape::system;
    s.pointer.sourceWidth = W;
    // Made outside the loop: the five drawings share this reader, and its count would rise with
    // each one that read again.
    CursorImages images(folder);
    for (int i = 0; i < 5; ++i) {
        const QImage drawn = PreviewSurface::draw(s, images);
        ASSERT_FALSE(drawn.isNull());
        // The stage's centre is at (640, 360). Eight pixels on, two points right and down, the
        // probe lies in the red picture, clear of its corner.
        EXPECT_TRUE(near(drawn.pixelColor(W * 2 + 8, H * 2 + 8), Qt::red));
    }
    EXPECT_EQ(images.reads(), 1);
}

// A crossing's held side is drawn once and kept for the crossing's later pictures: made again when the held
// picture, its zoom or the stage's size changes, so that a kept drawing always gives the pixels of a fresh one.
TEST(PreviewSurface, TheKeptHeldSideOfACrossingIsMadeAgainWhenWhatItShowsChanges)
{
    const auto picture = [](QColor left, QColor right) {
        auto image = std::make_shared<QImage>(320, 180, QImage::Format_ARGB32_Premultiplied);
        image->fill(right);
        // The diagonal makes a shift or another zoom visible, which flat halves alone might hide.
        QPainter p(image.get());
        p.fillRect(QRect(0, 0, 160, 180), left);
        p.setPen(QPen(Qt::red, 6));
        p.drawLine(0, 0, 320, 180);
        return std::shared_ptr<const QImage>(image);
    };
    CursorImages images;
    PreviewSurface::Snapshot s = framedStage();
    Frame live = DrawingFixtures::flat(320, 180, Qt::blue);
    s.live = live;
    // Half and half, so both the held side and the live one show in the result.
    s.frame.look.fades = 0.5;
    s.frame.held = PreviewFrame::Held{picture(Qt::yellow, Qt::green), false, {1, {0.5, 0.5}}, std::nullopt};
    // Carried through all the steps below, so each drawing meets what the step before left in it.
    PreviewSurface::Kept kept;
    const auto same = [&](const PreviewSurface::Snapshot& snapshot) {
        // Draws the snapshot with the kept layers and without, and wants the same pixels. A held
        // side that was not renewed would differ.
        return PreviewSurface::draw(snapshot, images, &kept) == PreviewSurface::draw(snapshot, images);
    };
    EXPECT_TRUE(same(s));
    EXPECT_TRUE(same(s)) << "kept";
    // Each variant starts from the last, so one thing changes at a time: zoom, picture, stage size
    // and then the crossing itself.
    auto zoomed = s;
    zoomed.frame.held->view = {2, {0.3, 0.4}};
    EXPECT_TRUE(same(zoomed)) << "zoomed";
    auto other = zoomed;
    other.frame.held->image = picture(Qt::magenta, Qt::cyan);
    EXPECT_TRUE(same(other)) << "another picture";
    auto larger = other;
    larger.pixelWidth = W * 2;
    larger.pixelHeight = H * 2;
    EXPECT_TRUE(same(larger)) << "a larger stage";
    auto over = larger;
    over.frame.held.reset();
    over.frame.look = {};
    EXPECT_TRUE(same(over)) << "the crossing over";
    // The held side is not needed after the crossing, and keeping it would hold on to a picture as
    // large as the stage.
    EXPECT_FALSE(kept.held) << "let go after the crossing";
}

// Counts the paints a widget gets.
struct Paints : QObject {
    int count = 0;
    // Sits in front of the widget as an event filter, so the surface needs no counter of its own.
    explicit Paints(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++count;
        // Lets the event through, so the widget paints as usual.
        return false;
    }
};

// A change that moves nothing in sight (the playhead over a still picture, new pointer paths alike where it
// stands) is drawn, but the window is not painted and flushed again for it; a picture that differs is painted.
TEST(PreviewSurface, APictureLikeTheOneOnScreenIsNotPaintedAgain)
{
    SurfaceRig rig;
    auto& surface = rig.build();
    rig.settled();
    // Paints still due from showing the window must be over before the counting starts.
    TestSupport::waitUntil([] { return false; }, 50);
    Paints paints(surface);
    const int finished = surface.finished();

    rig.player->scrub(1.25);
    rig.settled();
    TestSupport::waitUntil([] { return false; }, 50);
    // The drawing did take place, so the count of zero below means that its equal picture was
    // recognised, not that nothing ran.
    EXPECT_EQ(surface.finished(), finished + 1);
    ASSERT_TRUE(surface.drawn());
    EXPECT_EQ(surface.drawn()->time, 1.25) << "the drawing's time is the newest";
    EXPECT_EQ(paints.count, 0) << "the same picture painted again";

    rig.main().show(flat(Qt::blue));
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return paints.count > 0 && near(surfacePixel(surface.picture(), W / 2, H / 2), Qt::blue); }, 10000))
        << "the landing picture is painted";
    // The grab paints the widget, so the two pixels agree only if what it paints is the newest
    // picture.
    EXPECT_EQ(surface.grab().toImage().pixelColor(W / 2, H / 2), surface.picture().pixelColor(W / 2, H / 2));
}

// The stage draws into its kept pictures again, but never into one still held (the one on screen, a grab).
TEST(PreviewSurface, AKeptPictureIsDrawnIntoAgainOnlyOnceNobodyHoldsIt)
{
    CursorImages images;
    PreviewSurface::Snapshot s = framedStage();
    s.live = DrawingFixtures::flat(320, 180, Qt::blue);
    auto green = s;
    green.live = DrawingFixtures::flat(320, 180, Qt::green);
    PreviewSurface::Kept kept;

    QImage shown = PreviewSurface::draw(s, images, &kept);
    // A deep copy. A plain assignment would share the pixels and could not show that they were
    // overwritten.
    const QImage blue = shown.copy();
    QImage next = PreviewSurface::draw(green, images, &kept);
    // constBits reads the address without detaching; bits could copy a shared picture and change
    // the very address being compared.
    EXPECT_NE(next.constBits(), shown.constBits());
    EXPECT_EQ(shown, blue) << "the picture held is left as it was";
    // Noted before the picture is let go, because afterwards the address can't be asked for.
    const uchar* first = shown.constBits();
    shown = QImage();
    // The picture in `next` is still held, so the one just let go is the one free to be drawn
    // into.
    const QImage again = PreviewSurface::draw(green, images, &kept);
    EXPECT_EQ(again.constBits(), first) << "drawn into the picture let go";
    EXPECT_EQ(again, PreviewSurface::draw(green, images)) << "as a fresh drawing";
    // What was handed out earlier still shows its own drawing after the first picture was used
    // again.
    EXPECT_EQ(next, again);
}

// The bands are drawn on threads of Qt's global pool, the pool the window's own large fills are split across: while
// a picture is drawn, the pool keeps room for them, so that a paint asked meanwhile does not wait in the pool's
// queue for the whole picture. Once the picture is done, the pool's limit is what it was.
TEST(PreviewSurface, APictureBeingDrawnLeavesQtsPoolRoomForTheWindowsFills)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    // Kept so that it can be put back: the pool belongs to the whole process, later tests
    // included.
    const int limit = pool->maxThreadCount();
    // One thread, which the picture's one helper takes.
    pool->setMaxThreadCount(1);
    // Large enough to be drawn for a while.
    PreviewSurface::Snapshot s = framedStage();
    // 7680 × 4320 pixels, so that the loop below has time to see the helper at work.
    s.pixelWidth = W * 24;
    s.pixelHeight = H * 24;
    s.live = DrawingFixtures::flat(W, H, Qt::blue);
    CursorImages images;
    std::atomic<bool> drawing{true};
    // Drawn on a thread outside the pool, which leaves this one free to watch.
    std::thread drawer([&] {
        (void)PreviewSurface::draw(s, images);
        drawing = false;
    });
    // Starts below any expected room, so it stays -1 if no helper is ever seen.
    int seenBusy = 0, mostRoom = -1;
    while (drawing) {
        const int active = pool->activeThreadCount();
        // With one helper running and the limit raised to 2 this gives 1; with the limit left at 1
        // it would give 0. The two numbers are read one after the other, so a single sample may be
        // off, and the largest is what counts.
        const int room = pool->maxThreadCount() - active;
        // Samples without a helper are skipped, since an idle pool has room anyway.
        if (active >= 1) {
            ++seenBusy;
            mostRoom = std::max(mostRoom, room);
        }
    }
    drawer.join();
    // Read before the old limit is put back, as that would hide what the drawing left behind.
    const int after = pool->maxThreadCount();
    // Comes before the checks: a failed ASSERT leaves the test at once, and the pool would stay at
    // one thread.
    pool->setMaxThreadCount(limit);
    ASSERT_GT(seenBusy, 0) << "the picture was drawn before its helper was seen";
    EXPECT_GE(mostRoom, 1) << "no room left in the pool while the picture was drawn";
    EXPECT_EQ(after, 1) << "the pool's limit after the picture";
}
