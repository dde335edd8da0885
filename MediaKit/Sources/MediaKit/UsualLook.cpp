#include <MediaKit/UsualLook.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/FrameConversion.h>
#include <MediaKit/ImageKernels.h>
#include <MediaKit/ToneMapper.h>

#include <AsyncKit/Cores.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <mutex>

namespace MediaKit {

using FoundationKit::Size;

namespace {

constexpr int cubeDimension = detail::ToneMapper::dimension;

// x^(1/2.4) of x in 0 ... 1 to 8 bits, by a table fine enough that only the darkest codes can differ by one.
// Three spare bytes after it let a gather read four bytes at the last entry.
const std::vector<uint8_t>& encodeTable()
{
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(65536 + 3, 0);
        for (int i = 0; i < 65536; ++i) t[i] = uint8_t(std::lround(HDRCurve::encoded(i / 65535.0) * 255));
        return t;
    }();
    return table;
}

// The 8-bit codes of x^(1/2.4) by x's float bits above powerFloor (2⁻²², whose code is 0) shifted down by
// powerShift: 2⁹ steps per octave, each code taken at the middle of its step (within a tenth of a code).
constexpr int32_t powerFloor = (127 - 22) << 23;
constexpr int powerShift = 14;
// The separable chain's tables of a kind, made once per process and kept.
struct SeparableTables {
    std::vector<float> transfer;
};

const SeparableTables& separableTables(UsualLook::Kind kind)
{
    static std::mutex lock;
    static std::map<std::pair<int, int>, SeparableTables> made;
    std::lock_guard guard(lock);
    const auto key = std::make_pair(int(kind.transfer), int(kind.gamut));
    auto found = made.find(key);
    if (found == made.end()) {
        constexpr int steps = detail::ToneMapper::steps;
        SeparableTables t;
        t.transfer.resize(steps + 1);
        for (int i = 0; i <= steps; ++i) {
            const double at = double(i) / steps;
            t.transfer[i] = float(HDRCurve::linear(at, kind.transfer));
        }
        found = made.emplace(key, std::move(t)).first;
    }
    return found->second;
}

using Tables = detail::ToneMapper::Tables;

// A run of pixels on its way through the chain. The front ends write the signal in lattice units into r, g,
// b; the lattice step turns those into the fractions within a cell and the cell's place; the cube step leaves
// linear light in r, g, b; the last step reads them.
constexpr int usualLookRunLength = 256;
struct usualLookRun {
    alignas(32) float r[usualLookRunLength], g[usualLookRunLength], b[usualLookRunLength];
    alignas(32) int32_t at[usualLookRunLength];
    alignas(32) float gain[usualLookRunLength];
    alignas(32) int32_t code[3][usualLookRunLength];
    alignas(32) float chroma[3][usualLookRunLength];
};

// Eight-lane vectors are only used inside the AVX2 functions, where all of this is inlined; the warning about
// passing them between functions built without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

template <int W>
struct Lanes;
template <>
struct Lanes<4> {
    using F = float __attribute__((vector_size(16)));
    using I = int32_t __attribute__((vector_size(16)));
    using U = uint16_t __attribute__((vector_size(8)));   // W codes
    using HF = float __attribute__((vector_size(8)));     // W / 2 floats
    using HU = uint16_t __attribute__((vector_size(4)));  // W / 2 codes
};
template <>
struct Lanes<8> {
    using F = float __attribute__((vector_size(32)));
    using I = int32_t __attribute__((vector_size(32)));
    using U = uint16_t __attribute__((vector_size(16)));
    using HF = float __attribute__((vector_size(16)));
    using HU = uint16_t __attribute__((vector_size(8)));
};

template <class V>
[[gnu::always_inline]] inline V load(const void* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
[[gnu::always_inline]] inline void store(void* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

// Clamped to lo ... hi; NaN goes to lo, so no garbage can index outside a table.
template <class V>
[[gnu::always_inline]] inline V clamped(V v, float lo, float hi)
{
    v = v > lo ? v : lo;
    return v < hi ? v : hi;
}

// Whole vectors past n: the front ends leave those lanes at zero.
constexpr int usualLookRounded(int n, int w)
{
    return (n + w - 1) / w * w;
}

template <int W>
[[gnu::always_inline]] inline void padRun(usualLookRun& run, int n)
{
    for (int x = n; x < usualLookRounded(n, W); ++x) run.r[x] = run.g[x] = run.b[x] = 0;
}

template <int W>
[[gnu::always_inline]] inline void frontSignal(const uint16_t* rgba, int n, usualLookRun& run)
{
    constexpr float scale = float(cubeDimension - 1) / 65535.f;
    for (int x = 0; x < n; ++x) {
        run.r[x] = rgba[4 * x] * scale;
        run.g[x] = rgba[4 * x + 1] * scale;
        run.b[x] = rgba[4 * x + 2] * scale;
    }
    padRun<W>(run, n);
}

// x0 is even, so luma[x0] and chroma[x0 / 2] start a pair.
template <int W>
[[gnu::always_inline]] inline void frontYCbCr(const Tables& t, const uint16_t* luma, const uint16_t* cb,
                                              const uint16_t* cr, int n, usualLookRun& run)
{
    using F = typename Lanes<W>::F;
    using HF = typename Lanes<W>::HF;
    int x = 0;
    for (; x + W <= n; x += W) {
        const F yy = (__builtin_convertvector(load<typename Lanes<W>::U>(luma + x), F) - 64.f) * t.luma;
        const HF u2 = __builtin_convertvector(load<typename Lanes<W>::HU>(cb + x / 2), HF) - 512.f;
        const HF v2 = __builtin_convertvector(load<typename Lanes<W>::HU>(cr + x / 2), HF) - 512.f;
        F u, v;
        if constexpr (W == 8) {
            u = __builtin_shufflevector(u2, u2, 0, 0, 1, 1, 2, 2, 3, 3);
            v = __builtin_shufflevector(v2, v2, 0, 0, 1, 1, 2, 2, 3, 3);
        } else {
            u = __builtin_shufflevector(u2, u2, 0, 0, 1, 1);
            v = __builtin_shufflevector(v2, v2, 0, 0, 1, 1);
        }
        store(run.r + x, yy + t.redCr * v);
        store(run.g + x, yy + t.greenCr * v + t.greenCb * u);
        store(run.b + x, yy + t.blueCb * u);
    }
    for (; x < n; ++x) {
        const float yy = (float(luma[x]) - 64.f) * t.luma;
        const float u = float(cb[x / 2]) - 512.f, v = float(cr[x / 2]) - 512.f;
        run.r[x] = yy + t.redCr * v;
        run.g[x] = yy + t.greenCr * v + t.greenCb * u;
        run.b[x] = yy + t.blueCb * u;
    }
    padRun<W>(run, n);
}

// Signal in lattice units to the fractions within the cell and the offset (in floats) of its first corner.
template <int W>
[[gnu::always_inline]] inline void lattice(usualLookRun& run, int n)
{
    using F = typename Lanes<W>::F;
    using I = typename Lanes<W>::I;
    constexpr int d = cubeDimension;
    constexpr float top = float(d - 1);
    for (int x = 0; x < n; x += W) {
        const F r = clamped(load<F>(run.r + x), 0.f, top), g = clamped(load<F>(run.g + x), 0.f, top),
                b = clamped(load<F>(run.b + x), 0.f, top);
        I r0 = __builtin_convertvector(r, I), g0 = __builtin_convertvector(g, I), b0 = __builtin_convertvector(b, I);
        r0 = r0 < d - 2 ? r0 : d - 2;
        g0 = g0 < d - 2 ? g0 : d - 2;
        b0 = b0 < d - 2 ? b0 : d - 2;
        store(run.r + x, r - __builtin_convertvector(r0, F));
        store(run.g + x, g - __builtin_convertvector(g0, F));
        store(run.b + x, b - __builtin_convertvector(b0, F));
        store(run.at + x, (r0 + d * (g0 + d * b0)) * 4);
    }
}

// Trilinear on whole entries (four floats), so the three colours share every step.
inline void cube(const Tables& t, usualLookRun& run, int n)
{
    using V4 = float __attribute__((vector_size(16)));
    constexpr int d = cubeDimension;
    constexpr int dr = 4, dg = d * 4, db = d * d * 4;
    for (int x = 0; x < n; ++x) {
        const float* e = t.cube + run.at[x];
        const float fr = run.r[x], fg = run.g[x], fb = run.b[x];
        const V4 e000 = load<V4>(e), e100 = load<V4>(e + dr), e010 = load<V4>(e + dg), e110 = load<V4>(e + dg + dr);
        const V4 e001 = load<V4>(e + db), e101 = load<V4>(e + db + dr), e011 = load<V4>(e + db + dg),
                 e111 = load<V4>(e + db + dg + dr);
        const V4 x00 = e000 + (e100 - e000) * fr, x10 = e010 + (e110 - e010) * fr;
        const V4 x01 = e001 + (e101 - e001) * fr, x11 = e011 + (e111 - e011) * fr;
        const V4 y0 = x00 + (x10 - x00) * fg, y1 = x01 + (x11 - x01) * fg;
        const V4 light = y0 + (y1 - y0) * fb;
        run.r[x] = light[0];
        run.g[x] = light[1];
        run.b[x] = light[2];
    }
}

// Light to BT.709, clamped, to 8-bit codes; writes n pixels of B, G, R, 255.
template <int W>
[[gnu::always_inline]] inline void encode(const Tables& t, usualLookRun& run, int n, uint8_t* out)
{
    using F = typename Lanes<W>::F;
    using I = typename Lanes<W>::I;
    const auto& m = t.matrix;
    for (int x = 0; x < n; x += W) {
        const F r = load<F>(run.r + x), g = load<F>(run.g + x), b = load<F>(run.b + x);
        const F red = clamped(m[0][0] * r + m[0][1] * g + m[0][2] * b, 0.f, 1.f);
        const F green = clamped(m[1][0] * r + m[1][1] * g + m[1][2] * b, 0.f, 1.f);
        const F blue = clamped(m[2][0] * r + m[2][1] * g + m[2][2] * b, 0.f, 1.f);
        store(run.code[0] + x, __builtin_convertvector(blue * 65535.f + 0.5f, I));
        store(run.code[1] + x, __builtin_convertvector(green * 65535.f + 0.5f, I));
        store(run.code[2] + x, __builtin_convertvector(red * 65535.f + 0.5f, I));
    }
    const uint8_t* code = t.code;
    for (int x = 0; x < n; ++x) {
        const uint32_t pixel = uint32_t(code[run.code[0][x]]) | uint32_t(code[run.code[1][x]]) << 8 |
                               uint32_t(code[run.code[2][x]]) << 16 | 0xff000000u;
        std::memcpy(out + 4 * x, &pixel, 4);
    }
}

void signalRowGeneric(const Tables& t, const uint16_t* rgba, int width, uint8_t* out)
{
    usualLookRun run;
    for (int x0 = 0; x0 < width; x0 += usualLookRunLength) {
        const int n = std::min(usualLookRunLength, width - x0);
        frontSignal<4>(rgba + 4 * x0, n, run);
        lattice<4>(run, n);
        cube(t, run, n);
        encode<4>(t, run, n, out + 4 * x0);
    }
}

void yCbCrRowGeneric(const Tables& t, const uint16_t* luma, const uint16_t* cb, const uint16_t* cr, int width,
                     uint8_t* out)
{
    usualLookRun run;
    for (int x0 = 0; x0 < width; x0 += usualLookRunLength) {
        const int n = std::min(usualLookRunLength, width - x0);
        frontYCbCr<4>(t, luma + x0, cb + x0 / 2, cr + x0 / 2, n, run);
        lattice<4>(run, n);
        cube(t, run, n);
        encode<4>(t, run, n, out + 4 * x0);
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define VANTREL_WIDE_TONE_MAP 1

// The cube with AVX2: both red neighbours of a corner come in one load, so four loads fetch the eight corners;
// green and blue are taken first on the pairs, red last.
[[gnu::target("avx2,fma")]] void cubeWide(const Tables& t, usualLookRun& run, int n)
{
    constexpr int d = cubeDimension;
    constexpr int dg = d * 4, db = d * d * 4;
    for (int x = 0; x < n; ++x) {
        const float* e = t.cube + run.at[x];
        const __m256 c00 = _mm256_loadu_ps(e), c10 = _mm256_loadu_ps(e + dg);
        const __m256 c01 = _mm256_loadu_ps(e + db), c11 = _mm256_loadu_ps(e + db + dg);
        const __m256 fg = _mm256_set1_ps(run.g[x]), fb = _mm256_set1_ps(run.b[x]);
        const __m256 y0 = _mm256_fmadd_ps(_mm256_sub_ps(c10, c00), fg, c00);
        const __m256 y1 = _mm256_fmadd_ps(_mm256_sub_ps(c11, c01), fg, c01);
        const __m256 z = _mm256_fmadd_ps(_mm256_sub_ps(y1, y0), fb, y0);
        const __m128 low = _mm256_castps256_ps128(z), high = _mm256_extractf128_ps(z, 1);
        const __m128 light = _mm_fmadd_ps(_mm_sub_ps(high, low), _mm_set1_ps(run.r[x]), low);
        run.r[x] = _mm_cvtss_f32(light);
        run.g[x] = _mm_cvtss_f32(_mm_shuffle_ps(light, light, 1));
        run.b[x] = _mm_cvtss_f32(_mm_shuffle_ps(light, light, 2));
    }
}

[[gnu::target("avx2,fma")]] inline __m256i codeIndex(__m256 w)
{
    // max(NaN, 0) is 0.
    w = _mm256_min_ps(_mm256_max_ps(w, _mm256_setzero_ps()), _mm256_set1_ps(1.f));
    return _mm256_cvttps_epi32(_mm256_fmadd_ps(w, _mm256_set1_ps(65535.f), _mm256_set1_ps(0.5f)));
}

[[gnu::target("avx2,fma")]] inline __m256i codeOf(const uint8_t* table, __m256i index)
{
    return _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 1),
                            _mm256_set1_epi32(0xff));
}

// The last step with AVX2, the codes gathered eight at a time.
[[gnu::target("avx2,fma")]] void encodeWide(const Tables& t, const usualLookRun& run, int n, uint8_t* out)
{
    const auto& m = t.matrix;
    const __m256 m00 = _mm256_set1_ps(m[0][0]), m01 = _mm256_set1_ps(m[0][1]), m02 = _mm256_set1_ps(m[0][2]);
    const __m256 m10 = _mm256_set1_ps(m[1][0]), m11 = _mm256_set1_ps(m[1][1]), m12 = _mm256_set1_ps(m[1][2]);
    const __m256 m20 = _mm256_set1_ps(m[2][0]), m21 = _mm256_set1_ps(m[2][1]), m22 = _mm256_set1_ps(m[2][2]);
    const __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
    for (int x = 0; x < n; x += 8) {
        const __m256 r = _mm256_load_ps(run.r + x), g = _mm256_load_ps(run.g + x), b = _mm256_load_ps(run.b + x);
        const __m256 red = _mm256_fmadd_ps(m02, b, _mm256_fmadd_ps(m01, g, _mm256_mul_ps(m00, r)));
        const __m256 green = _mm256_fmadd_ps(m12, b, _mm256_fmadd_ps(m11, g, _mm256_mul_ps(m10, r)));
        const __m256 blue = _mm256_fmadd_ps(m22, b, _mm256_fmadd_ps(m21, g, _mm256_mul_ps(m20, r)));
        __m256i pixels = _mm256_or_si256(codeOf(t.code, codeIndex(blue)),
                                         _mm256_slli_epi32(codeOf(t.code, codeIndex(green)), 8));
        pixels = _mm256_or_si256(pixels, _mm256_slli_epi32(codeOf(t.code, codeIndex(red)), 16));
        pixels = _mm256_or_si256(pixels, opaque);
        if (n - x >= 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), pixels);
        } else {
            alignas(32) uint32_t last[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(last), pixels);
            std::memcpy(out + 4 * x, last, std::size_t(n - x) * 4);
        }
    }
}

[[gnu::target("avx2,fma")]] void signalRowWide(const Tables& t, const uint16_t* rgba, int width, uint8_t* out)
{
    usualLookRun run;
    for (int x0 = 0; x0 < width; x0 += usualLookRunLength) {
        const int n = std::min(usualLookRunLength, width - x0);
        frontSignal<8>(rgba + 4 * x0, n, run);
        lattice<8>(run, n);
        cubeWide(t, run, n);
        encodeWide(t, run, n, out + 4 * x0);
    }
}

// Float bounds and tests by the floats' bits as integers, which order like the floats themselves wherever the
// bound is not negative (a negative float is a negative integer) and nothing is NaN (the chain makes none from
// integer codes): the processor has more units for integer steps than for float compares and blends, which
// share theirs with the multiplies.
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256 atLeast(__m256 v, float bound)
{
    return _mm256_castsi256_ps(_mm256_max_epi32(_mm256_castps_si256(v), _mm256_castps_si256(_mm256_set1_ps(bound))));
}
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256 atMost(__m256 v, float bound)
{
    return _mm256_castsi256_ps(_mm256_min_epi32(_mm256_castps_si256(v), _mm256_castps_si256(_mm256_set1_ps(bound))));
}
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256i above(__m256 v, float bound)
{
    return _mm256_cmpgt_epi32(_mm256_castps_si256(v), _mm256_castps_si256(_mm256_set1_ps(bound)));
}
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256 largest(__m256 a, __m256 b)
{
    return _mm256_castsi256_ps(_mm256_max_epi32(_mm256_castps_si256(a), _mm256_castps_si256(b)));
}
// `yes` where the mask is set, else `no`.
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256 chosen(__m256i mask, __m256 yes, __m256 no)
{
    return _mm256_castsi256_ps(_mm256_blendv_epi8(_mm256_castps_si256(no), _mm256_castps_si256(yes), mask));
}

// The chain step by step, eight pixels a step: signal, the transfer of each channel by table, HLG's gain of the
// scene luminance, the shoulder on the largest channel, the BT.709 matrix, the 1/2.4 power by table.
[[gnu::target("avx2,fma")]] inline __m256 tableAt(const float* table, __m256 code)
{
    code = atMost(atLeast(code, 0.f), 1.f);
    const __m256i at =
        _mm256_cvttps_epi32(_mm256_fmadd_ps(code, _mm256_set1_ps(float(detail::ToneMapper::steps)), _mm256_set1_ps(0.5f)));
    return _mm256_i32gather_ps(table, at, 4);
}

// HLG's inverse OETF (scene light of a code E, 0 ... 1), as HDRCurve has it, in units of hlgLight and of s = E ·
// hlgSignal, which the callers' factors give at no cost: E²/3 below E = 0.5 is then s² alone, and above it the
// exponential is one quintic in s whose leading coefficient is 1 (interpolated at Chebyshev nodes, within 1.1·10⁻⁴
// of the light): no range reduction is needed on so short a span, and the first step is an add (a multiply-add
// there would need a copy of its constant first, as the step overwrites one of its inputs).
constexpr double hlgSignal = 3.2818215689493466;     // (3 · 11.78185770792557)^(1/3), the quintic's lead in E
constexpr double hlgLight = 0.030949625139037065;    // 1 / (3 · hlgSignal²)
[[gnu::target("avx2,fma")]] inline __m256 hlgScene(__m256 s)
{
    static constexpr float upper[] = {-31.236055319662146f, 78.057291778831356f, -75.578507609581337f,
                                      37.301010471426423f, -9.2910525365192687f};
    s = atMost(atLeast(s, 0.f), float(hlgSignal));
    __m256 high = _mm256_add_ps(s, _mm256_set1_ps(upper[4]));
    for (int i = 3; i >= 0; --i) high = _mm256_fmadd_ps(high, s, _mm256_set1_ps(upper[i]));
    return chosen(above(s, float(0.5 * hlgSignal)), high, _mm256_mul_ps(s, s));
}

// k · x^p for x = m · 2^e, m in [1, 2), as k · 2^(p·e) from two tables in registers (indexed by e's high and low
// bits) times m^p by a polynomial in m (interpolated at Chebyshev nodes). x must be at least 2⁻³¹, under 2 and no
// NaN; the callers see to it. The high bits take only four values there, so their table is read within each half of
// the register, which costs the processor half of a read across the halves.
struct PowerSteps {
    float high[8], low[8];
    int degree;
    float polynomial[4];
};
// The polynomial's leading coefficient is moved into the high table, so the polynomial starts with m + c: a
// multiply-add there would need a copy of its constant first (the step overwrites one of its inputs).
constexpr PowerSteps scaledSteps(PowerSteps p, float k)
{
    const double lead = p.polynomial[p.degree];
    for (float& h : p.high) h = float(h * (k * lead));
    for (int i = 0; i < p.degree; ++i) p.polynomial[i] = float(p.polynomial[i] / lead);
    p.polynomial[p.degree] = 1;
    return p;
}
// 255 · x^(5/12), the 8-bit codes of the 1/2.4 power, by a cubic (within 1.1·10⁻⁴).
constexpr PowerSteps displayPower = scaledSteps(
    {{1.2530333e-08f, 1.26297843e-07f, 1.27300249e-06f, 1.2831061e-05f, 0.000129328991f, 0.00130355455f,
      0.0131390065f, 0.132432887f},
     {1.f, 1.33483985f, 1.78179744f, 2.37841423f, 3.1748021f, 4.23785238f, 5.65685425f, 7.5509945f},
     3,
     {0.46108378989882015f, 0.6886010603645797f, -0.17331085957620554f, 0.023732815295511977f}},
    255.f);
// 1000 / 203 · x^0.2, HLG's gain (times hlgLight, the unit its light comes in), by a quadratic (within 6.7·10⁻⁴:
// under a tenth of an 8-bit code).
constexpr PowerSteps gainPower = scaledSteps(
    {{0.000161072743f, 0.00048828125f, 0.00148019196f, 0.00448710295f, 0.0136023526f, 0.0412346222f, 0.125f,
      0.378929142f},
     {1.f, 1.14869835f, 1.31950791f, 1.51571657f, 1.74110113f, 2.f, 2.29739671f, 2.63901582f},
     2,
     {0.773078138334009f, 0.2675675936969763f, -0.03998122563634432f}},
    float(1000.0 / 203 * hlgLight));

// k · x^p + add.
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256 powerOf(__m256 x, const PowerSteps& p, __m256 add)
{
    const __m256i bits = _mm256_castps_si256(x);
    const __m256i e = _mm256_srli_epi32(bits, 23);  // the biased exponent: 2^(e − 127)
    const __m256 high = _mm256_setr_ps(p.high[4], p.high[5], p.high[6], p.high[7], p.high[4], p.high[5], p.high[6],
                                       p.high[7]);
    const __m256 scale = _mm256_mul_ps(_mm256_permutevar_ps(high, _mm256_srli_epi32(e, 3)),
                                       _mm256_permutevar8x32_ps(_mm256_loadu_ps(p.low), e));
    // Under 2 the exponent's top bit is 0, so setting its other seven gives 2⁰ without clearing it first.
    const __m256 m = _mm256_castsi256_ps(_mm256_or_si256(bits, _mm256_set1_epi32(0x3f800000)));
    __m256 y = _mm256_add_ps(m, _mm256_set1_ps(p.polynomial[p.degree - 1]));
    for (int i = p.degree - 2; i >= 0; --i) y = _mm256_fmadd_ps(y, m, _mm256_set1_ps(p.polynomial[i]));
    return _mm256_fmadd_ps(y, scale, add);
}

// A BT.709 channel to its 8-bit code of the 1/2.4 power (32-bit lanes).
[[gnu::target("avx2,fma")]] inline __m256i encodedCode(__m256 w)
{
    // Below 2⁻²² the code is 0 anyway. Above 1 no bound is needed: the light reaching the matrix is at most 1
    // (the shoulder's or the transfer's top), so no channel reaches 2, and a code over 255 saturates when packed.
    w = atLeast(w, 0x1p-22f);
    return _mm256_cvttps_epi32(powerOf(w, displayPower, _mm256_set1_ps(0.5f)));
}

// Eight pixels' codes to B, G, R, 255: packed down to bytes, then each pixel's four gathered within its half.
[[gnu::target("avx2,fma")]] inline __m256i pixelsOf(__m256i b, __m256i g, __m256i r)
{
    const __m256i bg = _mm256_packus_epi32(b, g), ra = _mm256_packus_epi32(r, _mm256_set1_epi32(255));
    return _mm256_shuffle_epi8(_mm256_packus_epi16(bg, ra),
                               _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1,
                                                5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
}

// Each channel's code to light by the transfer alone.
template <bool hlg>
[[gnu::target("avx2,fma")]] inline __m256 transferred(const Tables& t, __m256 code)
{
    if constexpr (hlg)
        return hlgScene(code);
    else
        return tableAt(t.transfer, code);
}

// HLG's gain of light in r, g, b: 1000 / 203 · ys^0.2 (the weights and the gain's table take the light's unit,
// hlgLight, so ys and the gained light are as HDRCurve has them). Where ys is 0 every channel is, and so stays
// whatever the gain; below 2⁻²⁴ the light is black anyway. The scene light of each channel is at most 1 (by a hair
// more where the transfer's polynomial rounds up), so ys stays under 2.
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256 hlgGain(const __m256 (&weights)[3], __m256 r, __m256 g,
                                                                      __m256 b)
{
    const __m256 ys = _mm256_fmadd_ps(weights[2], b, _mm256_fmadd_ps(weights[1], g, _mm256_mul_ps(weights[0], r)));
    return powerOf(atLeast(ys, 0x1p-24f), gainPower, _mm256_setzero_ps());
}

// Highlights above the knee pressed under 1 by HDRCurve::brought of the largest channel (light is not negative,
// so its bits compare as the floats do).
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline void shouldered(__m256& r, __m256& g, __m256& b)
{
    const __m256 top = largest(r, largest(g, b));
    const __m256i over = above(top, 0.8f);
    if (_mm256_testz_si256(over, over)) return;
    // brought(m) / m = (0.8 + t · (1 + 0.2 · t / 425.6…)) / ((1 + t) · m), one reciprocal for both divisions; t
    // stops at the peak, where brought(m) reaches 1. The processor's estimate of the reciprocal (within 3.7·10⁻⁴)
    // is close enough: it scales a pixel's three channels alike, by under a twentieth of a code.
    const __m256 tt = _mm256_fmadd_ps(atMost(top, float(1000.0 / 203)), _mm256_set1_ps(5.f), _mm256_set1_ps(-4.f));
    const __m256 numerator = _mm256_fmadd_ps(
        tt, _mm256_fmadd_ps(tt, _mm256_set1_ps(float(0.2 / 425.6192579290934)), _mm256_set1_ps(1.f)), _mm256_set1_ps(0.8f));
    const __m256 factor =
        chosen(over, _mm256_mul_ps(numerator, _mm256_rcp_ps(_mm256_fmadd_ps(tt, top, top))), _mm256_set1_ps(1.f));
    r = _mm256_mul_ps(r, factor);
    g = _mm256_mul_ps(g, factor);
    b = _mm256_mul_ps(b, factor);
}

// Four chroma codes, each under two pixels: doubled while still 16-bit, where that is cheap (a move of floats across
// the register's halves costs as much as two multiplies).
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256 pairedChroma(const uint16_t* p)
{
    const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_unpacklo_epi16(four, four)));
}

// Eight luma codes.
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256 lumaOf(const uint16_t* p)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}

// A run of n pixels (n a whole number of steps of eight), in passes: each pass is a short loop whose steps do not
// wait on one another, so the processor overlaps many of them; one long chain of polynomials per step would leave
// it waiting on each. With a second row (the one below, on the same chroma) both are done at once, each chroma
// sample read and weighed once for its four pixels; n is then at most half a run's length.
template <bool hlg>
[[gnu::target("avx2,fma")]] void yCbCrRunSeparable(const Tables& t, const uint16_t* luma, const uint16_t* below,
                                                  const uint16_t* cb, const uint16_t* cr, int n, uint8_t* out,
                                                  uint8_t* outBelow, usualLookRun& run)
{
    // Signal units per code step (the lattice's divided out again; HLG's transfer takes it times hlgSignal), and
    // the codes' offsets (64 for luma, 512 for chroma) taken into each colour's chroma part.
    const float unit = float((hlg ? hlgSignal : 1.0) / (detail::ToneMapper::dimension - 1));
    const float y1 = t.luma * unit, r1 = t.redCr * unit, b1 = t.blueCb * unit, gr1 = t.greenCr * unit,
                gb1 = t.greenCb * unit;
    const __m256 kLuma = _mm256_set1_ps(y1), kRedCr = _mm256_set1_ps(r1), kBlueCb = _mm256_set1_ps(b1),
                 kGreenCr = _mm256_set1_ps(gr1), kGreenCb = _mm256_set1_ps(gb1);
    const __m256 redAt = _mm256_set1_ps(-64 * y1 - 512 * r1), blueAt = _mm256_set1_ps(-64 * y1 - 512 * b1),
                 greenAt = _mm256_set1_ps(-64 * y1 - 512 * (gr1 + gb1));
    // Each colour's chroma part first, once for both rows: with the transfer's constants too, the registers
    // would not hold them all.
    for (int x = 0; x < n; x += 8) {
        const __m256 u = pairedChroma(cb + x / 2), v = pairedChroma(cr + x / 2);
        _mm256_store_ps(run.chroma[0] + x, _mm256_fmadd_ps(kRedCr, v, redAt));
        _mm256_store_ps(run.chroma[1] + x, _mm256_fmadd_ps(kGreenCb, u, _mm256_fmadd_ps(kGreenCr, v, greenAt)));
        _mm256_store_ps(run.chroma[2] + x, _mm256_fmadd_ps(kBlueCb, u, blueAt));
    }
    for (int row = 0; row < (below ? 2 : 1); ++row) {
        const uint16_t* codes = row ? below : luma;
        const int at = row * n;
        for (int x = 0; x < n; x += 8) {
            const __m256 yy = lumaOf(codes + x);
            const __m256 red = _mm256_load_ps(run.chroma[0] + x), green = _mm256_load_ps(run.chroma[1] + x),
                         blue = _mm256_load_ps(run.chroma[2] + x);
            _mm256_store_ps(run.r + at + x, transferred<hlg>(t, _mm256_fmadd_ps(yy, kLuma, red)));
            _mm256_store_ps(run.g + at + x, transferred<hlg>(t, _mm256_fmadd_ps(yy, kLuma, green)));
            _mm256_store_ps(run.b + at + x, transferred<hlg>(t, _mm256_fmadd_ps(yy, kLuma, blue)));
        }
    }
    const int all = below ? 2 * n : n;
    const auto& m = t.matrix;
    const __m256 m00 = _mm256_set1_ps(m[0][0]), m01 = _mm256_set1_ps(m[0][1]), m02 = _mm256_set1_ps(m[0][2]);
    const __m256 m10 = _mm256_set1_ps(m[1][0]), m11 = _mm256_set1_ps(m[1][1]), m12 = _mm256_set1_ps(m[1][2]);
    const __m256 m20 = _mm256_set1_ps(m[2][0]), m21 = _mm256_set1_ps(m[2][1]), m22 = _mm256_set1_ps(m[2][2]);
    const bool scaled = t.hlg, shoulder = t.shoulder;
    // HLG's light comes in units of hlgLight (the gain's table has them too).
    const float lightUnit = float(hlg ? hlgLight : 1.0);
    const __m256 weights[3] = {_mm256_set1_ps(t.weights[0] * lightUnit), _mm256_set1_ps(t.weights[1] * lightUnit),
                               _mm256_set1_ps(t.weights[2] * lightUnit)};
    // The gain in a pass of its own: one chain of steps from the light to the matrix would be too long for the
    // processor to overlap enough of them.
    if (scaled)
        for (int x = 0; x < all; x += 8)
            _mm256_store_ps(run.gain + x, hlgGain(weights, _mm256_load_ps(run.r + x), _mm256_load_ps(run.g + x),
                                                  _mm256_load_ps(run.b + x)));
    for (int x = 0; x < all; x += 8) {
        __m256 r = _mm256_load_ps(run.r + x), g = _mm256_load_ps(run.g + x), b = _mm256_load_ps(run.b + x);
        if (scaled) {
            const __m256 gain = _mm256_load_ps(run.gain + x);
            r = _mm256_mul_ps(r, gain);
            g = _mm256_mul_ps(g, gain);
            b = _mm256_mul_ps(b, gain);
        }
        if (shoulder) shouldered(r, g, b);
        _mm256_store_ps(run.r + x, _mm256_fmadd_ps(m02, b, _mm256_fmadd_ps(m01, g, _mm256_mul_ps(m00, r))));
        _mm256_store_ps(run.g + x, _mm256_fmadd_ps(m12, b, _mm256_fmadd_ps(m11, g, _mm256_mul_ps(m10, r))));
        _mm256_store_ps(run.b + x, _mm256_fmadd_ps(m22, b, _mm256_fmadd_ps(m21, g, _mm256_mul_ps(m20, r))));
    }
    for (int x = 0; x < all; x += 8) {
        const __m256i pixels = pixelsOf(encodedCode(_mm256_load_ps(run.b + x)), encodedCode(_mm256_load_ps(run.g + x)),
                                        encodedCode(_mm256_load_ps(run.r + x)));
        uint8_t* to = x < n ? out + 4 * x : outBelow + 4 * (x - n);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), pixels);
    }
}

// One row, or two on the same chroma (below and outBelow not null).
template <bool hlg>
[[gnu::target("avx2,fma")]] void yCbCrRowsSeparable(const Tables& t, const uint16_t* luma, const uint16_t* below,
                                                    const uint16_t* cb, const uint16_t* cr, int width, uint8_t* out,
                                                    uint8_t* outBelow)
{
    usualLookRun run;
    const int whole = width / 8 * 8, step = below ? usualLookRunLength / 2 : usualLookRunLength;
    for (int x0 = 0; x0 < whole; x0 += step) {
        const int n = std::min(step, whole - x0);
        yCbCrRunSeparable<hlg>(t, luma + x0, below ? below + x0 : nullptr, cb + x0 / 2, cr + x0 / 2, n, out + 4 * x0,
                               below ? outBelow + 4 * x0 : nullptr, run);
    }
    if (whole == width) return;
    // The last few pixels through the same steps, from copies padded to a whole step.
    alignas(32) uint16_t lastLuma[8] = {}, lastBelow[8] = {}, lastCb[4] = {}, lastCr[4] = {};
    alignas(32) uint8_t lastOut[32], lastOutBelow[32];
    const int x = whole, n = width - x;
    std::memcpy(lastLuma, luma + x, std::size_t(n) * 2);
    if (below) std::memcpy(lastBelow, below + x, std::size_t(n) * 2);
    std::memcpy(lastCb, cb + x / 2, std::size_t((n + 1) / 2) * 2);
    std::memcpy(lastCr, cr + x / 2, std::size_t((n + 1) / 2) * 2);
    yCbCrRunSeparable<hlg>(t, lastLuma, below ? lastBelow : nullptr, lastCb, lastCr, 8, lastOut, lastOutBelow, run);
    std::memcpy(out + 4 * x, lastOut, std::size_t(n) * 4);
    if (below) std::memcpy(outBelow + 4 * x, lastOutBelow, std::size_t(n) * 4);
}

[[gnu::target("avx2,fma")]] void yCbCrRowsSeparable(const Tables& t, const uint16_t* luma, const uint16_t* below,
                                                    const uint16_t* cb, const uint16_t* cr, int width, uint8_t* out,
                                                    uint8_t* outBelow)
{
    if (t.hlg)
        yCbCrRowsSeparable<true>(t, luma, below, cb, cr, width, out, outBelow);
    else
        yCbCrRowsSeparable<false>(t, luma, below, cb, cr, width, out, outBelow);
}

// Eight rows of eight pixels (each `from` apart, in pixels) turned in registers: o[i] holds the pixels i of the
// rows read, in the order read.
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline void transposed(const uint32_t* in, std::ptrdiff_t from,
                                                                         __m256 (&o)[8])
{
    __m256 r[8];
    for (int j = 0; j < 8; ++j) r[j] = _mm256_loadu_ps(reinterpret_cast<const float*>(in + j * from));
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 s0 = _mm256_shuffle_ps(t0, t2, 0x44), s1 = _mm256_shuffle_ps(t0, t2, 0xee);
    const __m256 s2 = _mm256_shuffle_ps(t1, t3, 0x44), s3 = _mm256_shuffle_ps(t1, t3, 0xee);
    const __m256 s4 = _mm256_shuffle_ps(t4, t6, 0x44), s5 = _mm256_shuffle_ps(t4, t6, 0xee);
    const __m256 s6 = _mm256_shuffle_ps(t5, t7, 0x44), s7 = _mm256_shuffle_ps(t5, t7, 0xee);
    o[0] = _mm256_permute2f128_ps(s0, s4, 0x20);
    o[1] = _mm256_permute2f128_ps(s1, s5, 0x20);
    o[2] = _mm256_permute2f128_ps(s2, s6, 0x20);
    o[3] = _mm256_permute2f128_ps(s3, s7, 0x20);
    o[4] = _mm256_permute2f128_ps(s0, s4, 0x31);
    o[5] = _mm256_permute2f128_ps(s1, s5, 0x31);
    o[6] = _mm256_permute2f128_ps(s2, s6, 0x31);
    o[7] = _mm256_permute2f128_ps(s3, s7, 0x31);
}

// Two blocks of eight by eight turned (see transposed) and written side by side as eight rows of sixteen (each
// `to` apart, in bytes), `first` on the left. Streamed, each row is one whole line sent past the caches (out and
// to on 64 bytes): the turned picture is written a column at a time, and reading its lines in only to fill them
// would double the traffic.
template <bool streamed>
[[gnu::target("avx2,fma")]] void turnedBlocks(const uint32_t* first, const uint32_t* second, std::ptrdiff_t from,
                                             uint8_t* out, std::ptrdiff_t to)
{
    __m256 a[8], b[8];
    transposed(first, from, a);
    transposed(second, from, b);
    for (int i = 0; i < 8; ++i) {
        auto* row = reinterpret_cast<float*>(out + i * to);
        if constexpr (streamed) {
            _mm256_stream_ps(row, a[i]);
            _mm256_stream_ps(row + 8, b[i]);
        } else {
            _mm256_storeu_ps(row, a[i]);
            _mm256_storeu_ps(row + 8, b[i]);
        }
    }
}

bool hasWide()
{
    static const bool has = [] {
        __builtin_cpu_init();  // in case the first mapper is made before the library's own constructors ran
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return has;
}
#else
bool hasWide()
{
    return false;
}
#endif

} // namespace

detail::ToneMapper::ToneMapper(UsualLook::Kind kind, Path path) : ToneMapper(kind, YCbCr{}, path) {}

detail::ToneMapper::ToneMapper(UsualLook::Kind kind, YCbCr matrix, Path path)
    : wide_(path == Path::best && hasWide())
{
    tables_.cube = reinterpret_cast<const float*>(UsualLook::cube(kind).data());
    tables_.code = encodeTable().data();
    const auto& m = HDRCurve::toBT709(kind.gamut);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) tables_.matrix[r][c] = float(m[r][c]);
    // r = y + 2(1 − kr)·v, b = y + 2(1 − kb)·u, g = (y − kr·r − kb·b) / kg; y, u, v from narrow-range codes.
    const double lattice = dimension - 1, kr = matrix.kr, kb = matrix.kb, kg = 1 - kr - kb;
    const double crToR = 2 * (1 - kr), cbToB = 2 * (1 - kb);
    tables_.luma = float(lattice / 876);
    tables_.redCr = float(crToR * lattice / 896);
    tables_.blueCb = float(cbToB * lattice / 896);
    tables_.greenCr = float(-kr * crToR / kg * lattice / 896);
    tables_.greenCb = float(-kb * cbToB / kg * lattice / 896);
    const SeparableTables& separable = separableTables(kind);
    tables_.transfer = separable.transfer.data();
    tables_.hlg = kind.transfer == HDRCurve::Transfer::hlg;
    tables_.shoulder = kind.transfer != HDRCurve::Transfer::sdr;
    const auto w = HDRCurve::weights(kind.gamut);
    for (int c = 0; c < 3; ++c) tables_.weights[c] = float(w[c]);
}

void detail::ToneMapper::mapYCbCrPicture(const Planes& in, int turns, uint8_t* out, std::ptrdiff_t outStride) const
{
    turns &= 3;
    const int w = in.width, h = in.height;
    if (w <= 0 || h <= 0) return;
    // Rows y0 ... y1 − 1, each written at to(y); an even row and the one below it share their chroma. With a
    // next tile (`next` samples wide, its rows `down` rows and `right` samples from these), its rows are fetched
    // meanwhile: a tile's rows are short and far apart, too short for the processor to see them coming.
    struct Next {
        int right = 0, down = 0, width = 0;
    };
    auto rows = [&](int y0, int y1, int x0, int n, auto to, Next next = {}) {
        for (int y = y0; y < y1;) {
            const uint16_t* luma = in.luma + y * in.lumaStride + x0;
            const uint16_t* cb = in.cb + (y / 2) * in.chromaStride + x0 / 2;
            const uint16_t* cr = in.cr + (y / 2) * in.chromaStride + x0 / 2;
#ifdef VANTREL_WIDE_TONE_MAP
            if (next.width > 0) {
                const int ny = y + next.down;
                const uint16_t* l = in.luma + ny * in.lumaStride + x0 + next.right;
                const std::ptrdiff_t c = (ny / 2) * in.chromaStride + (x0 + next.right) / 2;
                for (int k = 0; k < next.width; k += 32) {
                    if (ny < h) _mm_prefetch(reinterpret_cast<const char*>(l + k), _MM_HINT_T1);
                    if (ny + 1 < h) _mm_prefetch(reinterpret_cast<const char*>(l + in.lumaStride + k), _MM_HINT_T1);
                }
                if (y % 2 == 0 && ny < h)
                    for (int k = 0; k < next.width / 2; k += 32) {
                        _mm_prefetch(reinterpret_cast<const char*>(in.cb + c + k), _MM_HINT_T1);
                        _mm_prefetch(reinterpret_cast<const char*>(in.cr + c + k), _MM_HINT_T1);
                    }
            }
#endif
            if (y % 2 == 0 && y + 1 < y1) {
                mapYCbCrRows(luma, luma + in.lumaStride, cb, cr, n, to(y), to(y + 1));
                y += 2;
            } else {
                mapYCbCrRow(luma, cb, cr, n, to(y));
                ++y;
            }
        }
    };
    if (turns == 0) {
        ImageKernels::parallelRows(h, int64_t(w) * 16, [&](int y0, int y1) {
            rows(y0, y1, 0, w, [&](int y) { return out + y * outStride; });
        });
        return;
    }
    // Tiles of 64 rows: each row of the turned picture is then given whole lines of 256 bytes at a time.
    constexpr int tile = 64, wide = 128;
#ifdef VANTREL_WIDE_TONE_MAP
    // Streamed where every pair of blocks lands on a whole line.
    const bool streamed = wide_ && (reinterpret_cast<std::uintptr_t>(out) % 64 == 0) && outStride % 64 == 0 &&
                          (turns == 3 || h % 16 == 0);
#endif
    // Each thread takes one tile at a time, and the one after it before mapping it: handed out in runs, the
    // last run held the others waiting (a thirty-second of a 4K picture is over a millisecond on one core).
    const int bands = (h + tile - 1) / tile, across = (w + wide - 1) / wide, tiles = bands * across;
    const int workers = std::clamp(AsyncKit::usableCores(), 1, tiles);
    std::atomic<int> claimed{0};
    ImageKernels::parallelRows(workers, int64_t(tiles) * tile * wide * 16 / workers, [&](int, int) {
        alignas(64) uint32_t buffer[tile][wide];
        for (int at = claimed.fetch_add(1, std::memory_order_relaxed); at < tiles;) {
            const int following = claimed.fetch_add(1, std::memory_order_relaxed);
            const int y0 = at / across * tile, ny = std::min(tile, h - y0);
            const int x0 = at % across * wide, nx = std::min(wide, w - x0);
            // The thread's next tile is fetched while this one is mapped.
            Next next;
            if (following < tiles) {
                const int y1 = following / across * tile, x1 = following % across * wide;
                next = {x1 - x0, y1 - y0, std::min(wide, w - x1)};
            }
            rows(y0, y0 + ny, x0, nx, [&](int y) { return reinterpret_cast<uint8_t*>(buffer[y - y0]); }, next);
            // Source (x, y) lands at (h − 1 − y, x) for one turn, (w − 1 − x, h − 1 − y) for two, and
            // (y, w − 1 − x) for three.
            int done = 0;
#ifdef VANTREL_WIDE_TONE_MAP
            // Pairs of blocks of eight by eight turned in registers; what is left over goes one pixel at a time.
            if (wide_ && (turns & 1) && ny % 16 == 0) {
                done = nx / 8 * 8;
                const auto blocks = streamed ? turnedBlocks<true> : turnedBlocks<false>;
                for (int tx = 0; tx < done; tx += 8)
                    for (int ty = 0; ty < ny; ty += 16) {
                        const int x = x0 + tx, y = y0 + ty;
                        if (turns == 1)
                            blocks(&buffer[ty + 15][tx], &buffer[ty + 7][tx], -wide,
                                   out + x * outStride + (h - 16 - y) * 4, outStride);
                        else
                            blocks(&buffer[ty][tx], &buffer[ty + 8][tx], wide, out + (w - 1 - x) * outStride + y * 4,
                                   -outStride);
                    }
            }
#endif
            for (int tx = done; tx < nx; ++tx) {
                const int x = x0 + tx;
                if (turns == 1) {
                    auto* row = reinterpret_cast<uint32_t*>(out + x * outStride) + (h - y0 - ny);
                    for (int k = 0; k < ny; ++k) row[k] = buffer[ny - 1 - k][tx];
                } else if (turns == 3) {
                    auto* row = reinterpret_cast<uint32_t*>(out + (w - 1 - x) * outStride) + y0;
                    for (int k = 0; k < ny; ++k) row[k] = buffer[k][tx];
                } else {
                    for (int ty = 0; ty < ny; ++ty)
                        reinterpret_cast<uint32_t*>(out + (h - 1 - y0 - ty) * outStride)[w - 1 - x] = buffer[ty][tx];
                }
            }
            at = following;
        }
#ifdef VANTREL_WIDE_TONE_MAP
        // Streamed stores are seen by other threads only after a fence.
        if (streamed) _mm_sfence();
#endif
    });
}

void detail::ToneMapper::mapSignalRow(const uint16_t* rgba, int width, uint8_t* out) const
{
#ifdef VANTREL_WIDE_TONE_MAP
    if (wide_) return signalRowWide(tables_, rgba, width, out);
#endif
    signalRowGeneric(tables_, rgba, width, out);
}

void detail::ToneMapper::mapYCbCrRow(const uint16_t* luma, const uint16_t* cb, const uint16_t* cr, int width,
                                     uint8_t* out) const
{
#ifdef VANTREL_WIDE_TONE_MAP
    if (wide_) return yCbCrRowsSeparable(tables_, luma, nullptr, cb, cr, width, out, nullptr);
#endif
    yCbCrRowGeneric(tables_, luma, cb, cr, width, out);
}

void detail::ToneMapper::mapYCbCrRows(const uint16_t* luma, const uint16_t* below, const uint16_t* cb,
                                      const uint16_t* cr, int width, uint8_t* out, uint8_t* outBelow) const
{
#ifdef VANTREL_WIDE_TONE_MAP
    if (wide_) return yCbCrRowsSeparable(tables_, luma, below, cb, cr, width, out, outBelow);
#endif
    yCbCrRowGeneric(tables_, luma, cb, cr, width, out);
    yCbCrRowGeneric(tables_, below, cb, cr, width, outBelow);
}

std::optional<UsualLook::Kind> UsualLook::kind(ColorTags::Transfer transfer, ColorTags::Primaries primaries)
{
    Kind k;
    k.transfer = transfer == ColorTags::Transfer::hlg  ? HDRCurve::Transfer::hlg
                 : transfer == ColorTags::Transfer::pq ? HDRCurve::Transfer::pq
                                                       : HDRCurve::Transfer::sdr;
    k.gamut = primaries == ColorTags::Primaries::bt2020  ? HDRCurve::Gamut::bt2020
              : primaries == ColorTags::Primaries::p3D65 ? HDRCurve::Gamut::p3D65
                                                         : HDRCurve::Gamut::bt709;
    if (k.transfer == HDRCurve::Transfer::sdr && k.gamut == HDRCurve::Gamut::bt709) return std::nullopt;
    return k;
}

bool UsualLook::isNeeded(const std::vector<ColorTags>& descriptions)
{
    return std::any_of(descriptions.begin(), descriptions.end(), [](const ColorTags& t) { return kind(t).has_value(); });
}

Size UsualLook::size(Size size, std::optional<Size> fitting)
{
    double d = 1;
    if (fitting && fitting->width > 0 && fitting->height > 0 && size.width > 0 && size.height > 0)
        d = std::min({fitting->width / size.width, fitting->height / size.height, 1.0});
    auto side = [&](double v) {
        const double scaled = v * d + 0.0001;
        const long long whole = scaled > 0 ? static_cast<long long>(scaled) : 0;
        return double(std::max<long long>(2, whole & ~1LL));
    };
    return {side(size.width), side(size.height)};
}

Upright::Plan UsualLook::composition(Size upright, int turns, std::optional<Size> fitting)
{
    Upright::Plan plan;
    plan.shape = Upright::Plan::Shape::usualLook;
    plan.turns = turns;
    plan.renderSize = size(upright, fitting);
    return plan;
}

const std::vector<uint8_t>& UsualLook::cube(Kind kind)
{
    static std::mutex lock;
    static std::map<std::pair<int, int>, std::vector<uint8_t>> cubes;
    // Held through the computation, so each kind is computed once and other callers wait for it.
    std::lock_guard guard(lock);
    const auto key = std::make_pair(int(kind.transfer), int(kind.gamut));
    auto found = cubes.find(key);
    if (found == cubes.end())
        found = cubes.emplace(key, HDRCurve::cube(kind.transfer, kind.gamut, cubeDimension)).first;
    return found->second;
}

Frame UsualLook::shown(const Frame& signal, Kind kind)
{
    if (signal.isNull()) return {};
    if (signal.format() != Frame::Format::rgba16) return signal;
    const detail::ToneMapper mapper(kind);
    Frame out = Frame::unfilled(signal.width(), signal.height());  // every pixel is written below
    out.tags = ColorTags::bt709Rgb();
    ImageKernels::parallelRows(signal.height(), int64_t(signal.width()) * 16, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            mapper.mapSignalRow(reinterpret_cast<const uint16_t*>(signal.row(y)), signal.width(), out.row(y));
    });
    return out;
}

Frame UsualLook::upright(const Frame& picture, int turns)
{
    Frame usual = picture;
    if (picture.format() == Frame::Format::rgba16) {
        // The kind is decided per frame from its own tags; a 16-bit picture without one is plain SDR.
        usual = shown(picture, kind(picture.tags).value_or(Kind{}));
    }
    return ImageKernels::turned(usual, turns);
}

Frame UsualLook::fitted(const Frame& picture, Size target)
{
    if (picture.isNull()) return picture;
    const double s = std::min(target.height / picture.height(), target.width / picture.width());
    if (!(s < 0.99)) return picture;
    // Centred to the fraction of a pixel: a small picture whose scaled size were rounded to whole pixels and
    // placed at a whole pixel would be moved and squeezed by a few per cent of its size.
    const double w = picture.width() * s, h = picture.height() * s;
    Frame out = ImageKernels::shrunkOnto(picture, static_cast<int>(target.width), static_cast<int>(target.height),
                                         (target.width - w) * 0.5, (target.height - h) * 0.5, s);
    out.tags = picture.tags;
    return out;
}

Frame UsualLook::draw(const Frame* source, int turns, int width, int height)
{
    Frame out(width, height);
    if (out.isNull()) return out;
    out.fill(0, 0, 0, 255);
    out.tags = ColorTags::bt709Rgb();
    if (!source || source->isNull()) return out;
    const Frame picture = fitted(upright(*source, turns), {double(width), double(height)});
    if (picture.width() == width && picture.height() == height) {
        Frame result = picture.copy();
        result.tags = ColorTags::bt709Rgb();
        return result;
    }
    // Not scaled: pixels one to one from the bottom-left corner; what does not fit is cut, the rest black.
    const int w = std::min(width, picture.width());
    for (int y = 0; y < std::min(height, picture.height()); ++y) {
        const int sy = picture.height() - 1 - y, dy = height - 1 - y;
        std::memcpy(out.row(dy), picture.row(sy), std::size_t(w) * 4);
    }
    return out;
}

namespace {

detail::ToneMapper::YCbCr matrixOf(const ColorTags& tags)
{
    if (tags.matrix == ColorTags::Matrix::bt2020) return {0.2627, 0.0593};
    if (tags.matrix == ColorTags::Matrix::bt601) return {0.299, 0.114};
    return {};
}

} // namespace

bool UsualLook::draw(const Planes& planes, int turns, Frame& out)
{
    const auto look = kind(planes.tags);
    const bool across = (turns & 1) != 0;
    const int w = planes.width, h = planes.height;
    if (!look || w < 2 || h < 2 || out.isNull() || out.format() != Frame::Format::bgra8 ||
        out.width() != (across ? h : w) || out.height() != (across ? w : h))
        return false;
    const std::size_t chromaWidth = std::size_t(w + 1) / 2, chromaRows = std::size_t(h + 1) / 2;
    if (planes.luma.size() < std::size_t(w) * h || planes.cb.size() < chromaWidth * chromaRows ||
        planes.cr.size() < chromaWidth * chromaRows)
        return false;
    const detail::ToneMapper mapper(*look, matrixOf(planes.tags));
    detail::ToneMapper::Planes in;
    in.luma = planes.luma.data();
    in.cb = planes.cb.data();
    in.cr = planes.cr.data();
    in.lumaStride = w;
    in.chromaStride = std::ptrdiff_t(chromaWidth);
    in.width = w;
    in.height = h;
    mapper.mapYCbCrPicture(in, turns, out.row(0), out.row(1) - out.row(0));
    out.tags = ColorTags::bt709Rgb();
    return true;
}

UsualLook::Planes UsualLook::handMadePlanes(const HDRCurve::Triple& signal, ColorTags::Transfer transfer,
                                            ColorTags::Primaries primaries, int width, int height)
{
    Planes planes;
    planes.width = std::max(2, width & ~1);
    planes.height = std::max(2, height & ~1);
    const bool bt709 = primaries == ColorTags::Primaries::bt709;
    const double kr = bt709 ? 0.2126 : 0.2627, kg = bt709 ? 0.7152 : 0.678, kb = bt709 ? 0.0722 : 0.0593;
    const double r = signal[0], g = signal[1], b = signal[2];
    const double y = kr * r + kg * g + kb * b;
    auto code = [](double v) { return static_cast<uint16_t>(std::lround(v)); };  // halves away from zero
    planes.luma.assign(std::size_t(planes.width) * planes.height, code(876 * y + 64));
    const std::size_t chroma = std::size_t(planes.width / 2) * (planes.height / 2);
    planes.cb.assign(chroma, code(896 * (b - y) / (2 * (1 - kb)) + 512));
    planes.cr.assign(chroma, code(896 * (r - y) / (2 * (1 - kr)) + 512));
    planes.tags.primaries = primaries;
    planes.tags.transfer = transfer;
    planes.tags.matrix = bt709 ? ColorTags::Matrix::bt709 : ColorTags::Matrix::bt2020;
    planes.tags.range = ColorTags::Range::limited;
    return planes;
}

Frame UsualLook::handMade(const HDRCurve::Triple& signal, ColorTags::Transfer transfer,
                          ColorTags::Primaries primaries, int width, int height)
{
    width = std::max(2, width & ~1);
    height = std::max(2, height & ~1);
    const bool bt709 = primaries == ColorTags::Primaries::bt709;
    const double kr = bt709 ? 0.2126 : 0.2627, kg = bt709 ? 0.7152 : 0.678, kb = bt709 ? 0.0722 : 0.0593;
    const double r = signal[0], g = signal[1], b = signal[2];
    const double y = kr * r + kg * g + kb * b;
    auto code = [](double v) { return static_cast<uint16_t>(std::lround(v)); };  // halves away from zero
    const uint16_t Y = code(876 * y + 64);
    const uint16_t Cb = code(896 * (b - y) / (2 * (1 - kb)) + 512);
    const uint16_t Cr = code(896 * (r - y) / (2 * (1 - kr)) + 512);

    detail::FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P10LE;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return {};
    for (int row = 0; row < height; ++row) {
        auto* p = reinterpret_cast<uint16_t*>(frame->data[0] + row * frame->linesize[0]);
        std::fill(p, p + width, Y);
    }
    for (int row = 0; row < height / 2; ++row) {
        auto* u = reinterpret_cast<uint16_t*>(frame->data[1] + row * frame->linesize[1]);
        auto* v = reinterpret_cast<uint16_t*>(frame->data[2] + row * frame->linesize[2]);
        std::fill(u, u + width / 2, Cb);
        std::fill(v, v + width / 2, Cr);
    }
    frame->color_primaries = bt709                                       ? AVCOL_PRI_BT709
                             : primaries == ColorTags::Primaries::p3D65 ? AVCOL_PRI_SMPTE432
                                                                         : AVCOL_PRI_BT2020;
    frame->color_trc = transfer == ColorTags::Transfer::hlg  ? AVCOL_TRC_ARIB_STD_B67
                       : transfer == ColorTags::Transfer::pq ? AVCOL_TRC_SMPTE2084
                                                             : AVCOL_TRC_BT709;
    frame->colorspace = bt709 ? AVCOL_SPC_BT709 : AVCOL_SPC_BT2020_NCL;
    frame->color_range = AVCOL_RANGE_MPEG;
    return detail::signalPicture(frame.get());
}

std::array<int, 3> UsualLook::middle(const Frame& frame)
{
    if (frame.isNull() || frame.format() != Frame::Format::bgra8) return {0, 0, 0};
    const uint8_t* p = frame.row(frame.height() / 2) + (frame.width() / 2) * 4;
    return {p[2], p[1], p[0]};
}

} // namespace MediaKit
