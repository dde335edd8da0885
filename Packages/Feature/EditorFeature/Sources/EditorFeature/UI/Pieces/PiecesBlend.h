#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace EditorFeature {

// The row's own picture, which its kept grips, outlines, marks and dots are blended into straight: a fresh paint
// made thousands of Qt calls of a few pixels each, and the calls, not the pixels, were its cost. The blend is
// Qt's own source-over on premultiplied pixels, with its rounding, and a picture goes on the same whole device
// pixel Qt would put it on, so no pixel differs. Only for pictures placed 1:1 on the device (a pixel ratio of 1
// or 2, as Qt then blits them whole), at full opacity, in source-over, inside a rectangular clip.
class PiecesBlend {
public:
    PiecesBlend(QImage& target, QRect clip)
        : bits_(target.bits()), bytesPerLine_(target.bytesPerLine()),
          clip_(clip.intersected(target.rect()))
    {
    }

    // The clip Qt takes for a rectangle in a painter's coordinates: its edges mapped and rounded as a fill's.
    static QRect fillRect(const QRectF& rect, const QTransform& device)
    {
        const QRectF mapped = device.mapRect(rect);
        const int x1 = qRound(mapped.x()), y1 = qRound(mapped.y());
        const int x2 = qRound(mapped.right()), y2 = qRound(mapped.bottom());
        return {x1, y1, x2 - x1, y2 - y1};
    }

    // A pixel ratio whose kept pictures Qt blits 1:1 on the device.
    static bool blitsWhole(double ratio) { return ratio == 1 || ratio == 2; }

    PiecesBlend narrowed(const QRect& clip) const
    {
        PiecesBlend blend = *this;
        blend.clip_ = clip_.intersected(clip);
        return blend;
    }

    const QRect& clip() const { return clip_; }

    // The picture's rows [from, to) and columns [first, last) with its top left on the device pixel `at`.
    void draw(const QPixmap& picture, QPoint at, int from = 0, int to = -1, int first = 0, int last = -1) const
    {
        draw(picture.toImage(), at, from, to, first, last);
    }

    void draw(const QImage& image, QPoint at, int from = 0, int to = -1, int first = 0, int last = -1) const
    {
        // The blend reads premultiplied pixels with their alpha on top; any other kind is converted first.
        if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
            return draw(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), at, from, to, first, last);
        if (to < 0) to = image.height();
        if (last < 0) last = image.width();
        const int top = std::max({at.y() + std::max(from, 0), clip_.top()});
        const int bottom = std::min({at.y() + std::min(to, image.height()), clip_.bottom() + 1});
        const int left = std::max(at.x() + std::max(first, 0), clip_.left());
        const int right = std::min(at.x() + std::min(last, image.width()), clip_.right() + 1);
        if (top >= bottom || left >= right) return;
        const uchar* sourceBits = image.constBits();
        const qsizetype sourceLine = image.bytesPerLine();
        const int count = right - left;
        for (int y = top; y < bottom; ++y) {
            const auto* source =
                reinterpret_cast<const std::uint32_t*>(sourceBits + qsizetype(y - at.y()) * sourceLine) + (left - at.x());
            auto* target = reinterpret_cast<std::uint32_t*>(bits_ + qsizetype(y) * bytesPerLine_) + left;
            int x = 0;
            // Opaque ink replaces and none keeps, as the formula gives them too: both skip its work.
#ifdef __SSE2__
            const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
            for (; x + 4 <= count; x += 4) {
                const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xffff) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), s);
                    continue;
                }
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xffff) continue;
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + x));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), over(s, d));
            }
#endif
            for (; x < count; ++x) {
                const std::uint32_t ink = source[x];
                if (ink >= 0xff000000u) target[x] = ink;
                else if (ink != 0) target[x] = ink + byteMul(target[x], 255 - (ink >> 24));
            }
        }
    }

private:
#ifdef __SSE2__
    // Four pixels of source-over, each channel as `byteMul` has it.
    static __m128i over(__m128i s, __m128i d)
    {
        const __m128i mask = _mm_set1_epi32(0x00ff00ff);
        const __m128i half = _mm_set1_epi16(0x80);
        __m128i a = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const auto times = [&](__m128i channels) {
            const __m128i t = _mm_mullo_epi16(channels, a);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
        };
        const __m128i redBlue = times(_mm_and_si128(d, mask));
        const __m128i alphaGreen = times(_mm_and_si128(_mm_srli_epi16(d, 8), mask));
        return _mm_add_epi32(s, _mm_or_si128(redBlue, _mm_slli_epi16(alphaGreen, 8)));
    }
#endif

    // Each channel times a / 255, rounded as Qt rounds it.
    static std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
    {
        std::uint64_t t = ((std::uint64_t(x) | (std::uint64_t(x) << 24)) & 0x00ff00ff00ff00ffull) * a;
        t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
        t &= 0x00ff00ff00ff00ffull;
        return std::uint32_t(t) | std::uint32_t(t >> 24);
    }

    uchar* bits_;
    qsizetype bytesPerLine_;
    QRect clip_;
};

} // namespace EditorFeature
