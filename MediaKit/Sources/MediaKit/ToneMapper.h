#pragma once

// The usual look's per-pixel colour chain (cube, BT.709 matrix, clamp, 1/2.4 power), shared by the kernel on
// 16-bit signal pictures and the one straight from 10-bit YCbCr; not part of the kit's interface.

#include <MediaKit/UsualLook.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace MediaKit::detail {

class ToneMapper {
public:
    static constexpr int dimension = 64;

    explicit ToneMapper(UsualLook::Kind kind);

    // Signal components already scaled to lattice units (0 ... dimension − 1); writes B, G, R, 255.
    inline void map(float sr, float sg, float sb, uint8_t* out) const
    {
        constexpr int d = dimension;
        sr = std::clamp(sr, 0.f, float(d - 1));
        sg = std::clamp(sg, 0.f, float(d - 1));
        sb = std::clamp(sb, 0.f, float(d - 1));
        const int r0 = std::min(int(sr), d - 2), g0 = std::min(int(sg), d - 2), b0 = std::min(int(sb), d - 2);
        const float fr = sr - r0, fg = sg - g0, fb = sb - b0;
        // Trilinear on whole entries (four floats), so the three colours share every step.
        const float* e = table_ + (r0 + d * (g0 + d * b0)) * 4;
        constexpr int dr = 4, dg = d * 4, db = d * d * 4;
        const V4 e000 = load(e), e100 = load(e + dr), e010 = load(e + dg), e110 = load(e + dg + dr);
        const V4 e001 = load(e + db), e101 = load(e + db + dr), e011 = load(e + db + dg), e111 = load(e + db + dg + dr);
        const V4 x00 = e000 + (e100 - e000) * fr, x10 = e010 + (e110 - e010) * fr;
        const V4 x01 = e001 + (e101 - e001) * fr, x11 = e011 + (e111 - e011) * fr;
        const V4 y0 = x00 + (x10 - x00) * fg, y1 = x01 + (x11 - x01) * fg;
        const V4 light = y0 + (y1 - y0) * fb;
        const V4 w = convert_ ? column0_ * light[0] + column1_ * light[1] + column2_ * light[2] : light;
        const uint8_t* code = code_;
        auto toCode = [code](float v) {
            v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
            return code[int(v * 65535.f + 0.5f)];
        };
        out[0] = toCode(w[2]);
        out[1] = toCode(w[1]);
        out[2] = toCode(w[0]);
        out[3] = 255;
    }

private:
    using V4 = float __attribute__((vector_size(16)));
    static V4 load(const float* p)
    {
        V4 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    const float* table_;
    const uint8_t* code_;
    bool convert_;
    V4 column0_, column1_, column2_;  // the BT.709 matrix by columns
};

} // namespace MediaKit::detail
