#include <MediaKit/UsualLook.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/FrameConversion.h>
#include <MediaKit/ImageKernels.h>
#include <MediaKit/ToneMapper.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace MediaKit {

using FoundationKit::Size;

namespace {

constexpr int cubeDimension = detail::ToneMapper::dimension;

// x^(1/2.4) of x in 0 ... 1 to 8 bits, by a table fine enough that only the darkest codes can differ by one.
const std::vector<uint8_t>& encodeTable()
{
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(65536);
        for (int i = 0; i < 65536; ++i) t[i] = uint8_t(std::lround(HDRCurve::encoded(i / 65535.0) * 255));
        return t;
    }();
    return table;
}

} // namespace

detail::ToneMapper::ToneMapper(UsualLook::Kind kind)
    : table_(reinterpret_cast<const float*>(UsualLook::cube(kind).data())), code_(encodeTable().data()),
      convert_(kind.gamut != HDRCurve::Gamut::bt709)
{
    const auto& m = HDRCurve::toBT709(kind.gamut);
    column0_ = V4{float(m[0][0]), float(m[1][0]), float(m[2][0]), 0};
    column1_ = V4{float(m[0][1]), float(m[1][1]), float(m[2][1]), 0};
    column2_ = V4{float(m[0][2]), float(m[1][2]), float(m[2][2]), 0};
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
    constexpr float scale = float(detail::ToneMapper::dimension - 1) / 65535.f;
    Frame out(signal.width(), signal.height());
    out.tags = ColorTags::bt709Rgb();
    ImageKernels::parallelRows(signal.height(), int64_t(signal.width()) * 16, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uint16_t* in = reinterpret_cast<const uint16_t*>(signal.row(y));
            uint8_t* o = out.row(y);
            for (int x = 0; x < signal.width(); ++x, in += 4, o += 4) mapper.map(in[0] * scale, in[1] * scale, in[2] * scale, o);
        }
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
    const int w = std::max(1, static_cast<int>(std::lround(picture.width() * s)));
    const int h = std::max(1, static_cast<int>(std::lround(picture.height() * s)));
    Frame scaled = ImageKernels::scaled(picture, w, h);
    // Centred in the target.
    const int tw = static_cast<int>(target.width), th = static_cast<int>(target.height);
    Frame out(tw, th);
    out.fill(0, 0, 0, 255);
    out.tags = scaled.tags;
    const int ox = (tw - w) / 2, oy = (th - h) / 2;
    for (int y = 0; y < h; ++y) {
        const int ty = y + oy;
        if (ty < 0 || ty >= th) continue;
        const int x0 = std::max(0, -ox), x1 = std::min(w, tw - ox);
        if (x1 > x0) std::memcpy(out.row(ty) + (x0 + ox) * 4, scaled.row(y) + x0 * 4, std::size_t(x1 - x0) * 4);
    }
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
