/*
 * Checks how pictures in HDR or wide-gamut colours are brought to 8-bit BT.709 RGB, and how they
 * are sized, turned and centred on the way. Colour results are held to a reference computed in
 * doubles by HDRCurve::display, with a tolerance of a few steps. Drawing in one pass with a turn
 * is instead compared byte for byte with drawing straight and turning afterwards. Pictures come
 * from generated signals, planes or decoder frames filled by formulas, so the expected value of a
 * pixel can be worked out from its position. Frame bytes lie blue, green, red, alpha, while the
 * reference and UsualLook::middle give red first, hence the 2 - c indices.
 */
#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/FrameConversion.h>
#include <MediaKit/ImageKernels.h>
#include <MediaKit/ToneMapper.h>
#include <MediaKit/UsualLook.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace MediaKit;
using FoundationKit::Size;
using T = ColorTags::Transfer;
using P = ColorTags::Primaries;

// A kind exists when the transfer is HDR or the primaries are wider than BT.709; plain BT.709 and
// sRGB give nullopt, which means there is nothing to convert.
TEST(UsualLook, KindsOfColourDescriptions)
{
    EXPECT_EQ(UsualLook::kind(T::hlg, P::p3D65), (UsualLook::Kind{HDRCurve::Transfer::hlg, HDRCurve::Gamut::p3D65}));
    EXPECT_EQ(UsualLook::kind(T::bt709, P::bt709), std::nullopt);
    EXPECT_EQ(UsualLook::kind(T::srgb, P::bt709), std::nullopt);
    EXPECT_EQ(UsualLook::kind(T::pq, P::bt709), (UsualLook::Kind{HDRCurve::Transfer::pq, HDRCurve::Gamut::bt709}));
    // Wide primaries alone are enough: a transfer that is neither HLG nor PQ falls back to the sdr
    // curve, and the kind is still there for the sake of the gamut.
    EXPECT_EQ(UsualLook::kind(T::linear, P::bt2020), (UsualLook::Kind{HDRCurve::Transfer::sdr, HDRCurve::Gamut::bt2020}));
    EXPECT_FALSE(UsualLook::isNeeded({}));
    ColorTags hlg;
    hlg.transfer = T::hlg;
    hlg.primaries = P::bt2020;
    // One HDR entry in the list is enough, and default tags count as usual. An empty list needs
    // nothing.
    EXPECT_TRUE(UsualLook::isNeeded({ColorTags{}, hlg}));
    EXPECT_FALSE(UsualLook::isNeeded({ColorTags{}, ColorTags{}}));
}

TEST(UsualLook, RenderSizesAreEvenAndOnlyShrink)
{
    struct Case {
        Size size;
        std::optional<Size> fitting;
        Size expected;
    };
    // Sides round down to even numbers but never below 2, so 1919 × 1081 gives 1918 × 1080 and 1 ×
    // 1 gives 2 × 2. A fitting size of 0 × 0 acts as no limit. 3840 × 2160 within 640 × 640 scales
    // by 1/6 to 640 × 360, and 640 × 360 within a larger box stays as it is.
    const Case cases[] = {
        {{1080, 1920}, std::nullopt, {1080, 1920}},
        {{1080, 1920}, Size{0, 0}, {1080, 1920}},
        {{1, 1}, std::nullopt, {2, 2}},
        {{1919, 1081}, std::nullopt, {1918, 1080}},
        {{3840, 2160}, Size{1920, 1920}, {1920, 1080}},
        {{3840, 2160}, Size{640, 640}, {640, 360}},
        {{640, 360}, Size{1920, 1920}, {640, 360}},
    };
    for (const Case& c : cases) EXPECT_EQ(UsualLook::size(c.size, c.fitting), c.expected);
    // The size passed in is the upright one, so the turn does not swap its sides again. Fitting
    // 1920 into 540 scales by 0.28125, which makes the width 303.75, and rounding down to even
    // gives 302.
    const auto plan = UsualLook::composition({1080, 1920}, 1, Size{540, 540});
    EXPECT_EQ(plan.shape, Upright::Plan::Shape::usualLook);
    EXPECT_EQ(plan.turns, 1);
    EXPECT_EQ(plan.renderSize, (Size{302, 540}));
}

TEST(UsualLook, TurnsFitsAndFillsBlack)
{
    Frame wide(1920, 1080);
    // fill takes its values in byte order, so 10 is blue and 30 is red; middle returns red first,
    // which is why the fitted picture below reads 30, 20, 10.
    wide.fill(10, 20, 30);
    wide.row(0)[0] = 99;  // the top-left pixel's blue
    const Frame once = UsualLook::upright(wide, 1);
    EXPECT_EQ(once.width(), 1080);
    EXPECT_EQ(once.height(), 1920);
    EXPECT_EQ(once.row(0)[(1080 - 1) * 4], 99) << "a clockwise turn takes the top-left to the top-right";
    // Turns count modulo 4, so 5 acts as 1 and the sides are swapped. With -1, three clockwise
    // turns take the top-left pixel to the bottom-left, the first pixel of row 1919.
    const Frame five = UsualLook::upright(wide, 5);
    EXPECT_EQ(five.width(), 1080);
    EXPECT_EQ(UsualLook::upright(wide, -1).row(1919)[0], 99) << "-1 acts as 3";

    // Without a picture the result is still a full frame of the asked size, black and opaque.
    const Frame black = UsualLook::draw(nullptr, 0, 8, 6);
    EXPECT_EQ(UsualLook::middle(black), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(black.row(0)[3], 255);

    // A picture shrunk to fit is centred with black bars; one that nearly fits is kept one to one.
    const Frame fitted = UsualLook::draw(&wide, 0, 320, 320);
    // 1920 × 1080 becomes 320 × 180 here, which leaves bars of 70 rows above and below, so row 5
    // must be black.
    EXPECT_EQ(fitted.width(), 320);
    EXPECT_EQ(UsualLook::middle(fitted), (std::array<int, 3>{30, 20, 10}));
    EXPECT_EQ(fitted.row(5)[2], 0);
    Frame odd(1919, 1081);
    odd.fill(1, 2, 3);
    // Scaling to fit would make this picture about 1917.2 wide and leave 0.4 of a pixel dark at
    // each side; the first pixel of the last row would then be near 2. Reading exactly 3 there
    // shows that the pixels were copied unscaled.
    const Frame kept = UsualLook::draw(&odd, 0, 1918, 1080);
    EXPECT_EQ(kept.row(1079)[2], 3);
    EXPECT_EQ(kept.tags, ColorTags::bt709Rgb());
}

// A small picture is the picture shrunk in place: a 256-step ramp fitted with bars of a fraction of a pixel
// keeps each step where it falls, the bars' edge pixels partly lit (a size or place rounded to whole pixels
// would move the ramp by a few steps and light the edges fully or not at all).
TEST(UsualLook, AShrunkPictureStaysWhereItFallsBetweenWholePixels)
{
    struct Case {
        bool across;  // the ramp runs across (else down) and the bars are on its sides
        Size picture, target;
    };
    // In the first case the width decides: 33 / 144 = 0.2292 is less than 60 / 256. The 256 steps
    // then cover 58.67 of 60 rows, with a bar of 0.67 of a row at each end.
    const Case cases[] = {{false, {144, 256}, {33, 60}}, {true, {256, 144}, {60, 33}}};
    // The mean of step k = floor(p) over [a, b), from its integral.
    const auto mean = [](double a, double b) {
        // The area under floor(x) is the sum 0 + 1 + ... + (k - 1) of the whole steps plus the
        // part of step k already covered. For x = 4.5 that is 6 + 4 × 0.5 = 8.
        const auto integral = [](double x) { const double k = std::floor(x); return k * (k - 1) / 2 + k * (x - k); };
        return (integral(b) - integral(a)) / (b - a);
    };
    for (const Case& c : cases) {
        Frame ramp(int(c.picture.width), int(c.picture.height));
        for (int y = 0; y < ramp.height(); ++y)
            for (int x = 0; x < ramp.width(); ++x) {
                // The ramp is 256 long in its own direction, so the position fits a byte without
                // wrapping.
                const auto v = uint8_t(c.across ? x : y);
                ramp.row(y)[x * 4] = ramp.row(y)[x * 4 + 1] = ramp.row(y)[x * 4 + 2] = v;
                ramp.row(y)[x * 4 + 3] = 255;
            }
        const Frame fitted = UsualLook::draw(&ramp, 0, int(c.target.width), int(c.target.height));
        ASSERT_EQ(fitted.width(), int(c.target.width));
        ASSERT_EQ(fitted.height(), int(c.target.height));
        const double s = std::min(c.target.width / c.picture.width, c.target.height / c.picture.height);
        const double length = 256 * s, offset = ((c.across ? c.target.width : c.target.height) - length) / 2;
        const int lines = int(c.across ? c.target.width : c.target.height);
        double worst = 0;
        std::string where;
        for (int i = 0; i < lines; ++i) {
            // Clips output line i to the part the picture covers, then maps that part back to
            // picture steps. In the first case row 59 is covered from 59 to 59.33, which is steps
            // 254.5 to 256 with a mean of 254.7; a third of that gives about 85. A line wholly
            // inside a bar has to <= from and expects 0.
            const double from = std::max(double(i), offset), to = std::min(i + 1.0, offset + length);
            const double expected = to > from ? (to - from) * mean((from - offset) / s, (to - offset) / s) : 0;
            const int other = int(c.across ? c.target.height : c.target.width);
            for (int j = 0; j < other; ++j) {
                const uint8_t* p = c.across ? fitted.row(j) + i * 4 : fitted.row(i) + j * 4;
                // Keeps just the largest error and its place, so a shifted ramp gives one readable
                // failure rather than one for each pixel. Red stands for all three colours, as the
                // ramp is grey.
                if (std::abs(p[2] - expected) > worst) {
                    worst = std::abs(p[2] - expected);
                    where = std::string(c.across ? "column " : "row ") + std::to_string(i) + ": " +
                            std::to_string(p[2]) + " for " + std::to_string(expected);
                }
                EXPECT_EQ(p[3], 255);
            }
        }
        // Rounding to a byte can use up 0.5 of this by itself, so little is left for an error in
        // size or place.
        EXPECT_LE(worst, 0.75) << where;
    }
}

// Takes flat pictures through the whole draw path at their own size, so that no scaling blurs the
// comparison of colours.
TEST(UsualLook, HandMadeHdrPicturesComeOutAtTheCurvesValues)
{
    struct Case {
        T transfer;
        double grey;
        int expected;  // from the reference chain
        int tolerance;
    };
    const Case cases[] = {
        {T::hlg, 0.25, 72, 3}, {T::hlg, 0.5, 143, 3}, {T::hlg, 0.75, 244, 3}, {T::hlg, 1.0, 255, 3},
        {T::pq, 0.25, 55, 6},  {T::pq, 0.5, 184, 6},  {T::pq, 0.75, 255, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grey);
        const Frame signal = UsualLook::handMade({c.grey, c.grey, c.grey}, c.transfer, P::bt2020, 16, 16);
        const Frame drawn = UsualLook::draw(&signal, 0, 16, 16);
        EXPECT_EQ(drawn.tags, ColorTags::bt709Rgb());
        const auto transfer = c.transfer == T::hlg ? HDRCurve::Transfer::hlg : HDRCurve::Transfer::pq;
        const auto reference = HDRCurve::display({c.grey, c.grey, c.grey}, transfer, HDRCurve::Gamut::bt2020);
        const auto got = UsualLook::middle(drawn);
        for (int i = 0; i < 3; ++i) {
            // Two checks with different reach: the first compares with the curve as computed now,
            // the second with fixed numbers. A change in HDRCurve::display that moved the drawing
            // and the reference together would pass the first and fail the second.
            EXPECT_NEAR(got[i], std::lround(reference[i] * 255), c.tolerance);
            EXPECT_NEAR(got[i], c.expected, c.tolerance + 1);
        }
    }
    // Colours, not only greys: HLG in BT.709 gets the cube without a matrix, SDR in BT.2020 the plain 2.4
    // decoding with the matrix; both follow the reference chain.
    struct ColourCase {
        T transfer;
        P primaries;
        HDRCurve::Transfer curve;
        HDRCurve::Gamut gamut;
    };
    const HDRCurve::Triple colour{0.6, 0.45, 0.3};
    for (const ColourCase& c : {ColourCase{T::hlg, P::bt2020, HDRCurve::Transfer::hlg, HDRCurve::Gamut::bt2020},
                                ColourCase{T::hlg, P::bt709, HDRCurve::Transfer::hlg, HDRCurve::Gamut::bt709},
                                ColourCase{T::bt709, P::bt2020, HDRCurve::Transfer::sdr, HDRCurve::Gamut::bt2020},
                                ColourCase{T::pq, P::p3D65, HDRCurve::Transfer::pq, HDRCurve::Gamut::p3D65}}) {
        SCOPED_TRACE(int(c.gamut) * 10 + int(c.curve));
        const Frame signal = UsualLook::handMade(colour, c.transfer, c.primaries, 16, 16);
        const auto got = UsualLook::middle(UsualLook::draw(&signal, 0, 16, 16));
        const auto reference = HDRCurve::display(colour, c.curve, c.gamut);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], std::lround(reference[i] * 255), 4) << i;
    }
}

// Comparing addresses shows that a second request returns the same stored object, not an equal
// copy. Callers can therefore hold the reference, as this test does across calls.
TEST(UsualLook, CubesAreMadeOncePerKind)
{
    const UsualLook::Kind k{HDRCurve::Transfer::pq, HDRCurve::Gamut::p3D65};
    const auto& first = UsualLook::cube(k);
    EXPECT_EQ(&first, &UsualLook::cube(k));
    // 64 steps on each of three axes with 16 bytes an entry, 4,194,304 bytes in all.
    EXPECT_EQ(first.size(), std::size_t(64 * 64 * 64 * 16));
    EXPECT_EQ(first, HDRCurve::cube(HDRCurve::Transfer::pq, HDRCurve::Gamut::p3D65, 64));
}

TEST(UsualLook, OnePassFromYCbCrFollowsTheReferenceChain)
{
    detail::FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P10LE;
    frame->width = 256;
    frame->height = 64;
    // Format and size must be set before this call, because the plane sizes are worked out from
    // them.
    ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    for (int y = 0; y < 64; ++y) {
        // linesize counts bytes, so it is added before the cast to 16-bit samples; added
        // afterwards it would step twice as far.
        auto* luma = reinterpret_cast<uint16_t*>(frame->data[0] + y * frame->linesize[0]);
        // Limited-range 10-bit luma runs from 64 for black to 940 for white; this ramp ends at 64
        // + 872 = 936.
        for (int x = 0; x < 256; ++x) luma[x] = uint16_t(64 + x * 876 / 256);
    }
    for (int y = 0; y < 32; ++y) {
        auto* u = reinterpret_cast<uint16_t*>(frame->data[1] + y * frame->linesize[1]);
        auto* v = reinterpret_cast<uint16_t*>(frame->data[2] + y * frame->linesize[2]);
        for (int x = 0; x < 128; ++x) {
            u[x] = uint16_t(300 + y * 12);
            v[x] = uint16_t(400 + x);
        }
    }
    // These tags tell the conversion how to read the codes: BT.2020 primaries and matrix, HLG
    // transfer, limited range. The reference below uses the same choices written out by hand.
    frame->color_primaries = AVCOL_PRI_BT2020;
    frame->color_trc = AVCOL_TRC_ARIB_STD_B67;
    frame->colorspace = AVCOL_SPC_BT2020_NCL;
    frame->color_range = AVCOL_RANGE_MPEG;

    // Each pixel against the reference chain on its own codes (the chroma sample it sits on).
    const Frame onePass = detail::usualPicture(frame.get());
    ASSERT_EQ(onePass.width(), 256);
    const double kr = 0.2627, kb = 0.0593, kg = 1 - kr - kb;
    int worst = 0;
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 256; x += 5) {
            // The integer division is the one used in the fill, so the reference starts from the
            // code really stored and not from an ideal ramp.
            const double luma = (64 + x * 876 / 256 - 64) / 876.0;
            // 512 is neutral chroma and 896 its limited range in 10 bits. Halving x and y picks
            // the sample shared by a block of 2 × 2 pixels.
            const double u = (300 + (y / 2) * 12 - 512) / 896.0, v = (400 + x / 2 - 512) / 896.0;
            // Undoes the BT.2020 matrix, with green last because it is what remains of luma once
            // red and blue are known. The results may leave 0 ... 1: at the top-left u is -0.237,
            // so blue is about -0.45.
            const double r = luma + 2 * (1 - kr) * v, b = luma + 2 * (1 - kb) * u, g = (luma - kr * r - kb * b) / kg;
            const auto reference = HDRCurve::display({r, g, b}, HDRCurve::Transfer::hlg, HDRCurve::Gamut::bt2020);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, int(std::abs(onePass.row(y)[x * 4 + 2 - c] - std::lround(reference[c] * 255))));
        }
    EXPECT_LE(worst, 6);  // the cube is interpolated and the 1/2.4 power is steep near black
    EXPECT_EQ(onePass.tags, ColorTags::bt709Rgb());
}

TEST(UsualLook, RowsOfAnyWidthFollowTheReferenceChainOnEveryPath)
{
    // Widths across the run and vector boundaries, odd ones included; codes out to both ends of 10 bits.
    const UsualLook::Kind kind{HDRCurve::Transfer::hlg, HDRCurve::Gamut::bt2020};
    const detail::ToneMapper::YCbCr matrix{0.2627, 0.0593};
    // The first mapper takes the default path and the second is forced onto the generic one, so
    // both are held to the same reference on whatever machine runs this.
    const detail::ToneMapper best(kind, matrix), generic(kind, matrix, detail::ToneMapper::Path::generic);
    const double kr = matrix.kr, kb = matrix.kb, kg = 1 - kr - kb;
    for (const int width : {1, 7, 9, 255, 257, 517}) {
        SCOPED_TRACE(width);
        // Chroma counts round up, so the last pixel of an odd row has a sample of its own: 7
        // pixels need 4.
        std::vector<uint16_t> luma(width), cb((width + 1) / 2), cr((width + 1) / 2), rgba(std::size_t(width) * 4);
        for (int x = 0; x < width; ++x) luma[x] = uint16_t((x * 97 + 13) % 1024);
        for (int i = 0; i < (width + 1) / 2; ++i) {
            cb[i] = uint16_t((i * 389 + 700) % 1024);
            cr[i] = uint16_t((i * 211 + 100) % 1024);
        }
        // The same colours as a 16-bit signal picture, where they fall inside 0 ... 1.
        std::vector<HDRCurve::Triple> signal(width);
        for (int x = 0; x < width; ++x) {
            const double y = (luma[x] - 64) / 876.0, u = (cb[x / 2] - 512) / 896.0, v = (cr[x / 2] - 512) / 896.0;
            const double r = y + 2 * (1 - kr) * v, b = y + 2 * (1 - kb) * u;
            signal[x] = {r, (y - kr * r - kb * b) / kg, b};
            // The signal row is clamped because 16 bits cannot hold values outside 0 ... 1, while
            // the reference keeps them. The fourth value of each pixel stays 0, yet the output
            // alpha must be 255.
            for (int c = 0; c < 3; ++c)
                rgba[x * 4 + c] = uint16_t(std::lround(std::clamp(signal[x][c], 0.0, 1.0) * 65535));
        }
        for (const detail::ToneMapper* mapper : {&best, &generic}) {
            SCOPED_TRACE(mapper == &best ? "best" : "generic");
            // Guard bytes after the row must stay as they are.
            std::vector<uint8_t> fromYCbCr(std::size_t(width) * 4 + 64, 0xab), fromSignal = fromYCbCr;
            mapper->mapYCbCrRow(luma.data(), cb.data(), cr.data(), width, fromYCbCr.data());
            mapper->mapSignalRow(rgba.data(), width, fromSignal.data());
            int worst = 0;
            for (int x = 0; x < width; ++x) {
                const auto reference = HDRCurve::display(signal[x], kind.transfer, kind.gamut);
                for (int c = 0; c < 3; ++c) {
                    const long expected = std::lround(reference[c] * 255);
                    worst = std::max({worst, int(std::abs(fromYCbCr[x * 4 + 2 - c] - expected)),
                                      int(std::abs(fromSignal[x * 4 + 2 - c] - expected))});
                }
                ASSERT_EQ(fromYCbCr[x * 4 + 3], 255);
                ASSERT_EQ(fromSignal[x * 4 + 3], 255);
            }
            EXPECT_LE(worst, 6);
            // A path that writes whole vectors past an odd width would overwrite these 64 bytes.
            for (std::size_t i = std::size_t(width) * 4; i < fromYCbCr.size(); ++i) {
                ASSERT_EQ(fromYCbCr[i], 0xab) << i;
                ASSERT_EQ(fromSignal[i], 0xab) << i;
            }
        }
    }
}

TEST(UsualLook, APictureDrawnTurnedIsThePictureDrawnThenTurned)
{
    // Not a whole number of tiles either way, and (96 rows) one whose turned rows are written in whole lines; a
    // colour ramp so every pixel differs from its neighbours.
    for (const int height : {70, 96}) {
        SCOPED_TRACE(height);
        UsualLook::Planes planes = UsualLook::handMadePlanes({0.5, 0.4, 0.3}, ColorTags::Transfer::hlg,
                                                             ColorTags::Primaries::bt2020, 150, height);
        // Replaces the flat planes with ramps. Luma peaks at 64 + 745 + 95 = 904, within 10 bits,
        // so nothing wraps and makes distant pixels alike.
        for (int y = 0; y < planes.height; ++y)
            for (int x = 0; x < planes.width; ++x)
                planes.luma[std::size_t(y) * planes.width + x] = uint16_t(64 + x * 5 + y);
        for (std::size_t i = 0; i < planes.cb.size(); ++i) {
            planes.cb[i] = uint16_t(300 + i % 400);
            planes.cr[i] = uint16_t(700 - i % 300);
        }
        Frame straight = Frame::unfilled(150, height);
        ASSERT_TRUE(UsualLook::draw(planes, 0, straight));
        for (int turns : {1, 2, 3}) {
            SCOPED_TRACE(turns);
            const bool across = turns % 2 != 0;
            // An odd number of turns swaps the sides, and the target must already have the turned
            // size because draw does not resize it.
            Frame turned = Frame::unfilled(across ? height : 150, across ? 150 : height);
            ASSERT_TRUE(UsualLook::draw(planes, turns, turned));
            const Frame expected = ImageKernels::turned(straight, turns);
            // Compares only the picture's own bytes, row by row, and exactly: the order in which
            // pixels are mapped and written must not change a single value.
            for (int y = 0; y < turned.height(); ++y)
                ASSERT_EQ(std::memcmp(turned.row(y), expected.row(y), std::size_t(turned.width()) * 4), 0) << "row " << y;
            EXPECT_EQ(turned.tags, ColorTags::bt709Rgb());
        }
    }
    UsualLook::Planes planes = UsualLook::handMadePlanes({0.5, 0.4, 0.3}, ColorTags::Transfer::hlg,
                                                         ColorTags::Primaries::bt2020, 150, 70);
    Frame straight = Frame::unfilled(150, 70);
    // The grey of the middle against the reference chain.
    const auto flat = UsualLook::handMadePlanes({0.5, 0.5, 0.5}, ColorTags::Transfer::hlg, ColorTags::Primaries::bt2020,
                                                64, 32);
    // A 64 × 32 picture turned once needs a target of 32 × 64.
    Frame grey = Frame::unfilled(32, 64);
    ASSERT_TRUE(UsualLook::draw(flat, 1, grey));
    const auto reference = HDRCurve::display({0.5, 0.5, 0.5}, HDRCurve::Transfer::hlg, HDRCurve::Gamut::bt2020);
    EXPECT_NEAR(UsualLook::middle(grey)[1], reference[1] * 255, 1.5);

    Frame wrong = Frame::unfilled(150, 70);
    // One turn of 150 × 70 needs 70 × 150, so draw refuses and returns false.
    EXPECT_FALSE(UsualLook::draw(planes, 1, wrong));  // not the turned size
    Frame empty;
    EXPECT_FALSE(UsualLook::draw(planes, 0, empty));
    const auto usual = UsualLook::handMadePlanes({0.5, 0.5, 0.5}, ColorTags::Transfer::bt709, ColorTags::Primaries::bt709,
                                                 150, 70);
    // The target has the right size here, so the refusal comes from the colours alone.
    EXPECT_FALSE(UsualLook::draw(usual, 0, straight));  // nothing to bring into the usual look
}

TEST(UsualLook, ADecodedPictureIsTurnedAsItIsMapped)
{
    // The decoder's rows are padded past the picture; 130 × 66 is no whole number of tiles.
    detail::FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P10LE;
    frame->width = 130;
    frame->height = 66;
    // Aligning to 64 bytes pads the rows: 130 samples take 260 bytes, which is no multiple of 64.
    // Code that took the width for the stride would slant the picture.
    ASSERT_GE(av_frame_get_buffer(frame.get(), 64), 0);
    for (int y = 0; y < 66; ++y) {
        auto* luma = reinterpret_cast<uint16_t*>(frame->data[0] + y * frame->linesize[0]);
        for (int x = 0; x < 130; ++x) luma[x] = uint16_t(64 + (x * 7 + y * 3) % 876);
    }
    for (int y = 0; y < 33; ++y) {
        auto* u = reinterpret_cast<uint16_t*>(frame->data[1] + y * frame->linesize[1]);
        auto* v = reinterpret_cast<uint16_t*>(frame->data[2] + y * frame->linesize[2]);
        for (int x = 0; x < 65; ++x) {
            u[x] = uint16_t(200 + (x * 11 + y) % 600);
            v[x] = uint16_t(300 + (y * 13 + x) % 500);
        }
    }
    frame->color_primaries = AVCOL_PRI_BT2020;
    frame->color_trc = AVCOL_TRC_ARIB_STD_B67;
    frame->colorspace = AVCOL_SPC_BT2020_NCL;
    frame->color_range = AVCOL_RANGE_MPEG;
    const Frame straight = detail::usualPicture(frame.get());
    // Row by row through the decoder's own strides.
    const detail::ToneMapper mapper({HDRCurve::Transfer::hlg, HDRCurve::Gamut::bt2020}, {0.2627, 0.0593});
    std::vector<uint8_t> row(130 * 4);
    for (int y = 0; y < 66; ++y) {
        // Each chroma row serves two luma rows, hence y / 2: rows 64 and 65 both read chroma row
        // 32, the last one.
        mapper.mapYCbCrRow(reinterpret_cast<const uint16_t*>(frame->data[0] + y * frame->linesize[0]),
                           reinterpret_cast<const uint16_t*>(frame->data[1] + (y / 2) * frame->linesize[1]),
                           reinterpret_cast<const uint16_t*>(frame->data[2] + (y / 2) * frame->linesize[2]), 130,
                           row.data());
        ASSERT_EQ(std::memcmp(straight.row(y), row.data(), row.size()), 0) << "row " << y;
    }
    for (int turns : {1, 2, 3}) {
        SCOPED_TRACE(turns);
        const Frame turned = detail::usualPicture(frame.get(), turns);
        const Frame expected = ImageKernels::turned(straight, turns);
        // The sizes must agree before the rows are compared, since the loop below takes its limits
        // from the turned picture and reads the expected one with them.
        ASSERT_EQ(turned.width(), expected.width());
        ASSERT_EQ(turned.height(), expected.height());
        for (int y = 0; y < turned.height(); ++y)
            ASSERT_EQ(std::memcmp(turned.row(y), expected.row(y), std::size_t(turned.width()) * 4), 0) << "row " << y;
    }
}
