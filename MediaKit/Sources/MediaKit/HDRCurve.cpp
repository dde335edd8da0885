/*
 * Works out HDR colour one RGB triple at a time, in doubles. Going to the display, light undoes
 * the transfer, lit adds the highlight shoulder and display changes primaries and encodes; cube
 * samples lit over a lattice, and reading interpolates between its entries. Going the other way,
 * signal encodes linear light that is already in BT.2020 primaries, for which bt709ToBT2020
 * supplies the matrix. The only state is constant matrices, each built on first use.
 */
#include <MediaKit/HDRCurve.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace MediaKit::HDRCurve {

namespace {

constexpr double peakLight = 4.926108374384237;  // 1000 / 203

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

double hlgScene(double e)
{
    constexpr double a = 0.17883277, b = 0.28466892, c = 0.55991073;
    // The two branches meet at 0.5, where both give 1/12; a code of 1 gives scene light 1.
    return e <= 0.5 ? e * e / 3 : (std::exp((e - c) / a) + b) / 12;
}

} // namespace

Triple weights(Gamut gamut)
{
    // Each set sums to 1, so the luminance of a grey equals its channel value.
    switch (gamut) {
    case Gamut::bt2020: return {0.2627, 0.678, 0.0593};
    case Gamut::p3D65: return {0.229, 0.6917, 0.0793};
    case Gamut::bt709: return {0.2126, 0.7152, 0.0722};
    }
    return {0.2126, 0.7152, 0.0722};
}

double linear(double code, Transfer transfer)
{
    const double e = clamp01(code);
    switch (transfer) {
    case Transfer::sdr: return std::pow(e, 2.4);
    // Divided by 203 to make reference white 1, so the top PQ code, 10000 nits, becomes about
    // 49.3.
    case Transfer::pq: return pqNits(e) / 203;
    case Transfer::hlg: return hlgScene(e);
    }
    return e;
}

double hlgGain(double ys)
{
    // This is the 1.2 system gamma applied to luminance: ys to the power 0.2, times ys itself,
    // makes ys to the 1.2. Scene light 1 gains 1000 / 203, about 4.93. The test also keeps
    // negative luminance out of pow, which would return NaN.
    return ys > 0 ? 1000 * std::pow(ys, 0.2) / 203 : 0;
}

double pqNits(double code)
{
    constexpr double c1 = 0.8359375, c2 = 18.8515625, c3 = 18.6875;
    const double p = std::pow(code, 0.012683313515655966);
    // Code 0 makes p - c1 negative, and the max turns that into 0 nits. At code 1 numerator and
    // denominator are both 0.1640625, giving 10000. The code is not clamped here; linear does that
    // before calling.
    return 10000 * std::pow(std::max(p - c1, 0.0) / (c2 - c3 * p), 6.277394636015326);
}

const Matrix& bt709ToBT2020()
{
    // BT.2087's matrix, taken as the exact inverse of ours the other way, so a colour written and read back
    // comes back to itself (rounding four-digit tables both ways leaves near-black channels a few levels off).
    static const Matrix m = [] {
        const Matrix& a = toBT709(Gamut::bt2020);
        const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        Matrix inverse;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // Taking rows and columns cyclically builds the sign of each cofactor into the
                // order of its products, so no separate minus is needed. Rows follow c and columns
                // follow r because the inverse uses the transposed cofactors.
                const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
                inverse[r][c] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
            }
        return inverse;
    }();
    return m;
}

Triple signal(const Triple& light, Transfer transfer)
{
    // Negative light, which a gamut change can produce, would become NaN in the fractional powers
    // below.
    Triple e{std::max(light[0], 0.0), std::max(light[1], 0.0), std::max(light[2], 0.0)};
    switch (transfer) {
    case Transfer::sdr:
        for (double& v : e) v = encoded(clamp01(v));
        return e;
    case Transfer::pq:
        for (double& v : e) {
            constexpr double m1 = 0.1593017578125, m2 = 78.84375;
            constexpr double c1 = 0.8359375, c2 = 18.8515625, c3 = 18.6875;
            // PQ is absolute: light 1 is 203 nits, or 0.0203 of the 10000-nit scale, and anything
            // brighter than 10000 nits is held there.
            const double y = std::pow(std::min(v * referenceWhite / 10000, 1.0), m1);
            v = clamp01(std::pow((c1 + c2 * y) / (1 + c3 * y), m2));
        }
        return e;
    case Transfer::hlg: {
        // Display light back to scene light (γ 1.2 on luminance), then the OETF.
        for (double& v : e) v = v * referenceWhite / peak;
        const Triple w = weights(Gamut::bt2020);
        const double yd = w[0] * e[0] + w[1] * e[1] + w[2] * e[2];
        // yd is scene luminance to the 1.2, so its power of -0.2 / 1.2 is the inverse of the gain
        // in hlgGain. Reference white gives yd = 0.203, a scale of about 1.304, scene light 0.265
        // and so a code of about 0.75. Black takes 0, as the power would be infinite.
        const double scale = yd > 0 ? std::pow(yd, -0.2 / 1.2) : 0;
        for (double& v : e) {
            constexpr double a = 0.17883277, b = 0.28466892, c = 0.55991073;
            const double scene = std::min(v * scale, 1.0);
            v = scene <= 1.0 / 12 ? std::sqrt(3 * scene) : a * std::log(12 * scene - b) + c;
            v = clamp01(v);
        }
        return e;
    }
    }
    return e;
}

Triple light(const Triple& signal, Transfer transfer, Gamut gamut)
{
    Triple e{linear(signal[0], transfer), linear(signal[1], transfer), linear(signal[2], transfer)};
    if (transfer != Transfer::hlg) return e;
    const Triple w = weights(gamut);
    // One gain from the luminance of all three channels keeps their ratios, which a gain per
    // channel would not.
    const double gain = hlgGain(w[0] * e[0] + w[1] * e[1] + w[2] * e[2]);
    for (double& v : e) v *= gain;
    return e;
}

double brought(double x)
{
    if (x <= 0.8) return x;
    if (x >= peakLight) return 1;
    // Light up to 0.8 passes unchanged, and the curve leaves that point with slope 1, so no kink
    // shows. l2 is the square of t at peakLight, which makes the result reach exactly 1 there.
    // Light 1 gives t = 1 and about 0.90.
    const double t = (x - 0.8) / (1 - 0.8);
    constexpr double l2 = 425.6192579290934;
    return 0.8 + (1 - 0.8) * t * (1 + t / l2) / (1 + t);
}

Triple lit(const Triple& signal, Transfer transfer, Gamut gamut)
{
    Triple v = light(signal, transfer, gamut);
    if (transfer == Transfer::sdr) return v;
    const double m = std::max({v[0], v[1], v[2]});
    if (m <= 0.8) return v;
    // The brightest channel sets one factor for all, which keeps the hue: (2, 1, 0.5) becomes
    // about (0.974, 0.487, 0.243).
    const double factor = brought(m) / m;
    for (double& c : v) c *= factor;
    return v;
}

const Matrix& toBT709(Gamut gamut)
{
    // Rows sum to about 1, so white stays white. The negative entries send colours outside BT.709
    // below 0, which display clamps.
    static const Matrix bt2020{{{1.6605, -0.5876, -0.0728}, {-0.1246, 1.1329, -0.0083}, {-0.0182, -0.1006, 1.1187}}};
    static const Matrix p3{{{1.2249, -0.2247, 0}, {-0.042, 1.0419, 0}, {-0.0197, -0.0786, 1.0979}}};
    static const Matrix identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    switch (gamut) {
    case Gamut::bt2020: return bt2020;
    case Gamut::p3D65: return p3;
    case Gamut::bt709: return identity;
    }
    return identity;
}

double encoded(double value)
{
    return std::pow(value, 0.4166666666666667);
}

Triple display(const Triple& light, Gamut gamut)
{
    const Matrix& m = toBT709(gamut);
    Triple out;
    for (int r = 0; r < 3; ++r) {
        const double w = m[r][0] * light[0] + m[r][1] * light[1] + m[r][2] * light[2];
        out[r] = encoded(clamp01(w));
    }
    return out;
}

Triple display(const Triple& signal, Transfer transfer, Gamut gamut)
{
    return display(lit(signal, transfer, gamut), gamut);
}

std::vector<uint8_t> cube(Transfer transfer, Gamut gamut, int dimension)
{
    // At least two points per side, or the step would divide by zero.
    const int d = std::max(2, dimension);
    const std::size_t entries = std::size_t(d) * d * d;
    std::vector<float> floats(entries * 4, 1.0f);
    const double step = 1.0 / (d - 1);
    for (int bi = 0; bi < d; ++bi)
        for (int gi = 0; gi < d; ++gi)
            for (int ri = 0; ri < d; ++ri) {
                const Triple v = lit({ri * step, gi * step, bi * step}, transfer, gamut);
                // Red moves by one entry, green by d, blue by d * d: with d = 33, the point (1, 2,
                // 3) is entry 1 + 33 * (2 + 33 * 3) = 3334.
                float* entry = &floats[(ri + std::size_t(d) * (gi + std::size_t(d) * bi)) * 4];
                entry[0] = float(v[0]);
                entry[1] = float(v[1]);
                entry[2] = float(v[2]);
            }
    std::vector<uint8_t> bytes(floats.size() * sizeof(float));
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    return bytes;
}

Triple reading(const std::vector<uint8_t>& cube, int dimension, const Triple& signal)
{
    const int d = dimension;
    const std::size_t floats = cube.size() / sizeof(float);
    if (d < 2 || floats < std::size_t(d) * d * d * 4) return {0, 0, 0};
    auto entry = [&](int r, int g, int b, int c) {
        float value;
        std::memcpy(&value, cube.data() + ((r + std::size_t(d) * (g + std::size_t(d) * b)) * 4 + c) * sizeof(float),
                    sizeof(float));
        return double(value);
    };
    int lo[3], hi[3];
    double f[3];
    for (int i = 0; i < 3; ++i) {
        const double scaled = clamp01(signal[i]) * (d - 1);
        lo[i] = static_cast<int>(scaled);
        // At signal 1 the lower point is already the last, so the upper one stays on it with
        // fraction 0. With d = 33, signal 0.51 scales to 16.32: points 16 and 17, fraction 0.32.
        hi[i] = std::min(lo[i] + 1, d - 1);
        f[i] = scaled - lo[i];
    }
    Triple out;
    for (int c = 0; c < 3; ++c) {
        auto alongRed = [&](int g, int b) { return entry(lo[0], g, b, c) * (1 - f[0]) + entry(hi[0], g, b, c) * f[0]; };
        const double g0 = alongRed(lo[1], lo[2]) * (1 - f[1]) + alongRed(hi[1], lo[2]) * f[1];
        const double g1 = alongRed(lo[1], hi[2]) * (1 - f[1]) + alongRed(hi[1], hi[2]) * f[1];
        out[c] = g0 * (1 - f[2]) + g1 * f[2];
    }
    return out;
}

} // namespace MediaKit::HDRCurve
