/*
 * Writes 8-bit BT.709 pictures as 10-bit BT.2020 4:2:0 in HLG or PQ. toHdr420 walks the picture in
 * blocks of 2 × 2 pixels, asks one Mapper for each pixel's signal, and derives four luma samples
 * and one pair of chroma samples from the block. Two shortcuts save the costly powers: the Mapper
 * remembers the last colour, and a pair of rows equal to the pair above is copied from output
 * already written.
 */
#include <MediaKit/FrameConversion.h>
#include <MediaKit/HDRCurve.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace MediaKit::detail {

namespace {

// BT.2020 luma weights. They sum to 1, so for a grey both colour differences vanish and chroma is
// 512.
constexpr double kr = 0.2627, kg = 0.678, kb = 0.0593;

struct Signal {
    double r = 0, g = 0, b = 0;
};

// One BGRA pixel's HDR signal; runs of one colour (most pictures we write) are worked out once.
class Mapper {
public:
    explicit Mapper(bool hlg) : transfer_(hlg ? HDRCurve::Transfer::hlg : HDRCurve::Transfer::pq)
    {
        for (int i = 0; i < 256; ++i) power_[std::size_t(i)] = std::pow(i / 255.0, 2.4);
    }

    Signal operator()(const uint8_t* bgra)
    {
        uint32_t key;
        std::memcpy(&key, bgra, 4);
        // Drops the fourth byte, alpha, on a little-endian machine, so pixels that differ only in
        // alpha share one result.
        key &= 0x00ffffffu;
        // Black has key 0, the same as the initial lastKey_, so known_ is what tells a remembered
        // black from no result at all.
        if (known_ && key == lastKey_) return last_;
        const HDRCurve::Matrix& m = HDRCurve::bt709ToBT2020();
        // Bytes lie as blue, green, red, while the matrix expects red first.
        const HDRCurve::Triple light{power_[bgra[2]], power_[bgra[1]], power_[bgra[0]]};
        HDRCurve::Triple wide;
        for (int r = 0; r < 3; ++r) wide[std::size_t(r)] = m[r][0] * light[0] + m[r][1] * light[1] + m[r][2] * light[2];
        const HDRCurve::Triple e = HDRCurve::signal(wide, transfer_);
        last_ = {e[0], e[1], e[2]};
        lastKey_ = key;
        known_ = true;
        return last_;
    }

private:
    HDRCurve::Transfer transfer_;
    std::array<double, 256> power_{};
    uint32_t lastKey_ = 0;
    bool known_ = false;
    Signal last_;
};

uint16_t luma(const Signal& s)
{
    // Narrow-range 10-bit luma: signal 0 gives 64 and signal 1 gives 940.
    return uint16_t(std::lround(876 * (kr * s.r + kg * s.g + kb * s.b) + 64));
}

} // namespace

bool toHdr420(const Frame& picture, bool hlg, AVFrame* out)
{
    // Odd sizes are refused because the loops below read and write column x + 1 and row y + 1
    // without clamping.
    if (picture.isNull() || picture.format() != Frame::Format::bgra8 || !out ||
        out->format != AV_PIX_FMT_YUV420P10LE || out->width != picture.width() || out->height != picture.height() ||
        (out->width & 1) || (out->height & 1))
        return false;
    const int width = picture.width(), height = picture.height();
    // Made anew for each call, so the remembered colour never crosses from HLG to PQ.
    Mapper map(hlg);
    for (int y = 0; y < height; y += 2) {
        const uint8_t* top = picture.row(y);
        const uint8_t* bottom = picture.row(y + 1);
        auto* y0 = reinterpret_cast<uint16_t*>(out->data[0] + std::ptrdiff_t(y) * out->linesize[0]);
        auto* y1 = reinterpret_cast<uint16_t*>(out->data[0] + std::ptrdiff_t(y + 1) * out->linesize[0]);
        auto* cb = reinterpret_cast<uint16_t*>(out->data[1] + std::ptrdiff_t(y / 2) * out->linesize[1]);
        auto* cr = reinterpret_cast<uint16_t*>(out->data[2] + std::ptrdiff_t(y / 2) * out->linesize[2]);
        // A pair of rows like the pair above is written as that one was.
        if (y >= 2 && std::memcmp(top, picture.row(y - 2), std::size_t(width) * 4) == 0 &&
            std::memcmp(bottom, picture.row(y - 1), std::size_t(width) * 4) == 0) {
            // Rows y - 2 and y - 1 were finished in the previous step, and their chroma is row y /
            // 2 - 1. Copies cover the samples alone, two bytes each, and leave any padding in the
            // line untouched.
            auto row = [&](int plane, int r) { return out->data[plane] + std::ptrdiff_t(r) * out->linesize[plane]; };
            std::memcpy(y0, row(0, y - 2), std::size_t(width) * 2);
            std::memcpy(y1, row(0, y - 1), std::size_t(width) * 2);
            std::memcpy(cb, row(1, y / 2 - 1), std::size_t(width / 2) * 2);
            std::memcpy(cr, row(2, y / 2 - 1), std::size_t(width / 2) * 2);
            continue;
        }
        for (int x = 0; x < width; x += 2) {
            const Signal a = map(top + x * 4), b = map(top + x * 4 + 4);
            const Signal c = map(bottom + x * 4), d = map(bottom + x * 4 + 4);
            y0[x] = luma(a);
            y0[x + 1] = luma(b);
            y1[x] = luma(c);
            y1[x + 1] = luma(d);
            // Chroma of the mean signal, which is the mean of the four pixels' chroma.
            const Signal mean{(a.r + b.r + c.r + d.r) / 4, (a.g + b.g + c.g + d.g) / 4, (a.b + b.b + c.b + d.b) / 4};
            const double my = kr * mean.r + kg * mean.g + kb * mean.b;
            // Dividing by 2 * (1 - kb) brings the difference into -0.5 to 0.5. Pure blue gives 448
            // + 512 = 960, yellow 64.
            cb[x / 2] = uint16_t(std::lround(896 * (mean.b - my) / (2 * (1 - kb)) + 512));
            cr[x / 2] = uint16_t(std::lround(896 * (mean.r - my) / (2 * (1 - kr)) + 512));
        }
    }
    return true;
}

} // namespace MediaKit::detail
