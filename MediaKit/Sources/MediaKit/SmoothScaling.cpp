#include <MediaKit/SmoothScaling.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// The arithmetic is the raster engine's own for a scale of at most a halving across, so the pixels are its
// pixels: positions in 16.16 fixed point taken from the inverse transform at each run's first pixel centre (moved
// by 1/65536, as it does) and stepped across the run; each run at most `runLength` pixels; each channel first
// mixed between the two rows with 8-bit weights and shifted down, then between the two columns alike; the
// picture's edge pixels repeated beyond it.

namespace MediaKit::SmoothScaling {

namespace {

constexpr int fixedOne = 1 << 16;
constexpr int runLength = 2048;

// One pixel between two rows: four channels of 16 bits.
struct Mixed {
    uint16_t c[4];
};

// Where each pixel of a run takes its two columns (an index into the run's mixed pixels) and their weights.
struct Run {
    int x = 0;
    int length = 0;
    int first = 0;
    int count = 0;
    std::vector<int> at;
    std::vector<uint16_t> weights; // per pixel: 256 - w four times, then w four times
};

#if defined(__x86_64__) || defined(__i386__)
// Each row's pixels mixed between the two rows, four at a time.
__attribute__((target("avx2"))) void mixRowsAvx2(const uint32_t* top, const uint32_t* bottom, int width,
                                                 const Run& run, int low, int high, Mixed* mixed)
{
    const int first = run.first;
    int f = 0;
    const auto one = [&](int f) {
        const int x = std::clamp(first + f, 0, width - 1);
        const auto* t = reinterpret_cast<const uint8_t*>(top + x);
        const auto* b = reinterpret_cast<const uint8_t*>(bottom + x);
        for (int c = 0; c < 4; ++c) mixed[f].c[c] = uint16_t((t[c] * high + b[c] * low) >> 8);
    };
    for (; f < run.count && first + f < 0; ++f) one(f);
    const __m256i wHigh = _mm256_set1_epi16(short(high)), wLow = _mm256_set1_epi16(short(low));
    for (; f + 4 <= run.count && first + f + 4 <= width; f += 4) {
        const __m256i t = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + first + f)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + first + f)));
        const __m256i mix =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(t, wHigh), _mm256_mullo_epi16(b, wLow)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mixed + f), mix);
    }
    for (; f < run.count; ++f) one(f);
}

// Then between the two columns each pixel takes, four pixels at a time, written to the target row.
__attribute__((target("avx2"))) void mixColumnsAvx2(const Mixed* mixed, const Run& run, uint32_t* out)
{
    const auto pair = [&](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + run.at[i])); };
    const auto* weights = reinterpret_cast<const __m256i*>(run.weights.data());
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 0, 0, 0);
    int i = 0;
    for (; i + 4 <= run.length; i += 4) {
        // Pixels i and i + 1 in the halves of one register, i + 2 and i + 3 in another.
        const __m256i a = _mm256_mullo_epi16(_mm256_inserti128_si256(_mm256_castsi128_si256(pair(i)), pair(i + 1), 1),
                                             _mm256_loadu_si256(weights + i / 2));
        const __m256i b = _mm256_mullo_epi16(
            _mm256_inserti128_si256(_mm256_castsi128_si256(pair(i + 2)), pair(i + 3), 1),
            _mm256_loadu_si256(weights + i / 2 + 1));
        const __m256i sum =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b)), 8);
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(sum, sum), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
    }
    for (; i < run.length; ++i) {
        const Mixed& l = mixed[run.at[i]];
        const Mixed& r = mixed[run.at[i] + 1];
        const uint16_t* w = run.weights.data() + std::size_t(i) * 8;
        auto* o = reinterpret_cast<uint8_t*>(out + i);
        for (int c = 0; c < 4; ++c) o[c] = uint8_t((l.c[c] * w[0] + r.c[c] * w[4]) >> 8);
    }
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
bool hasAvx2() { return false; }
void mixRowsAvx2(const uint32_t*, const uint32_t*, int, const Run&, int, int, Mixed*) {}
void mixColumnsAvx2(const Mixed*, const Run&, uint32_t*) {}
#endif

bool fitsFixed(double v)
{
    return v >= double(std::numeric_limits<int>::min()) && v <= double(std::numeric_limits<int>::max());
}

} // namespace

bool draw(QPainter& painter, const QImage& picture, const QTransform& transform, const QRectF& clip)
{
    // Without AVX2 it would gain too little over QPainter to be worth a second, untested path.
    if (!hasAvx2()) return false;
    if (!painter.isActive() || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster ||
        !painter.device() || painter.device()->devType() != QInternal::Image)
        return false;
    auto* target = static_cast<QImage*>(painter.device());
    if (target->format() != QImage::Format_ARGB32_Premultiplied || target->devicePixelRatio() != 1 ||
        picture.format() != QImage::Format_ARGB32_Premultiplied || picture.isNull())
        return false;
    if (painter.hasClipping() || painter.opacity() != 1 || painter.testRenderHint(QPainter::Antialiasing))
        return false;
    const QTransform device = painter.deviceTransform();
    const QTransform full = transform * device;
    if (device.type() > QTransform::TxScale || full.type() != QTransform::TxScale || !(full.m11() > 0) ||
        !(full.m22() > 0))
        return false;
    const QTransform inverse = (QTransform::fromTranslate(1.0 / fixedOne, 1.0 / fixedOne) * full).inverted();
    const double m11 = inverse.m11(), m22 = inverse.m22(), m12 = inverse.m12(), m21 = inverse.m21();
    const double dx = inverse.dx(), dy = inverse.dy();
    if (m12 != 0 || m21 != 0 || !(m11 * m11 < 1e4) || !(m22 * m22 < 1e4) || !(m11 * m11 > 1.0 / fixedOne) ||
        !(m22 * m22 > 1.0 / fixedOne) || !(std::abs(dx) < 1e4) || !(std::abs(dy) < 1e4))
        return false;
    const int step = int(m11 * fixedOne);
    if (step <= 0 || step > 2 * fixedOne) return false;

    // The pixels written: the picture's rectangle and the clip's, each rounded to whole pixels, in the target.
    const QPoint c1 = device.map(clip.topLeft()).toPoint(), c2 = device.map(clip.bottomRight()).toPoint();
    const QRect clipped = QRect::span(c1, c2).adjusted(0, 0, -1, -1);
    const QPointF p1 = full.map(QPointF(0, 0)), p2 = full.map(QPointF(picture.width(), picture.height()));
    const QRect covered(QPoint(qRound(p1.x()), qRound(p1.y())), QPoint(qRound(p2.x()) - 1, qRound(p2.y()) - 1));
    const QRect area = covered.intersected(clipped).intersected(target->rect());
    if (area.isEmpty()) return true;

    const double from = (m21 * (area.top() + 0.5) + m11 * (area.left() + 0.5) + dx) * fixedOne;
    const double to = (m21 * (area.bottom() + 0.5) + m11 * (area.right() + 0.5) + dx) * fixedOne;
    const double top = (m22 * (area.top() + 0.5) + m12 * (area.left() + 0.5) + dy) * fixedOne;
    const double bottom = (m22 * (area.bottom() + 0.5) + m12 * (area.right() + 0.5) + dy) * fixedOne;
    if (!fitsFixed(from) || !fitsFixed(to + double(step) * runLength) || !fitsFixed(top) || !fitsFixed(bottom))
        return false;

    // The columns are the same for every row.
    std::vector<Run> runs;
    int most = 0;
    for (int x = area.left(); x <= area.right(); x += runLength) {
        Run run;
        run.x = x;
        run.length = std::min(runLength, area.right() + 1 - x);
        const int fx = int((m21 * (area.top() + 0.5) + m11 * (x + 0.5) + dx) * fixedOne) - fixedOne / 2;
        run.first = fx >> 16;
        run.count = int((int64_t(run.length) * step + fixedOne - 1) / fixedOne) + 2;
        run.at.resize(std::size_t(run.length));
        run.weights.resize(std::size_t(run.length) * 8);
        int g = fx - run.first * fixedOne;
        for (int i = 0; i < run.length; ++i, g += step) {
            run.at[std::size_t(i)] = std::min(g >> 16, run.count - 2);
            const auto w = uint16_t((g & 0xffff) >> 8);
            std::fill_n(run.weights.begin() + i * 8, 4, uint16_t(256 - w));
            std::fill_n(run.weights.begin() + i * 8 + 4, 4, w);
        }
        most = std::max(most, run.count);
        runs.push_back(std::move(run));
    }

    // Two more for the last pair and for loads of whole pairs.
    std::vector<Mixed> mixed(std::size_t(most) + 2);
    const int width = picture.width(), height = picture.height();
    const auto* pixels = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int fy = int((m22 * (y + 0.5) + m12 * (area.left() + 0.5) + dy) * fixedOne) - fixedOne / 2;
        int y1 = fy >> 16, y2 = y1 + 1;
        if (y1 < 0) y1 = y2 = 0;
        else if (y1 >= height - 1) y1 = y2 = height - 1;
        const int low = (fy & 0xffff) >> 8;
        const auto* row1 = reinterpret_cast<const uint32_t*>(pixels + y1 * stride);
        const auto* row2 = reinterpret_cast<const uint32_t*>(pixels + y2 * stride);
        // The pixels the painter itself draws into: asking for writable rows could detach a shared image.
        auto* out = reinterpret_cast<uint32_t*>(const_cast<uchar*>(target->constScanLine(y)));
        for (const Run& run : runs) {
            mixRowsAvx2(row1, row2, width, run, low, 256 - low, mixed.data());
            mixColumnsAvx2(mixed.data(), run, out + run.x);
        }
    }
    return true;
}

} // namespace MediaKit::SmoothScaling
