/*
 * Turns decoded FFmpeg frames into pictures, and 8-bit pictures back into 4:2:0 planes. On the way
 * in, a frame's colour tags choose the route: the general one goes through convert and this
 * thread's kept swscale context, while limited-range 10-bit 4:2:0 frames that need the usual look
 * go from their planes straight to the tone mapper. On the way out, toYuv420 takes rows in pairs,
 * lets the SSE2 loop do whole groups of eight pixels and hands the remaining columns to the scalar
 * loop. Both loops share the same integer weights and rounding, so the seam between them does not
 * show.
 */
#include <MediaKit/FrameConversion.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/ImageKernels.h>
#include <MediaKit/ToneMapper.h>
#include <MediaKit/UsualLook.h>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace MediaKit::detail {

namespace {

// One scaler per thread, kept while frames keep their shape: making one costs more than converting a frame.
struct Scaler {
    // Owned here: get replaces it when the shape changes, and the destructor frees it when the
    // thread ends. The fields below describe the frame it was built for and mean nothing while it
    // is null.
    SwsContext* context = nullptr;
    int width = 0, height = 0, source = -1;
    Frame::Format format = Frame::Format::bgra8;
    ColorTags tags;
    ~Scaler() { sws_freeContext(context); }

    SwsContext* get(const AVFrame* frame, Frame::Format out, const ColorTags& colours)
    {
        // Colour tags belong to the key as much as size and format do, since the matrix and range
        // are set into the context. Without them a BT.601 frame after a BT.709 one of the same
        // size would be converted with the wrong matrix.
        if (context && width == frame->width && height == frame->height && source == frame->format &&
            format == out && tags == colours)
            return context;
        sws_freeContext(context);
        context = sws_alloc_context();
        av_opt_set_int(context, "srcw", frame->width, 0);
        av_opt_set_int(context, "srch", frame->height, 0);
        av_opt_set_int(context, "src_format", frame->format, 0);
        // Output size equals input size, so swscale changes format and upsamples chroma but never
        // resizes the picture.
        av_opt_set_int(context, "dstw", frame->width, 0);
        av_opt_set_int(context, "dsth", frame->height, 0);
        av_opt_set_int(context, "dst_format", out == Frame::Format::bgra8 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGBA64LE, 0);
        av_opt_set_int(context, "sws_flags",
                       SWS_BILINEAR, 0);
        // 8-bit pictures take swscale's direct converter, which on one thread costs less than waking every
        // core for a slice of each picture; pictures are decoded ahead on threads of their own anyway.
        av_opt_set_int(context, "threads", out == Frame::Format::bgra8 ? 1 : 0, 0);
        // On failure the pointer goes back to null, so the next call tries again instead of
        // matching a half-built context. The key fields are stored only after success.
        if (sws_init_context(context, nullptr, nullptr) < 0) {
            sws_freeContext(context);
            context = nullptr;
            return nullptr;
        }
        // swscale assumes BT.601 unless told; use the frame's own matrix and range.
        const int* table = sws_getCoefficients(swsMatrix(colours.matrix));
        // The source range follows the frame, while the destination is always full range (the 1
        // after the second table). Brightness 0 and contrast and saturation of 1 << 16, which is
        // 1.0 in 16.16 fixed point, leave the picture otherwise unchanged.
        sws_setColorspaceDetails(context, table, colours.range == ColorTags::Range::full ? 1 : 0, table, 1, 0,
                                 1 << 16, 1 << 16);
        width = frame->width;
        height = frame->height;
        source = frame->format;
        format = out;
        tags = colours;
        return context;
    }
};

Frame convert(const AVFrame* frame, Frame::Format format, const ColorTags& tags)
{
    // Being thread_local, the context needs no lock, though each thread that converts frames keeps
    // one of its own.
    thread_local Scaler scaler;
    SwsContext* context = scaler.get(frame, format, tags);
    // The scaler writes every pixel; only without one does the picture stay as made (black).
    Frame out = context ? Frame::unfilled(frame->width, frame->height, format) : Frame(frame->width, frame->height, format);
    if (out.isNull()) return out;
    if (context) {
        FramePtr dst = wrap(out);
        sws_scale_frame(context, dst.get(), frame);
    }
    out.tags = tags;
    // The primaries, transfer and matrix still describe the source, but swscale has already
    // stretched the values to full range. Keeping a limited tag would invite a second expansion
    // later.
    out.tags.range = ColorTags::Range::full;
    return out;
}


ColorTags tagsOfFrame(const AVFrame* frame)
{
    return tagsOf(frame->color_primaries, frame->color_trc, frame->colorspace, frame->color_range, frame->height);
}

} // namespace

Frame decodedPicture(const AVFrame* frame)
{
    const ColorTags tags = tagsOfFrame(frame);
    // A kind means the colours still need tone or gamut mapping, so 16 bits are kept for that
    // later step; without one, 8 bits are enough.
    return convert(frame, UsualLook::kind(tags) ? Frame::Format::rgba16 : Frame::Format::bgra8, tags);
}

Frame relabelledPicture(const AVFrame* frame)
{
    // The stored code values taken for BT.709 ones: its matrix and range kept, nothing else converted.
    ColorTags tags;
    tags.range = tagsOfFrame(frame).range;
    return convert(frame, Frame::Format::bgra8, tags);
}

Frame usualPicture(const AVFrame* frame, int turns)
{
    // Keeps the low two bits, so any count of quarter turns lands in 0 to 3: 5 becomes 1, and -1
    // becomes 3.
    turns &= 3;
    const ColorTags tags = tagsOfFrame(frame);
    const auto kind = UsualLook::kind(tags);
    // The direct route reads 16-bit samples from three planes and expects limited range. Frames of
    // another layout or range, and those that need no mapping, take the general route and are
    // turned afterwards.
    if (!kind || frame->format != AV_PIX_FMT_YUV420P10LE || tags.range != ColorTags::Range::limited)
        return UsualLook::upright(decodedPicture(frame), turns);
    detail::ToneMapper::YCbCr matrix;
    if (tags.matrix == ColorTags::Matrix::bt2020) matrix = {0.2627, 0.0593};
    else if (tags.matrix == ColorTags::Matrix::bt601) matrix = {0.299, 0.114};
    const detail::ToneMapper mapper(*kind, matrix);
    // An odd number of quarter turns swaps the sides: a 1920 × 1080 frame turned once needs a
    // picture 1080 wide and 1920 high.
    const bool across = (turns & 1) != 0;
    // Every pixel is written below.
    Frame out = Frame::unfilled(across ? frame->height : frame->width, across ? frame->width : frame->height);
    if (out.isNull()) return out;
    out.tags = ColorTags::bt709Rgb();
    detail::ToneMapper::Planes in;
    in.luma = reinterpret_cast<const uint16_t*>(frame->data[0]);
    in.cb = reinterpret_cast<const uint16_t*>(frame->data[1]);
    in.cr = reinterpret_cast<const uint16_t*>(frame->data[2]);
    // FFmpeg counts linesize in bytes, while these strides count 16-bit samples: 3840 bytes become
    // 1920.
    in.lumaStride = frame->linesize[0] / 2;
    in.chromaStride = frame->linesize[1] / 2;
    in.width = frame->width;
    in.height = frame->height;
    // Planes has one stride for both chroma planes, so it cannot describe a frame whose Cb and Cr
    // strides differ.
    if (frame->linesize[1] != frame->linesize[2]) {
        // Chroma planes of different strides: row by row, then turned.
        Frame straight = Frame::unfilled(frame->width, frame->height);
        straight.tags = out.tags;
        ImageKernels::parallelRows(frame->height, int64_t(frame->width) * 16, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const auto* luma = reinterpret_cast<const uint16_t*>(frame->data[0] + y * frame->linesize[0]);
                // Two luma rows share one chroma row: rows 6 and 7 both read chroma row 3. The
                // offset is in bytes, so it is added before the cast.
                const auto* cb = reinterpret_cast<const uint16_t*>(frame->data[1] + (y / 2) * frame->linesize[1]);
                const auto* cr = reinterpret_cast<const uint16_t*>(frame->data[2] + (y / 2) * frame->linesize[2]);
                mapper.mapYCbCrRow(luma, cb, cr, frame->width, straight.row(y));
            }
        });
        return ImageKernels::turned(straight, turns);
    }
    // The output stride is measured as the distance between the first two rows. A picture one row
    // high has no second row to measure, so 0 is passed.
    mapper.mapYCbCrPicture(in, turns, out.row(0), out.height() > 1 ? out.row(1) - out.row(0) : 0);
    return out;
}

Frame signalPicture(const AVFrame* frame)
{
    return convert(frame, Frame::Format::rgba16, tagsOfFrame(frame));
}

namespace {

// BT.709 limited range, times 2^14: luma from B, G, R; chroma from the sum of four pixels (hence 2^12).
constexpr int yB = 1016, yG = 10064, yR = 2991;
// Each chroma row of weights sums to zero, so any grey gives exactly 128. For pure blue the sum of
// four pixels is 1020, and (1020 * 1799 + (128 << 14) + (1 << 13)) >> 14 is 240, the top of the
// limited range.
constexpr int uB = 1799, uG = -1387, uR = -412;
constexpr int vB = -165, vG = -1634, vR = 1799;

uint8_t clamped(int v)
{
    return uint8_t(std::clamp(v, 0, 255));
}

uint8_t lumaOf(const uint8_t* p)
{
    // Adds the black level of 16 and half a unit for rounding, both scaled by 2^14, before
    // shifting back. White gives 255 * 14071 + 262144 + 8192 = 3858441, which shifts down to 235;
    // black gives 16.
    return clamped((p[0] * yB + p[1] * yG + p[2] * yR + (16 << 14) + (1 << 13)) >> 14);
}

// One pair of picture rows (the second may be the first again) into a row of each plane, from column `from`.
void pairScalar(const uint8_t* a, const uint8_t* b, int width, int from, uint8_t* y0, uint8_t* y1, uint8_t* u,
                uint8_t* v)
{
    // The start column must be even, or x / 2 would pair the wrong pixels for chroma. The wide
    // loop stops at a multiple of 8, which keeps this true.
    for (int x = from; x < width; x += 2) {
        // With an odd width the last column is its own neighbour: at width 5, x = 4 gives x1 = 4,
        // and that column counts twice in the chroma sum, which therefore still holds four pixels.
        const int x1 = std::min(x + 1, width - 1);
        y0[x] = lumaOf(a + x * 4);
        y1[x] = lumaOf(b + x * 4);
        if (x1 != x) {
            y0[x1] = lumaOf(a + x1 * 4);
            y1[x1] = lumaOf(b + x1 * 4);
        }
        int s[3];
        for (int c = 0; c < 3; ++c) s[c] = a[x * 4 + c] + a[x1 * 4 + c] + b[x * 4 + c] + b[x1 * 4 + c];
        u[x / 2] = clamped((s[0] * uB + s[1] * uG + s[2] * uR + (128 << 14) + (1 << 13)) >> 14);
        v[x / 2] = clamped((s[0] * vB + s[1] * vG + s[2] * vR + (128 << 14) + (1 << 13)) >> 14);
    }
}

#ifdef __SSE2__
// Sums of neighbouring 32-bit lanes of two madd results: (l0 + l1, l2 + l3, h0 + h1, h2 + h3).
inline __m128i pairSums(__m128i lo, __m128i hi)
{
    // madd leaves two lanes per pixel, blue plus green and red plus the zero-weighted alpha, which
    // must still be added. SSE2 has no horizontal add for 32-bit lanes, so the even and the odd
    // lanes are gathered by a float shuffle; the casts only relabel the bits.
    const __m128 l = _mm_castsi128_ps(lo), h = _mm_castsi128_ps(hi);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(l, h, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(l, h, _MM_SHUFFLE(3, 1, 3, 1))));
}

// Luma of four pixels as 32-bit lanes.
inline __m128i luma4(__m128i pixels, __m128i coefficients, __m128i offset)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i sums = pairSums(_mm_madd_epi16(_mm_unpacklo_epi8(pixels, zero), coefficients),
                                  _mm_madd_epi16(_mm_unpackhi_epi8(pixels, zero), coefficients));
    return _mm_srai_epi32(_mm_add_epi32(sums, offset), 14);
}

// Eight pixels of each of two rows; returns the first column not done.
int pairWide(const uint8_t* a, const uint8_t* b, int width, uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i yc = _mm_setr_epi16(yB, yG, yR, 0, yB, yG, yR, 0);
    const __m128i uc = _mm_setr_epi16(uB, uG, uR, 0, uB, uG, uR, 0);
    const __m128i vc = _mm_setr_epi16(vB, vG, vR, 0, vB, vG, vR, 0);
    const __m128i yOffset = _mm_set1_epi32((16 << 14) + (1 << 13));
    const __m128i cOffset = _mm_set1_epi32((128 << 14) + (1 << 13));
    int x = 0;
    // Stops before a load could pass the end of the row: at width 21 it does columns 0 to 15 and
    // returns 16.
    for (; x + 8 <= width; x += 8) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x * 4));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x * 4 + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x * 4));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x * 4 + 16));
        const __m128i ya = _mm_packs_epi32(luma4(a0, yc, yOffset), luma4(a1, yc, yOffset));
        const __m128i yb = _mm_packs_epi32(luma4(b0, yc, yOffset), luma4(b1, yc, yOffset));
        // Eight luma values are packed to bytes twice over, and only the low eight bytes are
        // stored.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(y0 + x), _mm_packus_epi16(ya, ya));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(y1 + x), _mm_packus_epi16(yb, yb));
        // Column sums of the two rows, then of neighbouring pixels: one sum of four per chroma sample.
        const __m128i s0 = _mm_add_epi16(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero));
        const __m128i s1 = _mm_add_epi16(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(b0, zero));
        const __m128i s2 = _mm_add_epi16(_mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b1, zero));
        const __m128i s3 = _mm_add_epi16(_mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b1, zero));
        // Each s register holds two pixels' column sums; shifting by 8 bytes brings the second
        // pixel onto the first. A channel sum reaches at most 4 * 255 = 1020, so it fits the
        // signed 16-bit lanes that madd needs.
        const __m128i q01 = _mm_unpacklo_epi64(_mm_add_epi16(s0, _mm_srli_si128(s0, 8)),
                                               _mm_add_epi16(s1, _mm_srli_si128(s1, 8)));
        const __m128i q23 = _mm_unpacklo_epi64(_mm_add_epi16(s2, _mm_srli_si128(s2, 8)),
                                               _mm_add_epi16(s3, _mm_srli_si128(s3, 8)));
        const __m128i cu = _mm_srai_epi32(
            _mm_add_epi32(pairSums(_mm_madd_epi16(q01, uc), _mm_madd_epi16(q23, uc)), cOffset), 14);
        const __m128i cv = _mm_srai_epi32(
            _mm_add_epi32(pairSums(_mm_madd_epi16(q01, vc), _mm_madd_epi16(q23, vc)), cOffset), 14);
        // After packing, bytes 0 to 3 are the four U samples and bytes 4 to 7 the four V samples.
        // Each group is copied as four bytes, which needs no alignment and writes nothing beyond
        // them.
        const __m128i uv = _mm_packus_epi16(_mm_packs_epi32(cu, cv), zero);
        const int32_t us = _mm_cvtsi128_si32(uv), vs = _mm_cvtsi128_si32(_mm_srli_si128(uv, 4));
        std::memcpy(u + x / 2, &us, 4);
        std::memcpy(v + x / 2, &vs, 4);
    }
    return x;
}
#endif

} // namespace

bool toYuv420(const Frame& picture, AVFrame* out, bool acrossCores)
{
    if (picture.isNull() || picture.format() != Frame::Format::bgra8 || !out || out->format != AV_PIX_FMT_YUV420P ||
        out->width != picture.width() || out->height != picture.height())
        return false;
    const int w = picture.width(), h = picture.height();
    const auto rows = [&](int p0, int p1) {
        for (int p = p0; p < p1; ++p) {
            // A picture 5 rows high has 3 pairs, and the last is row 4 with itself, so its chroma
            // averages that row alone.
            const int r0 = p * 2, r1 = std::min(r0 + 1, h - 1);
            const uint8_t* a = picture.row(r0);
            const uint8_t* b = picture.row(r1);
            uint8_t* y0 = out->data[0] + std::ptrdiff_t(r0) * out->linesize[0];
            // A last lone row writes its luma twice into the same place.
            uint8_t* y1 = out->data[0] + std::ptrdiff_t(r1) * out->linesize[0];
            uint8_t* u = out->data[1] + std::ptrdiff_t(p) * out->linesize[1];
            uint8_t* v = out->data[2] + std::ptrdiff_t(p) * out->linesize[2];
            int from = 0;
#ifdef __SSE2__
            from = pairWide(a, b, w, y0, y1, u, v);
#endif
            pairScalar(a, b, w, from, y0, y1, u, v);
        }
    };
    // The unit of work is a pair of rows. Each pair writes its own luma rows and its own chroma
    // row, so bands can run at once without sharing output.
    if (acrossCores) ImageKernels::parallelRows((h + 1) / 2, int64_t(w) * 2, rows);
    else rows(0, (h + 1) / 2);
    return true;
}

} // namespace MediaKit::detail
