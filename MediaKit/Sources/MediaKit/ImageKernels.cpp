#include <MediaKit/ImageKernels.h>

#include <MediaKit/FFmpegSupport.h>

#include <AsyncKit/Cores.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include <sched.h>
#include <vector>

namespace MediaKit::ImageKernels {

namespace {

// Helper threads for the kernels, started on first use and kept: starting threads for every frame costs more
// than a small kernel does. A call's rows are cut into a few pieces per core, taken one at a time by whoever
// is free, the caller included, so a core busy with other work holds up only the piece it has. The caller
// never waits for a helper to start, so a kernel called from within a piece cannot deadlock.
class Helpers {
public:
    struct Job {
        const std::function<void(int, int)>* work = nullptr;
        int rows = 0, perPiece = 1, pieces = 0;
        std::atomic<int> next{0}, done{0};
        std::mutex failing;
        std::exception_ptr failure;  // the first piece's exception, thrown again by the caller

        void run()
        {
            for (int piece; (piece = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
                const int first = piece * perPiece;
                // A piece that throws still counts as done: the caller must not leave while others run.
                try {
                    (*work)(first, std::min(rows, first + perPiece));
                } catch (...) {
                    std::lock_guard lock(failing);
                    if (!failure) failure = std::current_exception();
                }
                if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == pieces) done.notify_all();
            }
        }

        bool taken() const { return next.load(std::memory_order_relaxed) >= pieces; }

        void wait()
        {
            for (int d = done.load(std::memory_order_acquire); d != pieces; d = done.load(std::memory_order_acquire))
                done.wait(d, std::memory_order_acquire);
        }
    };

    static Helpers& shared()
    {
        // Never destroyed: the helpers wait for work as long as the process lives.
        static Helpers* helpers = new Helpers(AsyncKit::usableCores() - 1);
        return *helpers;
    }

    int count() const { return count_; }

    void post(const std::shared_ptr<Job>& job, int wanted)
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(job);
        }
        for (int i = 0; i < wanted; ++i) wake_.notify_one();
    }

    void retire(const std::shared_ptr<Job>& job)
    {
        std::lock_guard lock(mutex_);
        jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
    }

private:
    explicit Helpers(int count) : count_(count)
    {
        for (int i = 0; i < count; ++i) std::thread([this] { serve(); }).detach();
    }

    void serve()
    {
        // Made by whichever thread first asks for help: not that thread's policy, if it gave way for a while.
        sched_param usual{};
        sched_setscheduler(0, SCHED_OTHER, &usual);
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !jobs_.empty(); });
                job = jobs_.front();
                if (job->taken()) {
                    jobs_.pop_front();
                    continue;
                }
            }
            job->run();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> jobs_;
    int count_;
};

} // namespace

void parallelRows(int rows, int64_t workPerRow, const std::function<void(int, int)>& work)
{
    if (rows <= 0) return;
    Helpers& helpers = Helpers::shared();
    const int cores = helpers.count() + 1;
    const int64_t total = int64_t(rows) * std::max<int64_t>(1, workPerRow);
    const int pieces = int(std::clamp<int64_t>(total / 65536, 1, std::min(cores * 8, rows)));
    if (pieces <= 1 || cores <= 1) {
        work(0, rows);
        return;
    }
    auto job = std::make_shared<Helpers::Job>();
    job->work = &work;
    job->rows = rows;
    job->perPiece = (rows + pieces - 1) / pieces;
    job->pieces = (rows + job->perPiece - 1) / job->perPiece;
    helpers.post(job, std::min(cores - 1, job->pieces - 1));
    job->run();
    helpers.retire(job);
    job->wait();
    if (job->failure) std::rethrow_exception(job->failure);
}

Frame turned(const Frame& frame, int turns)
{
    turns &= 3;
    if (frame.isNull() || turns == 0) return frame;
    const int w = frame.width(), h = frame.height();
    const bool odd = turns & 1;
    Frame out(odd ? h : w, odd ? w : h, frame.format());
    out.tags = frame.tags;
    const int bpp = frame.bytesPerPixel();
    parallelRows(out.height(), out.width(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t* dst = out.row(y);
            for (int x = 0; x < out.width(); ++x) {
                // The source pixel that lands at (x, y) after turning clockwise.
                int sx, sy;
                switch (turns) {
                case 1: sx = y; sy = h - 1 - x; break;
                case 2: sx = w - 1 - x; sy = h - 1 - y; break;
                default: sx = w - 1 - y; sy = x; break;
                }
                std::memcpy(dst + x * bpp, frame.row(sy) + sx * bpp, bpp);
            }
        }
    });
    return out;
}

Frame mirrored(const Frame& frame)
{
    if (frame.isNull()) return frame;
    Frame out = Frame::unfilled(frame.width(), frame.height(), frame.format());
    out.tags = frame.tags;
    const int w = frame.width(), bpp = frame.bytesPerPixel();
    parallelRows(out.height(), w, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uint8_t* in = frame.row(y);
            uint8_t* dst = out.row(y);
            for (int x = 0; x < w; ++x) std::memcpy(dst + x * bpp, in + (w - 1 - x) * bpp, bpp);
        }
    });
    return out;
}

Frame halved(const Frame& frame)
{
    if (frame.isNull() || frame.format() != Frame::Format::bgra8 || frame.width() < 2 || frame.height() < 2)
        return frame;
    Frame out = Frame::unfilled(frame.width() / 2, frame.height() / 2);
    out.tags = frame.tags;
    for (int y = 0; y < out.height(); ++y) {
        const uint8_t* a = frame.row(2 * y);
        const uint8_t* b = frame.row(2 * y + 1);
        uint8_t* o = out.row(y);
        for (int x = 0; x < out.width(); ++x, a += 8, b += 8, o += 4)
            for (int c = 0; c < 4; ++c) o[c] = uint8_t((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
    }
    return out;
}

Frame scaled(const Frame& frame, int width, int height)
{
    if (frame.isNull() || width < 1 || height < 1) return {};
    if (width == frame.width() && height == frame.height()) return frame;
    const AVPixelFormat format = frame.format() == Frame::Format::bgra8 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGBA64LE;
    const bool shrinking = width < frame.width() || height < frame.height();
    // One scaler per thread, kept while the sizes stay: a frame loop scales every frame the same way.
    struct Cached {
        SwsContext* context = nullptr;
        int key[5] = {};
        ~Cached() { sws_freeContext(context); }
    };
    thread_local Cached cached;
    const int key[5] = {frame.width(), frame.height(), width, height, int(format)};
    if (!cached.context || !std::equal(key, key + 5, cached.key)) {
        sws_freeContext(cached.context);
        SwsContext* context = sws_alloc_context();
        av_opt_set_int(context, "srcw", frame.width(), 0);
        av_opt_set_int(context, "srch", frame.height(), 0);
        av_opt_set_int(context, "src_format", format, 0);
        av_opt_set_int(context, "dstw", width, 0);
        av_opt_set_int(context, "dsth", height, 0);
        av_opt_set_int(context, "dst_format", format, 0);
        av_opt_set_int(context, "sws_flags", (shrinking ? SWS_LANCZOS : SWS_BILINEAR) | SWS_ACCURATE_RND, 0);
        av_opt_set_int(context, "threads", 0, 0);
        if (sws_init_context(context, nullptr, nullptr) < 0) {
            sws_freeContext(context);
            context = nullptr;
        }
        cached.context = context;
        std::copy(key, key + 5, cached.key);
    }
    Frame out(width, height, frame.format());
    out.tags = frame.tags;
    if (cached.context) {
        detail::FramePtr src = detail::wrap(frame);
        detail::FramePtr dst = detail::wrap(out);
        sws_scale_frame(cached.context, dst.get(), src.get());
    }
    return out;
}

namespace {

// The rounded mean of a box's sum, (sum + span / 2) / span, four at a time: in floats, (n + 0.5) / span lies at
// least 0.5 / span from the next whole number while the product's error stays far below that (sums under 2^23).
struct Mean {
    __m128i half;
    __m128 scale;

    explicit Mean(int span) : half(_mm_set1_epi32(span / 2)), scale(_mm_set1_ps(1.f / float(span))) {}

    __m128i operator()(__m128i sums) const
    {
        const __m128 n = _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(sums, half)), _mm_set1_ps(0.5f));
        return _mm_cvttps_epi32(_mm_mul_ps(n, scale));
    }
};

inline __m128i widened(const uint8_t* pixel)
{
    int32_t bytes;
    std::memcpy(&bytes, pixel, 4);
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
}

inline void narrowed(__m128i values, uint8_t* pixel)
{
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(values, values), values);
    const int32_t bytes = _mm_cvtsi128_si32(packed);
    std::memcpy(pixel, &bytes, 4);
}

// The passes are built twice: where the processor has AVX, its encoding of the same instructions is taken. The
// older one was measured three times slower here whenever the wide registers' upper halves were left in use.
// One box pass along a row of w BGRA pixels with radius r, the edge pixels repeated beyond it.
[[gnu::target_clones("avx2", "default")]] void boxRow(const uint8_t* in, uint8_t* out, int w, int r, const Mean& mean)
{
    const auto at = [&](int x) { return in + std::clamp(x, 0, w - 1) * 4; };
    __m128i sums = _mm_setzero_si128();
    for (int i = -r; i <= r; ++i) sums = _mm_add_epi32(sums, widened(at(i)));
    // Only near the ends does the box reach past an edge: between them it is read without clamping.
    const int first = std::min(r, w), last = std::max(first, w - r - 1);
    int x = 0;
    for (; x < first; ++x, out += 4) {
        narrowed(mean(sums), out);
        sums = _mm_sub_epi32(_mm_add_epi32(sums, widened(at(x + r + 1))), widened(at(x - r)));
    }
    for (const uint8_t *add = in + (x + r + 1) * 4, *drop = in + (x - r) * 4; x < last; ++x, out += 4, add += 4, drop += 4) {
        narrowed(mean(sums), out);
        sums = _mm_sub_epi32(_mm_add_epi32(sums, widened(add)), widened(drop));
    }
    for (; x < w; ++x, out += 4) {
        narrowed(mean(sums), out);
        sums = _mm_sub_epi32(_mm_add_epi32(sums, widened(at(x + r + 1))), widened(at(x - r)));
    }
}

// Two rows of w BGRA pixels mixed, b weighted k / 256: (a × (256 − k) + b × k + 128) / 256 for each value.
[[gnu::target_clones("avx2", "default")]] void mixRow(const uint8_t* a, const uint8_t* b, uint8_t* out, int w, int k)
{
    const __m128i zero = _mm_setzero_si128(), ka = _mm_set1_epi16(int16_t(256 - k)), kb = _mm_set1_epi16(int16_t(k));
    const __m128i half = _mm_set1_epi16(128);
    const auto mix = [&](__m128i x, __m128i y) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, ka), _mm_mullo_epi16(y, kb)), half), 8);
    };
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x * 4));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x * 4));
        const __m128i low = mix(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_packus_epi16(low, high));
    }
    for (int i = x * 4; i < w * 4; ++i) out[i] = uint8_t((a[i] * (256 - k) + b[i] * k + 128) >> 8);
}

constexpr int downBytes = 128;

// One box pass down the columns of a band `bytes` wide (a multiple of 16, at most downBytes) and h rows high,
// row after row, so that memory is read in order.
[[gnu::target_clones("avx2", "default")]] void boxDown(const uint8_t* in, uint8_t* out, std::ptrdiff_t stride,
                                                      int bytes, int h, int r, const Mean& mean)
{
    __m128i sums[downBytes / 4];
    const auto at = [&](int y) { return in + std::clamp(y, 0, h - 1) * stride; };
    const int chunks = bytes / 16;
    const __m128i zero = _mm_setzero_si128();
    // Sixteen bytes become four registers of four 32-bit values.
    const auto widen = [&](const uint8_t* p, __m128i (&v)[4]) {
        const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i low = _mm_unpacklo_epi8(bytes16, zero), high = _mm_unpackhi_epi8(bytes16, zero);
        v[0] = _mm_unpacklo_epi16(low, zero);
        v[1] = _mm_unpackhi_epi16(low, zero);
        v[2] = _mm_unpacklo_epi16(high, zero);
        v[3] = _mm_unpackhi_epi16(high, zero);
    };
    for (int k = 0; k < chunks * 4; ++k) sums[k] = zero;
    for (int i = -r; i <= r; ++i) {
        const uint8_t* row = at(i);
        for (int c = 0; c < chunks; ++c) {
            __m128i v[4];
            widen(row + c * 16, v);
            for (int k = 0; k < 4; ++k) sums[c * 4 + k] = _mm_add_epi32(sums[c * 4 + k], v[k]);
        }
    }
    for (int y = 0; y < h; ++y, out += stride) {
        const uint8_t* add = at(y + r + 1);
        const uint8_t* drop = at(y - r);
        for (int c = 0; c < chunks; ++c) {
            __m128i* s = sums + c * 4;
            const __m128i low = _mm_packs_epi32(mean(s[0]), mean(s[1]));
            const __m128i high = _mm_packs_epi32(mean(s[2]), mean(s[3]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c * 16), _mm_packus_epi16(low, high));
            __m128i a[4], d[4];
            widen(add + c * 16, a);
            widen(drop + c * 16, d);
            for (int k = 0; k < 4; ++k) s[k] = _mm_sub_epi32(_mm_add_epi32(s[k], a[k]), d[k]);
        }
    }
}

} // namespace

namespace {

// The source pixels each of `count` output pixels covers along one side, with the share of each (all shares of
// a fully covered output pixel add up to 1): the picture's `length` pixels lie over [offset, offset + length × scale).
struct Taps {
    std::vector<int> first, count;
    std::vector<std::size_t> at;
    std::vector<float> share;
    std::vector<float> covered;  // the sum of each output pixel's shares

    Taps(int outputs, int length, double offset, double scale)
        : first(std::size_t(outputs)), count(std::size_t(outputs)), at(std::size_t(outputs)),
          covered(std::size_t(outputs))
    {
        for (int i = 0; i < outputs; ++i) {
            const double from = std::max((i - offset) / scale, 0.0), to = std::min((i + 1 - offset) / scale, double(length));
            at[i] = share.size();
            first[i] = 0;
            count[i] = 0;
            covered[i] = 0;
            if (!(to > from)) continue;
            const int k0 = std::clamp(int(std::floor(from)), 0, length - 1);
            const int k1 = std::clamp(int(std::ceil(to)), k0 + 1, length);
            first[i] = k0;
            count[i] = k1 - k0;
            double sum = 0;
            for (int k = k0; k < k1; ++k) {
                const double part = std::max(0.0, std::min(to, k + 1.0) - std::max(from, double(k))) * scale;
                share.push_back(float(part));
                sum += part;
            }
            covered[i] = float(std::min(sum, 1.0));
        }
    }
};

} // namespace

Frame shrunkOnto(const Frame& picture, int width, int height, double x, double y, double scale)
{
    Frame out = Frame::unfilled(width, height);
    if (out.isNull()) return out;
    out.fill(0, 0, 0, 255);
    if (picture.isNull() || picture.format() != Frame::Format::bgra8 || !(scale > 0) || !std::isfinite(scale)
        || !std::isfinite(x) || !std::isfinite(y))
        return out;
    scale = std::min(scale, 1.0);
    const Taps across(width, picture.width(), x, scale), down(height, picture.height(), y, scale);
    parallelRows(height, int64_t(picture.width()) * 4, [&](int y0, int y1) {
        std::vector<float> row(std::size_t(width) * 4), sum(std::size_t(width) * 4);
        for (int j = y0; j < y1; ++j) {
            if (down.count[j] == 0) continue;
            std::fill(sum.begin(), sum.end(), 0.0f);
            for (int n = 0; n < down.count[j]; ++n) {
                const float weight = down.share[down.at[j] + n];
                const uint8_t* in = picture.row(down.first[j] + n);
                for (int i = 0; i < width; ++i) {
                    float b = 0, g = 0, r = 0, a = 0;
                    const float* shares = across.share.data() + across.at[i];
                    const uint8_t* p = in + across.first[i] * 4;
                    for (int k = 0; k < across.count[i]; ++k, p += 4) {
                        b += shares[k] * p[0];
                        g += shares[k] * p[1];
                        r += shares[k] * p[2];
                        a += shares[k] * p[3];
                    }
                    row[i * 4] = b;
                    row[i * 4 + 1] = g;
                    row[i * 4 + 2] = r;
                    row[i * 4 + 3] = a;
                }
                for (int i = 0; i < width * 4; ++i) sum[i] += weight * row[i];
            }
            uint8_t* o = out.row(j);
            for (int i = 0; i < width; ++i) {
                // What the picture leaves uncovered is opaque black.
                const float black = 255.0f * (1.0f - across.covered[i] * down.covered[j]);
                for (int c = 0; c < 4; ++c) {
                    const float v = sum[i * 4 + c] + (c == 3 ? black : 0.0f);
                    o[i * 4 + c] = uint8_t(std::clamp(std::lround(v), 0L, 255L));
                }
            }
        }
    });
    return out;
}

Frame blurred(const Frame& frame, double sigma)
{
    return blurred(frame, sigma, QRect(0, 0, frame.width(), frame.height()));
}

Frame blurred(const Frame& frame, double sigma, const QRect& within)
{
    return blurredMix(frame, Frame(), 0, sigma, within);
}

namespace {

// Whether every pixel of a row of w BGRA pixels has alpha 255.
[[gnu::target_clones("avx2", "default")]] bool opaqueRow(const uint8_t* row, int w)
{
    __m128i all = _mm_set1_epi32(-1);
    int x = 0;
    for (; x + 4 <= w; x += 4) all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4)));
    uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), all);
    uint32_t alpha = lanes[0] & lanes[1] & lanes[2] & lanes[3];
    for (; x < w; ++x) alpha &= uint32_t(row[x * 4 + 3]) << 24;
    return alpha >> 24 == 0xff;
}

// The blur of the part of `frame` (mixed with `over` at k / 256) into `into` at `at`. When `opaque` is given, both
// pictures are looked at in the part as the rows are read, and nothing is written into `into` unless both are
// opaque there.
bool blurInto(const Frame& frame, const Frame& over, int k, double sigma, const QRect& part, Frame& into, QPoint at,
              bool opaque)
{
    const int w = part.width(), h = part.height();
    const auto overRow = [&](int y) { return over.row(part.y() + y) + part.x() * 4; };
    if (!(sigma > 0.3)) {
        if (opaque) {
            std::atomic<bool> seen = true;
            parallelRows(h, w, [&](int y0, int y1) {
                for (int y = y0; y < y1 && seen.load(std::memory_order_relaxed); ++y)
                    if (!opaqueRow(frame.row(part.y() + y) + part.x() * 4, w) || !opaqueRow(overRow(y), w))
                        seen = false;
            });
            if (!seen) return false;
        }
        for (int y = 0; y < h; ++y) {
            uint8_t* row = into.row(at.y() + y) + at.x() * 4;
            std::memcpy(row, frame.row(part.y() + y) + part.x() * 4, std::size_t(w) * 4);
            if (k > 0) mixRow(row, overRow(y), row, w, k);
        }
        return true;
    }
    // Three boxes of width 2r+1 have the variance of a Gaussian with sigma² = (span² − 1) / 4.
    const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const Mean mean(2 * r + 1);
    // The three passes along each row, then the three down each band of columns, are done on one row or band
    // at a time in buffers that stay in the cache: the picture itself is read and written once each way.
    Frame across = Frame::unfilled(w, h);  // every pixel is written
    std::atomic<bool> seen = true;
    parallelRows(h, int64_t(w) * 3, [&](int y0, int y1) {
        std::vector<uint8_t> a(std::size_t(w) * 4), b(a.size());
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = frame.row(part.y() + y) + part.x() * 4;
            if (opaque && (!opaqueRow(row, w) || !opaqueRow(overRow(y), w))) {
                seen = false;
                return;
            }
            if (k > 0) {
                mixRow(row, overRow(y), b.data(), w, k);
                row = b.data();
            }
            boxRow(row, a.data(), w, r, mean);
            boxRow(a.data(), b.data(), w, r, mean);
            boxRow(b.data(), across.row(y), w, r, mean);
        }
    });
    if (!seen) return false;
    // Down the columns a band at a time, copied into a buffer of its own: walking the picture itself, every row
    // would be on another page.
    constexpr int band = downBytes / 4;
    constexpr std::ptrdiff_t stride = downBytes;
    const int bands = (w + band - 1) / band;
    parallelRows(bands, int64_t(h) * band * 3, [&](int b0, int b1) {
        std::vector<uint8_t> a(std::size_t(h) * stride), b(a.size());
        for (int i = b0; i < b1; ++i) {
            const int x0 = i * band, n = std::min(band, w - x0);
            // Columns past the picture's edge are summed too, each on its own, and never copied out.
            const int bytes = (n * 4 + 15) / 16 * 16;
            for (int y = 0; y < h; ++y) std::memcpy(a.data() + y * stride, across.row(y) + x0 * 4, std::size_t(n) * 4);
            boxDown(a.data(), b.data(), stride, bytes, h, r, mean);
            boxDown(b.data(), a.data(), stride, bytes, h, r, mean);
            boxDown(a.data(), b.data(), stride, bytes, h, r, mean);
            for (int y = 0; y < h; ++y)
                std::memcpy(into.row(at.y() + y) + (at.x() + x0) * 4, b.data() + y * stride, std::size_t(n) * 4);
        }
    });
    return true;
}

} // namespace

Frame blurredMix(const Frame& frame, const Frame& over, double weight, double sigma, const QRect& within)
{
    const QRect part = within.intersected(QRect(0, 0, frame.width(), frame.height()));
    if (frame.isNull() || part.isEmpty()) return {};
    // Weighed in 256ths; the second picture must hold the part too.
    const int k = over.isNull() || !QRect(0, 0, over.width(), over.height()).contains(part) ||
                          over.format() != Frame::Format::bgra8
                      ? 0
                      : std::clamp(int(std::lround(weight * 256)), 0, 256);
    if (frame.format() != Frame::Format::bgra8 || !(sigma > 0.3)) {
        Frame copy;
        if (part.size() == QSize(frame.width(), frame.height())) copy = frame.copy();
        else copy = Frame::fromImage(frame.image().copy(part));
        copy.tags = frame.tags;
        if (k > 0)
            for (int y = 0; y < part.height(); ++y)
                mixRow(copy.row(y), over.row(part.y() + y) + part.x() * 4, copy.row(y), part.width(), k);
        return copy;
    }
    Frame out = Frame::unfilled(part.width(), part.height());  // every pixel is written
    out.tags = frame.tags;
    blurInto(frame, over, k, sigma, part, out, {0, 0}, false);
    return out;
}

bool blurredOpaqueMix(const Frame& frame, const Frame& over, double weight, double sigma, const QRect& within,
                      Frame& into, QPoint at)
{
    const QRect part = within.intersected(QRect(0, 0, frame.width(), frame.height()));
    const auto holds = [&](const Frame& f, const QRect& r) {
        return !f.isNull() && f.format() == Frame::Format::bgra8 && QRect(0, 0, f.width(), f.height()).contains(r);
    };
    if (part.isEmpty() || part != within || !holds(frame, part) || !holds(over, part) ||
        !holds(into, QRect(at, part.size())))
        return false;
    const int k = std::clamp(int(std::lround(weight * 256)), 0, 256);
    return blurInto(frame, over, k, sigma, part, into, at, true);
}

void applyColourMatrix(Frame& frame, const ColourMatrix& m)
{
    if (frame.isNull() || frame.format() != Frame::Format::bgra8) return;
    parallelRows(frame.height(), frame.width(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t* p = frame.row(y);
            for (int x = 0; x < frame.width(); ++x, p += 4) {
                const float in[4] = {p[2] / 255.f, p[1] / 255.f, p[0] / 255.f, p[3] / 255.f};
                float out[4];
                for (int r = 0; r < 4; ++r)
                    out[r] = std::clamp(m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2] + m[r][3] * in[3] + m[r][4],
                                        0.f, 1.f);
                const float alpha = out[3];
                p[3] = uint8_t(std::lround(alpha * 255));
                // Premultiplied colour can never exceed alpha.
                p[2] = uint8_t(std::lround(std::min(out[0], alpha) * 255));
                p[1] = uint8_t(std::lround(std::min(out[1], alpha) * 255));
                p[0] = uint8_t(std::lround(std::min(out[2], alpha) * 255));
            }
        }
    });
}

void applyLookupTable(Frame& frame, const std::vector<float>& table, int d)
{
    if (frame.isNull() || frame.format() != Frame::Format::bgra8 || d < 2 ||
        table.size() < std::size_t(d) * d * d * 3)
        return;
    parallelRows(frame.height(), frame.width() * 8, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t* p = frame.row(y);
            for (int x = 0; x < frame.width(); ++x, p += 4) {
                const float s[3] = {p[2] / 255.f * (d - 1), p[1] / 255.f * (d - 1), p[0] / 255.f * (d - 1)};
                int lo[3], hi[3];
                float f[3];
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::min(static_cast<int>(s[i]), d - 1);
                    hi[i] = std::min(lo[i] + 1, d - 1);
                    f[i] = s[i] - lo[i];
                }
                auto e = [&](int r, int g, int b, int c) { return table[(r + std::size_t(d) * (g + std::size_t(d) * b)) * 3 + c]; };
                for (int c = 0; c < 3; ++c) {
                    auto red = [&](int g, int b) { return e(lo[0], g, b, c) + (e(hi[0], g, b, c) - e(lo[0], g, b, c)) * f[0]; };
                    const float g0 = red(lo[1], lo[2]) + (red(hi[1], lo[2]) - red(lo[1], lo[2])) * f[1];
                    const float g1 = red(lo[1], hi[2]) + (red(hi[1], hi[2]) - red(lo[1], hi[2])) * f[1];
                    const float v = std::clamp(g0 + (g1 - g0) * f[2], 0.f, 1.f);
                    p[2 - c] = uint8_t(std::lround(v * 255));
                }
            }
        }
    });
}

void applyMask(Frame& frame, const Frame& mask)
{
    if (frame.isNull() || mask.isNull() || frame.format() != Frame::Format::bgra8 ||
        mask.format() != Frame::Format::bgra8 || mask.width() != frame.width() || mask.height() != frame.height())
        return;
    parallelRows(frame.height(), frame.width(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t* p = frame.row(y);
            const uint8_t* m = mask.row(y);
            for (int x = 0; x < frame.width(); ++x)
                for (int c = 0; c < 4; ++c) p[x * 4 + c] = uint8_t((p[x * 4 + c] * m[x * 4 + 3] + 127) / 255);
        }
    });
}

} // namespace MediaKit::ImageKernels
