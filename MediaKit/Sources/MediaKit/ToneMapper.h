#pragma once

// The usual look's per-pixel colour chain (cube, BT.709 matrix, clamp, 1/2.4 power), shared by the kernel on
// 16-bit signal pictures and the one straight from 10-bit YCbCr; not part of the kit's interface.
//
// Rows go through in short runs: the signal of a run is laid out one colour after another, so every step
// but the cube's lookup works on many pixels at once. Where the processor has AVX2 and FMA the runs take
// eight pixels a step, else four.

#include <MediaKit/UsualLook.h>

#include <cstdint>

namespace MediaKit::detail {

class ToneMapper {
public:
    static constexpr int dimension = 64;

    enum class Path {
        best,     // the widest the processor offers
        generic,  // plain SSE2-sized vectors, on any processor
    };

    // Narrow-range 10-bit YCbCr to R′G′B′ by the matrix of the given red and blue weights.
    struct YCbCr {
        double kr = 0.2126, kb = 0.0722;
    };

    explicit ToneMapper(UsualLook::Kind kind, Path path = Path::best);
    ToneMapper(UsualLook::Kind kind, YCbCr matrix, Path path = Path::best);

    // One row of a 16-bit RGBA signal picture (R, G, B, A per pixel; A unused) to B, G, R, 255.
    void mapSignalRow(const uint16_t* rgba, int width, uint8_t* out) const;
    // One row of 10-bit 4:2:0 YCbCr, each chroma sample under two pixels, to B, G, R, 255.
    void mapYCbCrRow(const uint16_t* luma, const uint16_t* cb, const uint16_t* cr, int width, uint8_t* out) const;
    // Two rows on the same chroma row (the first of them even), the chroma weighed once for both.
    void mapYCbCrRows(const uint16_t* luma, const uint16_t* below, const uint16_t* cb, const uint16_t* cr, int width,
                      uint8_t* out, uint8_t* outBelow) const;

    // A whole 10-bit 4:2:0 picture (strides in samples; chroma rows under two rows each).
    struct Planes {
        const uint16_t* luma = nullptr;
        const uint16_t* cb = nullptr;
        const uint16_t* cr = nullptr;
        std::ptrdiff_t lumaStride = 0, chromaStride = 0;
        int width = 0, height = 0;
    };
    // The picture turned by quarter turns clockwise into B, G, R, 255 rows of the turned size. Tiles are mapped
    // into a small buffer and written turned from there (blocks of 8 × 8 in registers on the wide path, whole
    // lines streamed past the caches where they line up), so no second pass over the picture is made; the tiles
    // are shared out among the helper threads.
    void mapYCbCrPicture(const Planes& in, int turns, uint8_t* out, std::ptrdiff_t outStride) const;

    bool isWide() const { return wide_; }

    // What the stages read; laid out for them.
    struct Tables {
        const float* cube;     // dimension³ entries of four floats, red fastest
        const uint8_t* code;   // 65536 entries of x^(1/2.4) in 8 bits, then three spare bytes
        float matrix[3][3];    // linear light of the gamut to BT.709
        // Lattice units per code step of the YCbCr matrix: luma, Cr to red, Cb to blue, Cr and Cb to green.
        float luma, redCr, blueCb, greenCr, greenCb;
        // The chain step by step, as HDRCurve has it, for the wide path: the transfer of each channel (HLG's by
        // polynomial, the others by this table, entry i for the signal i / steps), HLG's gain of the scene
        // luminance, the shoulder on the largest channel, then the matrix and the 1/2.4 power (by polynomials).
        const float* transfer;  // steps + 1 entries
        bool hlg, shoulder;
        float weights[3];  // the gamut's luminance weights
    };
    static constexpr int steps = 4096;

private:
    Tables tables_;
    bool wide_;
};

} // namespace MediaKit::detail
