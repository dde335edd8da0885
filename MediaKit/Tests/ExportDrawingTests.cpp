/*
 * Draws small pictures through ExportDrawing and checks single pixels of the result. The cross
 * tests mix a red outgoing and a blue incoming picture, so a pixel's colour tells which side, or
 * the black ground, is on top at that point. Sample points mostly sit a few pixels either side of
 * a computed edge, which pins down its position without depending on how the edge is smoothed.
 * Blur dissolves are compared with a slower reference built from QPainter, and the last two tests
 * cover fitting and painting.
 */
#include "DrawingFixtures.h"

#include <MediaKit/ExportDrawing.h>
#include <MediaKit/ImageKernels.h>

#include <TestSupport.h>

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace MediaKit;
using namespace DrawingFixtures;
using Look = RodeDid::Transition::Look;
using Direction = RodeDid::Transition::Direction;

namespace {

enum class Seen { outgoing, incoming, black, grey, white };

// Pixels are in BGRA order, so p[2] is red and p[0] blue. The limits leave room for rounding, but
// a real mixture of red and blue matches none of them and fails the test. Black is then returned
// just so the remaining points can still be checked.
Seen seen(const Frame& f, int x, int y)
{
    const uint8_t* p = at(f, x, y);
    EXPECT_EQ(p[3], 255) << "never transparent";
    if (p[2] > 200 && p[1] < 60 && p[0] < 60) return Seen::outgoing;
    if (p[0] > 200 && p[1] < 60 && p[2] < 60) return Seen::incoming;
    if (p[0] < 20 && p[1] < 20 && p[2] < 20) return Seen::black;
    if (p[0] > 235 && p[1] > 235 && p[2] > 235) return Seen::white;
    if (std::abs(p[1] - 128) < 8 && std::abs(p[0] - 128) < 8) return Seen::grey;
    ADD_FAILURE() << "unexpected colour " << int(p[2]) << "," << int(p[1]) << "," << int(p[0]) << " at " << x << "," << y;
    return Seen::black;
}

} // namespace

TEST(ExportCross, LooksFieldByField)
{
    const Frame red = flat(100, 60, Qt::red), blue = flat(100, 60, Qt::blue);
    // Given as x, y, width and height. The 10-pixel border around it must stay black whatever the
    // look does inside.
    const FoundationKit::Rect frame{10, 10, 80, 40};  // x 10 ... 90, y 10 ... 50
    struct Case {
        const char* name;
        Look look;
        std::vector<std::tuple<int, int, Seen>> expect;
    };
    // Each case starts from a default Look and changes a few fields, so it tests those fields
    // alone.
    const auto with = [](auto change) {
        Look look;
        change(look);
        return look;
    };
    // Worked edges, in a frame 80 wide and 40 high: wipe 0.25 uncovers 20 pixels, so leftwards the
    // edge is at 90 - 20 = 70 and rightwards at 10 + 20 = 30. An incomingScale of 0.94 leaves 75.2
    // by 37.6, centred, so the picture starts at x 12.4 and y 11.2 and the points at 11 and 10 are
    // black. A slidesY of 0.5 moves by 20, putting the seam at y 30. Values outside the range,
    // such as fades -0.5, wipe 1.5 or dark 2, must act like the nearest end.
    const Case cases[] = {
        {"neutral", Look(), {{50, 30, Seen::outgoing}, {5, 5, Seen::black}, {95, 55, Seen::black}, {50, 55, Seen::black}}},
        {"fades 0", with([](Look& l) { l.fades = 0; }), {{50, 30, Seen::incoming}, {5, 30, Seen::black}}},
        {"fades -0.5", with([](Look& l) { l.fades = -0.5; }), {{50, 30, Seen::incoming}}},
        {"wipe 1", with([](Look& l) { l.wipe = 1; l.wipeDirection = Direction::down; }), {{50, 12, Seen::incoming}, {50, 48, Seen::incoming}}},
        {"wipe 1.5", with([](Look& l) { l.wipe = 1.5; }), {{12, 30, Seen::incoming}}},
        {"wipe 0.25 left", with([](Look& l) { l.wipe = 0.25; }), {{12, 30, Seen::outgoing}, {68, 30, Seen::outgoing}, {72, 30, Seen::incoming}}},
        {"wipe 0.25 right", with([](Look& l) { l.wipe = 0.25; l.wipeDirection = Direction::right; }), {{28, 30, Seen::incoming}, {32, 30, Seen::outgoing}}},
        {"wipe 0.5 up", with([](Look& l) { l.wipe = 0.5; l.wipeDirection = Direction::up; }), {{50, 28, Seen::outgoing}, {50, 32, Seen::incoming}}},
        {"slides 1", with([](Look& l) { l.slides = 1; }), {{12, 30, Seen::incoming}, {88, 30, Seen::incoming}}},
        {"slides 0.5 waits -0.5", with([](Look& l) { l.slides = 0.5; l.waits = -0.5; }), {{30, 30, Seen::outgoing}, {70, 30, Seen::black}}},
        {"dark 2", with([](Look& l) { l.dark = 2; }), {{50, 30, Seen::black}}},
        {"incoming 0.94", with([](Look& l) { l.fades = 0; l.incomingScale = 0.94; }), {{11, 30, Seen::black}, {50, 30, Seen::incoming}, {50, 10, Seen::black}}},
        {"slidesY 0.5", with([](Look& l) { l.slidesY = 0.5; }), {{50, 28, Seen::outgoing}, {50, 32, Seen::incoming}}},
        // Cut to the frame first, then grown: it still covers the frame after moving up.
        {"grows 2 slidesY 0.5", with([](Look& l) { l.grows = 2; l.slidesY = 0.5; }), {{11, 11, Seen::outgoing}, {50, 48, Seen::outgoing}}},
    };
    for (const auto& c : cases) {
        Frame out(100, 60);
        ExportDrawing::cross(red, blue, out, frame, c.look);
        for (const auto& [x, y, expected] : c.expect) EXPECT_EQ(seen(out, x, y), expected) << c.name << " at " << x << "," << y;
    }

    // A white veil of one half over black pictures is mid grey.
    const Frame black = flat(100, 60, Qt::black);
    Frame out(100, 60);
    Look veil;
    // Half of 255 is 127.5, within the 8 levels around 128 that seen() accepts as grey. The later
    // value of 3 must be held at a full veil and give plain white.
    veil.veilWhite = 0.5;
    ExportDrawing::cross(black, black, out, frame, veil);
    EXPECT_EQ(seen(out, 50, 30), Seen::grey);
    veil.veilWhite = 3;
    ExportDrawing::cross(black, black, out, frame, veil);
    EXPECT_EQ(seen(out, 50, 30), Seen::white);
}

TEST(ExportCross, BlurSoftensEdgesOnlyAboveTheThreshold)
{
    // Left half red, right half blue, in both pictures.
    Frame halves = flat(200, 40, Qt::red);
    QImage image = halves.image();
    // The unnamed painter is destroyed at the end of this statement, so the drawing is finished
    // before cross reads the picture.
    QPainter(&image).fillRect(100, 0, 100, 40, Qt::blue);
    const FoundationKit::Rect frame{0, 0, 200, 40};
    Look look;
    // This would be a radius of 200 × 0.018 × 0.001 = 0.0036 pixels, too small to see, and the
    // picture must come through unchanged.
    look.blur = 0.001;
    Frame out(200, 40);
    ExportDrawing::cross(halves, halves, out, frame, look);
    EXPECT_EQ(at(out, 97, 20)[2], 255) << "not blurred";
    look.blur = 1;  // radius 200 × 0.018 = 3.6
    ExportDrawing::cross(halves, halves, out, frame, look);
    // x 97 is three pixels left of the colour edge, inside the radius of 3.6, so red has to drop
    // and some blue has to appear.
    EXPECT_LT(at(out, 97, 20)[2], 235);
    EXPECT_GT(at(out, 97, 20)[0], 20);
    // This point is 98 pixels from the colour edge, so only what the blur reads beyond the
    // picture's border could change it.
    EXPECT_EQ(at(out, 2, 20)[2], 255) << "edges repeat outwards, no dark rim";
    EXPECT_EQ(at(out, 2, 20)[3], 255);
}

// A blur dissolve inside a frame of a larger picture, against each side blurred on a layer of its own and the
// two then laid over black: opaque sides may be mixed before the blur (rounding apart: 2 of 255 at worst, on
// noise), others may not.
TEST(ExportCross, BlurDissolveMatchesEachSideBlurredThenMixed)
{
    // A fixed seed gives the same noise on each run, so the tolerance below is tested against the
    // same pixels.
    std::mt19937 random(3);
    const auto noise = [&](bool opaque) {
        Frame f(120, 70);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 120; ++x) {
                uint8_t* p = f.row(y) + x * 4;
                // Alpha runs from 128 to 255 for the translucent kind. Colours are then drawn from
                // 0 up to alpha, because premultiplied pixels may not have a channel above their
                // alpha.
                p[3] = opaque ? 255 : uint8_t(128 + random() % 128);
                for (int c = 0; c < 3; ++c) p[c] = uint8_t(random() % (p[3] + 1));
            }
        return f;
    };
    const FoundationKit::Rect frame{11, 7, 90, 50};
    const QRect area(11, 7, 90, 50);
    for (const bool opaque : {true, false})
        for (const double fades : {0.0, 0.3, 1.0}) {
            // Just the outgoing side is ever translucent; the incoming one stays opaque in all six
            // combinations.
            const Frame outgoing = noise(opaque), incoming = noise(true);
            Look look;
            look.fades = fades;
            look.blur = 0.8;
            // The blur scales with the frame's width of 90, not the picture's 120: 0.8 × 90 ×
            // 0.018 = 1.296.
            const double sigma = 0.8 * 90 * 0.018;
            Frame expected(120, 70);
            expected.fill(0, 0, 0, 255);
            {
                QImage target = expected.image();
                QPainter p(&target);
                p.setClipRect(area);
                // The incoming side goes down first at full strength and the outgoing one over it
                // at `fades`. For opaque sides that gives fades × outgoing + (1 - fades) ×
                // incoming.
                for (const auto& [side, opacity] : {std::pair{&incoming, 1.0}, std::pair{&outgoing, fades}}) {
                    // The layer is cut to the frame before blurring, so noise from outside the
                    // frame cannot bleed in at its edges.
                    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
                    layer.fill(Qt::transparent);
                    QPainter(&layer).drawImage(QPoint(0, 0), side->image(), area);
                    p.setOpacity(opacity);
                    p.drawImage(area.topLeft(), ImageKernels::blurred(Frame::fromImage(layer), sigma).image());
                }
            }
            Frame out(120, 70);
            ExportDrawing::cross(outgoing, incoming, out, frame, look);
            // Opaque sides may differ by 2 levels, since mixing first rounds in a different order.
            // With a translucent side the result must match the reference exactly.
            EXPECT_LE(TestSupport::largestChannelDifference(out.image(), expected.image()), opaque ? 2 : 0)
                << "opaque " << opaque << ", fades " << fades;
        }
}

TEST(ExportFit, KeepsProportionsOnBlack)
{
    Frame tall = flat(108, 192, Qt::green);
    Frame wide(192, 108);
    ExportDrawing::fit(tall, wide);
    // 60.75 wide, centred: from 65.6 to 126.4.
    EXPECT_EQ(at(wide, 60, 54)[1], 0);
    EXPECT_EQ(at(wide, 70, 54)[1], 255);
    EXPECT_EQ(at(wide, 130, 54)[1], 0);
    // The bars beside the picture are opaque black, not transparent.
    EXPECT_EQ(at(wide, 130, 54)[3], 255);

    // 96 × 54 has the same proportions as 192 × 108, so it is enlarged twofold and reaches both
    // corners, also covering the bars left by the first call.
    Frame small = flat(96, 54, Qt::green);
    ExportDrawing::fit(small, wide);
    EXPECT_EQ(at(wide, 0, 0)[1], 255);
    EXPECT_EQ(at(wide, 191, 107)[1], 255);
}

TEST(ExportPaint, ClearsOrKeepsTheFrame)
{
    Frame frame = flat(20, 20, Qt::red);
    // Without clearing, half-transparent blue is laid over the red: blue comes to about 128 and
    // the pixel stays opaque.
    ExportDrawing::paint(frame, false, [](QPainter& p) { p.fillRect(0, 0, 10, 20, QColor(0, 0, 255, 128)); });
    EXPECT_EQ(at(frame, 15, 5)[2], 255);
    EXPECT_NEAR(at(frame, 5, 5)[0], 128, 2);
    EXPECT_EQ(at(frame, 5, 5)[3], 255);
    // With clearing, the old red and the first drawing must both be gone. The untouched half has
    // alpha 0, and the drawn half keeps the brush's own alpha of 128.
    ExportDrawing::paint(frame, true, [](QPainter& p) { p.fillRect(0, 0, 10, 20, QColor(0, 0, 255, 128)); });
    EXPECT_EQ(at(frame, 15, 5)[3], 0);
    EXPECT_NEAR(at(frame, 5, 5)[3], 128, 1);
}
