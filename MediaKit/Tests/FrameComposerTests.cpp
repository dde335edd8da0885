/*
 * Draws single frames from small synthetic scenes and compares their pixels, to pin down what the
 * composer puts into a frame and in which order. A scene owns the picture, pointer data and reel,
 * and hands out inputs that point back into it; a test then alters either one and draws again. The
 * shown picture is placed, zoomed and perhaps crossed with a parting picture, and a copy can be
 * kept for later transitions before fade, backdrop and camera are applied. The last tests require
 * the result to be independent of what the buffer held and of how the backdrop is laid.
 */
#include "DrawingFixtures.h"

#include <MediaKit/CursorImages.h>
#include <MediaKit/FaceOverlay.h>
#include <MediaKit/FaceSource.h>
#include <MediaKit/FrameComposer.h>

#include <RodeDid/Backdrop.h>
#include <RodeDid/Reel.h>

#include <gtest/gtest.h>

using namespace MediaKit;
using namespace DrawingFixtures;

namespace {

// Zooms about the middle of the picture, so a scale of 1 leaves it where it is.
RodeDid::Camera::View zoomOf(double scale)
{
    return {scale, {0.5, 0.5}};
}

// An output of 320 × 180 showing a picture of the same size, pointer at rest in the middle.
struct Scene {
    // Order matters here: members are initialised as declared, and the path is built from the
    // track, so the track must come first.
    Frame shown = screen(320, 180);
    RodeDid::CursorTrack track = restingTrack(0.5, 0.5, 10);
    RodeDid::CursorPath path = DrawingFixtures::path(track, 10);
    RodeDid::CursorStyle style;
    CursorImages images;
    RodeDid::Reel reel{{0, 10}, {}};

    // Most of what is handed over is addresses of the scene's members, so the scene must outlive
    // the inputs, and a later change to the style or the reel reaches the next draw without
    // calling this again. Place, size and times are copied and have to be changed in the inputs
    // themselves.
    FrameComposer::Inputs inputs()
    {
        FrameComposer::Inputs in;
        in.width = 320;
        in.height = 180;
        in.shown = &shown;
        in.place = {0, 0, 320, 180};
        in.source = in.output = 1;
        in.pointer = {&path, &track.images, &style, &images, 1};
        in.reel = &reel;
        return in;
    }
};

} // namespace

TEST(FrameComposer, PlainFrameIsTheShownPictureWithThePointer)
{
    Scene s;
    s.style.isVisible = false;
    auto in = s.inputs();
    auto drawn = FrameComposer::draw(in);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(differingPixels(drawn->frame, s.shown), 0) << "bytes unchanged";
    // The composer may not draw into the shown picture, as the caller's frame would then carry the
    // pointer and other layers.
    EXPECT_NE(drawn->frame.data(), s.shown.data()) << "written into a frame of its own";

    s.style.isVisible = true;
    drawn = FrameComposer::draw(in);
    const int pointer = differingPixels(drawn->frame, s.shown);
    EXPECT_GT(pointer, 50);
    EXPECT_LT(pointer, 4000) << "only the pointer";

    // A zoom of 1.0004 is no zoom: same bytes, pointer at device scale 1.
    in.zoom = [](double) { return zoomOf(1.0004); };
    EXPECT_EQ(differingPixels(FrameComposer::draw(in)->frame, drawn->frame), 0);
    // Together with 1.0004 above, this brackets the threshold at which a zoom starts to count.
    // Once it does, the picture is resampled, so far more pixels change than the pointer covers.
    in.zoom = [](double) { return zoomOf(1.0006); };
    EXPECT_GT(differingPixels(FrameComposer::draw(in)->frame, drawn->frame), 1000);
    // While an angle shows: no zoom and no pointer.
    in.angleShown = true;
    in.zoom = [](double) { return zoomOf(2); };
    // The pointer is still visible in the style and the zoom is 2, so equality with the shown
    // picture proves that the angle switches off both.
    EXPECT_EQ(differingPixels(FrameComposer::draw(in)->frame, s.shown), 0);
}

TEST(FrameComposer, ZoomPutsTheCentreInTheMiddleAndRepeatsEdges)
{
    Scene s;
    s.style.isVisible = false;
    s.shown = flat(320, 180, Qt::red);
    auto in = s.inputs();
    // Zoom 2 about the top-left corner: the picture's corner lands mid-place; outside it the edge repeats.
    in.zoom = [](double) { return RodeDid::Camera::View{2, {0, 0}}; };
    const auto drawn = FrameComposer::draw(in);
    // The picture's corner lands at (160, 90), so this point lies outside the picture and gets its
    // colour from the repeated edge. The point checked last, (300, 170), lies inside and shows
    // picture point (70, 40).
    EXPECT_EQ(at(drawn->frame, 10, 10)[2], 255);
    EXPECT_EQ(at(drawn->frame, 10, 10)[3], 255);
    EXPECT_EQ(at(drawn->frame, 300, 170)[2], 255);
}

TEST(FrameComposer, TransitionWindows)
{
    const auto piece = [](double length, std::optional<double> transition) {
        RodeDid::Reel::Piece p{10, 10 + length, 5, RodeDid::Cut()};
        if (transition) {
            p.after->transition = RodeDid::Transition();
            p.after->transition->duration = *transition;
        }
        return p;
    };
    // A short transition is lengthened to 0.2 s.
    EXPECT_DOUBLE_EQ(*FrameComposer::transitionWindow(piece(10, 0.1)), 0.2);
    // The window may take at most nine tenths of the piece: 0.15 × 0.9 = 0.135, which wins over
    // the minimum of 0.2.
    EXPECT_NEAR(*FrameComposer::transitionWindow(piece(0.15, 0.1)), 0.135, 1e-12);
    EXPECT_DOUBLE_EQ(*FrameComposer::transitionWindow(piece(10, 0.5)), 0.5);
    EXPECT_FALSE(FrameComposer::transitionWindow(piece(10, std::nullopt)));
    EXPECT_FALSE(FrameComposer::transitionWindow({0, 1, 0, std::nullopt}));
    EXPECT_DOUBLE_EQ(FrameComposer::pointerUnit(1600, 800), 2);
    // A width of zero must not lead to a division by zero; the result equals dividing by 1.
    EXPECT_DOUBLE_EQ(FrameComposer::pointerUnit(1600, 0), 1600);
}

TEST(FrameComposer, CrossesOnlyWithAPartingPictureWithinTheWindow)
{
    Scene s;
    s.style.isVisible = false;
    s.shown = flat(320, 180, Qt::blue);
    RodeDid::Cut cut;
    cut.start = 4;
    cut.end = 5;
    cut.transition = RodeDid::Transition();
    cut.transition->kind = RodeDid::Transition::Kind::dissolve;
    cut.transition->duration = 0.5;
    // Cutting out 4 to 5 leaves two pieces, the second starting at source time 5. Its place in the
    // output is read from the reel below instead of being assumed.
    s.reel = RodeDid::Reel({0, 10}, {cut});
    ASSERT_EQ(s.reel.pieces().size(), 2u);
    const Frame parting = flat(320, 180, Qt::red);
    auto in = s.inputs();
    in.hasTransitions = true;
    in.piece = 1;
    in.output = s.reel.pieces()[1].at + 0.1;
    in.source = 5.1;
    auto drawn = FrameComposer::draw(in);
    EXPECT_EQ(at(drawn->frame, 100, 100)[0], 255) << "no parting picture: no crossing";
    in.parting = &parting;
    drawn = FrameComposer::draw(in);
    EXPECT_GT(at(drawn->frame, 100, 100)[2], 30) << "the outgoing picture still shows";
    // The kept picture already includes the crossing. Nothing is laid over it here, so it equals
    // the finished frame.
    EXPECT_EQ(differingPixels(drawn->last, drawn->frame), 0);
    // Only the output time moves while the source time stays at 5.1, so the window of 0.5 s is
    // measured in output time from the start of the piece.
    in.output = s.reel.pieces()[1].at + 0.6;
    EXPECT_EQ(at(FrameComposer::draw(in)->frame, 100, 100)[0], 255) << "after the window";
    in.piece = 0;
    in.output = 1;
    EXPECT_EQ(at(FrameComposer::draw(in)->frame, 100, 100)[0], 255) << "the first piece never crosses";
}

TEST(FrameComposer, FadeDarkensTheVideoButNotBackdropOrCamera)
{
    Scene s;
    s.style.isVisible = false;
    s.shown = flat(320, 180, Qt::white);
    RodeDid::Backdrop look;
    look.isOn = true;
    look.ground = RodeDid::Backdrop::Ground::white;
    look.shadow = 0;
    const FoundationKit::Rect place{40, 20, 240, 140};
    const auto backdrop = FrameComposer::paintBackdrop(look, place, 8, s.images, 320, 180);
    ASSERT_FALSE(backdrop.picture.isNull());
    // The backdrop is transparent where the video goes, which lets it be laid on top of a finished
    // video picture.
    EXPECT_EQ(at(backdrop.picture, 160, 90)[3], 0);
    EXPECT_TRUE(QRect(40, 20, 240, 140).contains(backdrop.clear));

    const FoundationKit::Rect spot{250, 130, 60, 40};
    const FaceSource face{"camera.mov", 0, {{0, 0.5}}, spot, 6};
    const auto overlay = FaceOverlay::make(spot, 6, 320, 180);
    const Frame camera = flat(64, 48, Qt::green);

    auto in = s.inputs();
    in.backdrop = &backdrop;
    in.place = place;
    in.introFade = 1;
    in.source = in.output = 0;  // fully faded
    in.face = {&face, &camera, &*overlay, true};
    in.zoom = [](double) { return zoomOf(1); };
    in.hasTransitions = true;  // so the picture before the layers is kept apart
    const auto drawn = FrameComposer::draw(in);
    EXPECT_LT(at(drawn->frame, 100, 60)[1], 3) << "the video is black";
    EXPECT_EQ(at(drawn->frame, 10, 10)[1], 255) << "the backdrop keeps its brightness";
    EXPECT_GT(at(drawn->frame, 280, 150)[1], 200) << "the camera too";
    EXPECT_LT(at(drawn->frame, 280, 150)[2], 40);
    // The kept picture is still white though the frame is black. Were it taken after the fade, a
    // later crossing would start from a darkened picture.
    EXPECT_GT(at(drawn->last, 100, 60)[1], 250) << "the kept picture is before the fade";

    // 0.03 s past the camera's span it no longer shows.
    in.source = in.output = 0.53;
    // Without this the intro fade would still darken the video at 0.53 s. With it gone, high red
    // means white shows where the green camera was.
    in.introFade.reset();
    EXPECT_GT(at(FrameComposer::draw(in)->frame, 280, 150)[2], 200);
    in.source = in.output = 0.52;
    EXPECT_LT(at(FrameComposer::draw(in)->frame, 280, 150)[2], 40);
}

TEST(FrameComposer, PointerStaysInsideThePlaceWithABackdrop)
{
    Scene s;
    // The pointer's spot is at 40 + 0.98 × 240 = 275.2, less than 5 pixels from the place's right
    // edge at 280.
    s.track = restingTrack(0.98, 0.5, 10);  // the arrow reaches past the right edge
    // The scene's path was made from the old track, so it has to be built anew after the track is
    // replaced.
    s.path = DrawingFixtures::path(s.track, 10);
    s.style.size = 4;
    RodeDid::Backdrop look;
    look.isOn = true;
    look.ground = RodeDid::Backdrop::Ground::black;
    const FoundationKit::Rect place{40, 20, 240, 140};
    const auto backdrop = FrameComposer::paintBackdrop(look, place, 8, s.images, 320, 180);
    auto in = s.inputs();
    in.backdrop = &backdrop;
    in.place = place;
    in.sizeDiffers = true;
    const auto with = FrameComposer::draw(in);
    s.style.isVisible = false;
    const auto without = FrameComposer::draw(in);
    int outside = 0, inside = 0;
    // Both frames differ only in the pointer, so each differing pixel belongs to it. The pixel's
    // centre decides on which side of the place's edge it counts.
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            if (std::memcmp(at(with->frame, x, y), at(without->frame, x, y), 4) != 0)
                ++(QRectF(40, 20, 240, 140).contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 50);
}

TEST(FrameComposer, NoBufferNoFrame)
{
    Scene s;
    auto in = s.inputs();
    // A null frame from the buffer callback makes the draw return nothing. The other tests that
    // leave the callback unset still get a frame.
    in.buffer = [] { return Frame(); };
    EXPECT_FALSE(FrameComposer::draw(in));
}

TEST(FrameComposer, ReusedBufferDrawsAsAClearedOne)
{
    // Frames are drawn into memory that held an older frame: whatever it held must not show.
    Scene s;
    s.style.isVisible = false;
    RodeDid::Backdrop look;
    look.isOn = true;
    look.ground = RodeDid::Backdrop::Ground::black;
    // The edges fall inside pixels: the place ends at 279.7 and 160.1, so its border pixels are
    // only partly covered and would mix in whatever the buffer held.
    const FoundationKit::Rect uneven{40.4, 20.6, 239.3, 139.5};
    const auto backdrop = FrameComposer::paintBackdrop(look, uneven, 8, s.images, 320, 180);
    // With an alpha of 120 the old content would shine through everywhere if the draw relied on
    // the picture to hide it.
    const Frame seeThrough = flat(320, 180, QColor(200, 40, 40, 120));
    // Smaller than the output, so a plain copy leaves pixels to the right and below that the draw
    // has to clear itself.
    const Frame small = screen(200, 100);
    struct Case {
        const char* name;
        const Frame* shown;
        const FrameComposer::Backdrop* backdrop;
        FoundationKit::Rect place;
        bool sizeDiffers;
        RodeDid::Camera::View view;
    } cases[] = {
        {"backdrop, uneven place", &s.shown, &backdrop, uneven, true, zoomOf(1)},
        {"backdrop, zoomed", &s.shown, &backdrop, uneven, true, {1.7, {0.8, 0.3}}},
        {"see-through picture zoomed about a corner", &seeThrough, nullptr, {0, 0, 320, 180}, false, {2, {0, 0}}},
        {"smaller picture in an uneven place", &small, nullptr, {10.5, 5.5, 300.2, 169.7}, true, zoomOf(1)},
        {"smaller picture copied", &small, nullptr, {0, 0, 320, 180}, false, zoomOf(1)},
        {"same size copied", &s.shown, nullptr, {0, 0, 320, 180}, false, zoomOf(1)},
    };
    for (const Case& c : cases) {
        auto in = s.inputs();
        in.shown = c.shown;
        in.backdrop = c.backdrop;
        in.place = c.place;
        in.sizeDiffers = c.sizeDiffers;
        in.zoom = [view = c.view](double) { return view; };
        in.buffer = [] { return Frame(320, 180); };
        const auto cleared = FrameComposer::draw(in);
        in.buffer = [] {
            Frame junk(320, 180);
            junk.fill(37, 201, 90, 160);
            return junk;
        };
        const auto reused = FrameComposer::draw(in);
        ASSERT_TRUE(cleared && reused) << c.name;
        EXPECT_EQ(differingPixels(cleared->frame, reused->frame), 0) << c.name;
    }
}

TEST(FrameComposer, TheBackdropCopiedWhereItIsOpaqueLaysAsBlendingItEverywhere)
{
    // Laying the backdrop copies it where it hides what lies under it: rounded corners, a shadow and an uneven
    // place must come out as blending the whole backdrop gives, over the video, the fade and a reused buffer.
    Scene s;
    RodeDid::Backdrop look;
    look.isOn = true;
    look.shadow = 0.8;
    const FoundationKit::Rect uneven{40.4, 20.6, 239.3, 139.5};
    const auto copied = FrameComposer::paintBackdrop(look, uneven, 12, s.images, 320, 180);
    ASSERT_TRUE(copied.seeThrough);
    // The hole touches pixels 40 to 279 across and 20 to 160 down; the bound allows just one or
    // two more on each side.
    EXPECT_TRUE(QRect(39, 19, 243, 143).contains(*copied.seeThrough)) << "only the hole lets the frame through";
    FrameComposer::Backdrop blended = copied;
    // Without this rectangle the draw has no region to treat apart and blends the whole backdrop,
    // which gives the reference result.
    blended.seeThrough.reset();
    for (const bool keepsLast : {false, true})
        for (const double fade : {0.0, 0.4}) {
            auto in = s.inputs();
            in.place = uneven;
            in.sizeDiffers = true;
            in.zoom = [](double) { return RodeDid::Camera::View{1.6, {0.7, 0.4}}; };
            in.hasTransitions = keepsLast;
            in.keepsLast = keepsLast;
            in.introFade = 1;
            // With an intro of 1 s, these times are 1, where the fade has ended, and 0.6, where it
            // is still under way.
            in.source = in.output = 1 - fade;
            in.buffer = [] {
                Frame junk(320, 180);
                junk.fill(37, 201, 90, 160);
                return junk;
            };
            in.backdrop = &copied;
            const auto a = FrameComposer::draw(in);
            in.backdrop = &blended;
            const auto b = FrameComposer::draw(in);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(differingPixels(a->frame, b->frame), 0) << "keeps last " << keepsLast << ", fade " << fade;
        }
}
