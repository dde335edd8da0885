/*
 * Checks the HDR curve step by step against worked numbers. A signal becomes light relative to a
 * reference white of 203 nits, a shoulder presses HDR highlights below 1, and the display step
 * converts gamut, clamps and encodes. The last test checks that a cube stores the lit values in
 * the expected order and that reading() interpolates between them.
 */
#include <MediaKit/HDRCurve.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace MediaKit::HDRCurve;

namespace {
void expectTriple(const Triple& actual, const Triple& expected, double tolerance)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}
// An entry is four floats, 16 bytes. They are copied out because a byte vector may not be read
// through a float pointer.
std::array<float, 4> entry(const std::vector<uint8_t>& cube, int index)
{
    std::array<float, 4> e;
    std::memcpy(e.data(), cube.data() + index * 16, 16);
    return e;
}
} // namespace

TEST(HDRCurve, DecodesHlgAndPqAroundReferenceWhite)
{
    expectTriple(light({0.75, 0.75, 0.75}, Transfer::hlg, Gamut::bt2020), {1.0007, 1.0007, 1.0007}, 1e-3);
    // Full HLG signal is 1000 nits, and 1000 / 203 = 4.92611. For PQ the peak is 10000 / 203,
    // about 49.26.
    expectTriple(light({1, 1, 1}, Transfer::hlg, Gamut::bt2020), {4.92611, 4.92611, 4.92611}, 1e-4);
    EXPECT_EQ(lit({1, 1, 1}, Transfer::hlg, Gamut::bt2020), (Triple{1, 1, 1}));
    EXPECT_NEAR(light({1, 1, 1}, Transfer::pq, Gamut::bt709)[0], 10000.0 / 203, 1e-6);
    EXPECT_EQ(lit({1, 1, 1}, Transfer::pq, Gamut::bt709), (Triple{1, 1, 1}));
    EXPECT_NEAR(pqNits(0.5), 92.2, 0.1);
    // Ties in with the line above: 92.2 / 203 is about 0.4544.
    EXPECT_NEAR(light({0.5, 0.5, 0.5}, Transfer::pq, Gamut::bt2020)[0], 0.4544, 1e-3);
    // Out-of-range signals act as 0 and 1.
    EXPECT_EQ(light({-0.3, 1.7, 0.2}, Transfer::pq, Gamut::bt709), light({0, 1, 0.2}, Transfer::pq, Gamut::bt709));
}

TEST(HDRCurve, ShoulderPressesHighlightsByOneFactor)
{
    EXPECT_EQ(brought(0.8), 0.8);
    EXPECT_EQ(brought(1000.0 / 203), 1);
    EXPECT_NEAR(brought(1.0), 0.9002, 1e-4);
    EXPECT_NEAR(brought(2.0), 0.9738, 1e-4);
    double previous = 0.8;
    // The loop ends short of 1000 / 203, about 4.926, where the curve reaches 1. Up to there it
    // must keep rising and stay below 1.
    for (double x = 0.85; x < 4.9; x += 0.05) {
        const double y = brought(x);
        EXPECT_GT(y, previous);
        EXPECT_LT(y, 1);
        previous = y;
    }
    // A signal whose PQ light is (2, 1, 0.5): find the codes, then check the single factor.
    auto code = [](double light) {
        double lo = 0, hi = 1;
        // Bisection on the rising PQ curve. Eighty halvings of 0 to 1 are more than a double can
        // resolve.
        for (int i = 0; i < 80; ++i) ((pqNits((lo + hi) / 2) / 203 < light) ? lo : hi) = (lo + hi) / 2;
        return (lo + hi) / 2;
    };
    // The largest channel sets the factor: brought(2) / 2 = 0.48692, applied to 2, 1 and 0.5
    // alike. The ratios between the channels, and so the hue, stay as they were.
    expectTriple(lit({code(2.0), code(1.0), code(0.5)}, Transfer::pq, Gamut::bt709), {0.97385, 0.48692, 0.24346}, 1e-4);
    // SDR gets no shoulder, even at 1.
    EXPECT_EQ(lit({1, 0.9, 0.2}, Transfer::sdr, Gamut::bt709), light({1, 0.9, 0.2}, Transfer::sdr, Gamut::bt709));
}

TEST(HDRCurve, DisplayConvertsClampsAndEncodes)
{
    // Pure BT.2020 green lies outside BT.709: red and blue come out negative and are clamped to 0,
    // green comes out above 1 and is clamped to 1.
    const Triple green = display(Triple{0, 1, 0}, Gamut::bt2020);
    EXPECT_EQ(green[0], 0);
    EXPECT_EQ(green[2], 0);
    EXPECT_EQ(green[1], 1);
    for (double v : {0.0, 0.1, 0.5, 0.73, 1.0})
        expectTriple(display(Triple{v, v / 2, 1 - v}, Transfer::sdr, Gamut::bt709), {v, v / 2, 1 - v}, 1e-12);
    EXPECT_NEAR(encoded(0.5), std::pow(0.5, 1 / 2.4), 1e-15);
}

TEST(HDRCurve, CubesHoldLitLightRedFastest)
{
    const auto small = cube(Transfer::sdr, Gamut::bt709, 2);
    ASSERT_EQ(small.size(), 128u);
    EXPECT_EQ(entry(small, 7), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(entry(small, 1), (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(entry(small, 2), (std::array<float, 4>{0, 1, 0, 1}));
    EXPECT_EQ(entry(small, 0), (std::array<float, 4>{0, 0, 0, 1}));

    const int d = 5;
    const auto hlg = cube(Transfer::hlg, Gamut::bt2020, d);
    ASSERT_EQ(hlg.size(), std::size_t(d * d * d * 16));
    const Triple atLattice = reading(hlg, d, {0.25, 0.5, 0.75});
    // With 5 points a side the step is 0.25, so the signal lies on point (1, 2, 3), entry 1 + 5 *
    // (2 + 5 * 3) = 86. A tolerance of 0 demands the stored value itself.
    const auto stored = entry(hlg, 1 + d * (2 + d * 3));
    expectTriple(atLattice, {stored[0], stored[1], stored[2]}, 0);
    // The centre of a cell is the mean of its eight corners.
    double mean = 0;
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) mean += entry(hlg, (1 + r) + d * ((2 + g) + d * (3 + b)))[1] / 8.0;
    // 0.375 is halfway between points 1 and 2, and likewise for green and blue, so all eight
    // corners weigh 1/8.
    EXPECT_NEAR(reading(hlg, d, {0.375, 0.625, 0.875})[1], mean, 1e-6);
    // Short data is never read past its end.
    EXPECT_EQ(reading(std::vector<uint8_t>(100), d, {1, 1, 1}), (Triple{0, 0, 0}));
}
