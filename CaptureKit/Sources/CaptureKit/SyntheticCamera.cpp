/*
 * Produces camera frames without a device: a thread draws a test picture on a steady beat, encodes
 * it as JPEG if the mode asks for that, converts it to a Frame and hands it over with its capture
 * time. Drawer paints in the camera's byte layout, and Geometry places the parts for both the
 * drawer and the readers, so readTime and readsMirrored look where the drawing was done. The mutex
 * guards the stop flag, the current mode and the thread handle, while the busy and unplugged
 * switches are atomics.
 */
#include "CaptureKit/SyntheticCamera.h"

#include "CaptureKit/CameraPicture.h"
#include "CaptureKit/HostClock.h"

#include <MediaKit/FFmpegSupport.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace CaptureKit {

namespace {

// The time is kept in microseconds; 48 bits wrap after about 8.9 years, and draw masks off what
// lies above.
constexpr int timeBits = 48;

// Clears the lowest bit, so 11 becomes 10. Places and sizes are kept even because neighbouring
// pixels share a colour sample, and an odd edge would tint the pixel beside it.
int even(int value) { return value & ~1; }

// Where things sit in a picture of a given size; the reader and the drawer share it.
struct Geometry {
    int width, height;
    int unit, block, top, rowY, rowHeight, firstBit, digitScale, digitsY, bandHeight;

    // For 640×480 this gives unit 20, block 10, top 60, the block row from y 70 to 90, bits from x
    // 40, digits at y 100 in scale 4, and a band 138 high.
    Geometry(int w, int h) : width(w), height(h)
    {
        unit = std::max(2, even(h / 24));
        // The row is counted as 56 blocks: 4 before the bits, with the white mark on the second
        // and third, 48 for the bits, and 4 left dark at the end. readsMirrored depends on that
        // dark end.
        block = std::max(2, even(w / 56));
        // The band starts where a 16:9 view filled with a taller picture (4:3) begins showing it, so a preview
        // cropped to that shape shows the time whole.
        top = even(std::max(0, (h - w * 9 / 16) / 2));
        rowY = top + even(unit / 2);
        rowHeight = unit;
        firstBit = 4 * block;
        digitScale = std::max(2, even(unit / 4));
        digitsY = even(rowY + rowHeight + unit / 2);
        bandHeight = std::min(h, even(digitsY + 7 * digitScale + unit / 2 + 1));
    }
    // The floor of 2 pixels a block can make the row wider than a small picture: a width of 100
    // would need 112. Then no mark or bits are drawn and the readers give up.
    bool hasBlocks() const { return 56 * block <= width && rowY + rowHeight <= height; }
};

struct Yuv {
    uint8_t y, u, v;
};

// Uses the BT.601 weights. Full range spans 0 to 255, limited range 16 to 235 for luma and 16 to
// 240 for colour, so white has a luma of 255 or 235, with u and v at 128 in both. The clamp is
// needed at the edges: pure blue in full range gives a u of 255.5, which rounds to 256.
Yuv yuvOf(int r, int g, int b, bool full)
{
    const double yy = 0.299 * r + 0.587 * g + 0.114 * b;
    const double cb = -0.168736 * r - 0.331264 * g + 0.5 * b;
    const double cr = 0.5 * r - 0.418688 * g - 0.081312 * b;
    auto clamp = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    if (full) return {clamp(yy), clamp(128 + cb), clamp(128 + cr)};
    return {clamp(16 + yy * 219 / 255), clamp(128 + cb * 224 / 255), clamp(128 + cr * 224 / 255)};
}

// 5×7 glyphs of the digits and the point, one row a byte, high bit on the left.
const std::array<std::array<uint8_t, 7>, 11> glyphs = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},
}};

// Draws the picture straight into the camera's byte layout, repainting only what moves from frame to frame.
class Drawer {
public:
    // Paints what stands still into base_ once; draw later copies patches of it back over the
    // moving parts. Each plane entry holds its offset, its row stride, the pixels a sample covers
    // across and down, and the bytes a sample takes.
    explicit Drawer(const CameraMode& mode) : mode_(mode), geometry_(mode.width, mode.height)
    {
        const int w = mode.width, h = mode.height;
        switch (mode.format) {
        case CameraPixelFormat::yuyv: planes_ = {{{0, w * 2, 1, 1, 2}}}; planeCount_ = 1; break;
        case CameraPixelFormat::nv12:
            planes_ = {{{0, w, 1, 1, 1}, {std::size_t(w) * h, w, 2, 2, 2}}};
            planeCount_ = 2;
            break;
        case CameraPixelFormat::mjpeg:
            planes_ = {{{0, w, 1, 1, 1}, {std::size_t(w) * h, w / 2, 2, 1, 1},
                        {std::size_t(w) * h + std::size_t(w / 2) * h, w / 2, 2, 1, 1}}};
            planeCount_ = 3;
            break;
        }
        // NV12 takes 1.5 bytes a pixel and the two 4:2:2 layouts take 2, so 640×480 needs 460800
        // or 614400 bytes.
        const std::size_t size = mode.format == CameraPixelFormat::nv12 ? std::size_t(w) * h * 3 / 2
                                                                        : std::size_t(w) * h * 2;
        base_.assign(size, 0);
        full_ = mode.format == CameraPixelFormat::mjpeg;
        // Colour bars under a dark band; the bars' colours make a wrong matrix show.
        const int bars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
        for (int i = 0; i < 8; ++i) {
            // The last bar runs to the true width, as an even edge would leave the final column of
            // an odd-wide picture unpainted.
            const int x0 = even(w * i / 8), x1 = i == 7 ? w : even(w * (i + 1) / 8);
            fill(base_, x0, 0, x1 - x0, h, yuvOf(bars[i][0], bars[i][1], bars[i][2], full_));
        }
        fill(base_, 0, 0, w, geometry_.bandHeight, yuvOf(24, 24, 24, full_));
        if (geometry_.hasBlocks())
            fill(base_, geometry_.block, geometry_.rowY, 2 * geometry_.block, geometry_.rowHeight, white());
        work_ = base_;
    }

    // Paints one moment and returns the drawer's own buffer, which the next call overwrites. The
    // old digits and square are wiped back to the background first; the new ones are then painted
    // and noted in dirty_ for the next wipe.
    const std::vector<uint8_t>& draw(double time)
    {
        const Geometry& g = geometry_;
        for (const auto& rect : dirty_) restore(rect);
        dirty_.clear();

        if (g.hasBlocks()) {
            const auto micros = uint64_t(std::llround(time * 1e6)) & ((uint64_t(1) << timeBits) - 1);
            // The highest bit comes first, on the left. Each cell is painted on every call, white
            // or black, so the row needs no entry in dirty_.
            for (int i = 0; i < timeBits; ++i) {
                const bool one = (micros >> (timeBits - 1 - i)) & 1;
                fill(work_, g.firstBit + i * g.block, g.rowY, g.block, g.rowHeight, one ? white() : black());
            }
        }

        char text[32];
        std::snprintf(text, sizeof text, "%.3f", time);
        int x = g.firstBit;
        // A character takes 6 scales, 5 for the glyph and 1 as a gap. The text ends before the
        // first character that would cross the right edge.
        for (const char* c = text; *c && x + 6 * g.digitScale <= g.width; ++c, x += 6 * g.digitScale) {
            const int index = *c == '.' ? 10 : *c - '0';
            // A character without a glyph, such as a minus sign, leaves a blank cell, because the
            // loop still moves x on.
            if (index < 0 || index > 10) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (glyphs[index][row] & (0x10 >> col))
                        fill(work_, x + col * g.digitScale, g.digitsY + row * g.digitScale, g.digitScale,
                             g.digitScale, white());
        }
        if (g.digitsY + 7 * g.digitScale <= g.height)
            dirty_.push_back({g.firstBit, g.digitsY, std::max(0, x - g.firstBit), 7 * g.digitScale});

        // The square moves a quarter of the width each second and jumps back at the far side. At
        // 640×480 it is 80 wide, so after 5 s it has gone 800 pixels and stands at 800 mod 560 =
        // 240. It is left out if there is no room under the band.
        const int side = std::min(even(4 * g.unit), even(g.height - g.bandHeight));
        if (side >= 2 && side < g.width) {
            const int sx = even(int(std::fmod(time * g.width / 4.0, double(g.width - side))));
            const int sy = even(g.bandHeight + (g.height - g.bandHeight - side) / 2);
            fill(work_, sx, sy, side, side, yuvOf(250, 160, 40, full_));
            dirty_.push_back({sx, sy, side, side});
        }
        return work_;
    }

private:
    struct Plane {
        std::size_t offset;
        int stride, xDiv, yDiv, unit;
    };
    struct Rect {
        int x, y, w, h;
    };

    Yuv white() const { return yuvOf(255, 255, 255, full_); }
    Yuv black() const { return yuvOf(0, 0, 0, full_); }

    void clip(int& x, int& y, int& w, int& h) const
    {
        // The far edges are taken before x and y move; otherwise a rectangle starting outside
        // would keep its full size. With x -4 and width 10 the edge is 6, which leaves x 0 and
        // width 6.
        const int x1 = std::min(x + w, mode_.width), y1 = std::min(y + h, mode_.height);
        x = std::max(0, x);
        y = std::max(0, y);
        w = std::max(0, x1 - x);
        h = std::max(0, y1 - y);
    }

    // Works for each layout through the plane table. The start is rounded down and the end up to
    // whole samples, so x 3 with width 2 restores the halved colour samples 1 and 2.
    void restore(Rect r)
    {
        clip(r.x, r.y, r.w, r.h);
        for (int p = 0; p < planeCount_; ++p) {
            const Plane& plane = planes_[p];
            const int from = r.x / plane.xDiv * plane.unit;
            const int to = (r.x + r.w + plane.xDiv - 1) / plane.xDiv * plane.unit;
            for (int row = r.y / plane.yDiv; row < (r.y + r.h + plane.yDiv - 1) / plane.yDiv; ++row) {
                const std::size_t at = plane.offset + std::size_t(row) * plane.stride + from;
                std::memcpy(work_.data() + at, base_.data() + at, std::size_t(to - from));
            }
        }
    }

    void fill(std::vector<uint8_t>& bytes, int x, int y, int w, int h, Yuv c) const
    {
        clip(x, y, w, h);
        if (w == 0 || h == 0) return;
        const int width = mode_.width, height = mode_.height;
        uint8_t* data = bytes.data();
        switch (mode_.format) {
        case CameraPixelFormat::yuyv:
            for (int row = y; row < y + h; ++row) {
                uint8_t* line = data + std::size_t(row) * width * 2;
                for (int px = x; px < x + w; ++px) {
                    // Two pixels share four bytes: each has its own luma, the even one carries u
                    // and the odd one v.
                    line[px * 2] = c.y;
                    line[px * 2 + 1] = (px & 1) ? c.v : c.u;
                }
            }
            break;
        case CameraPixelFormat::nv12:
            for (int row = y; row < y + h; ++row) std::memset(data + std::size_t(row) * width + x, c.y, w);
            for (int row = y / 2; row < (y + h + 1) / 2; ++row) {
                uint8_t* line = data + std::size_t(width) * height + std::size_t(row) * width;
                for (int col = x / 2; col < (x + w + 1) / 2; ++col) {
                    line[col * 2] = c.u;
                    line[col * 2 + 1] = c.v;
                }
            }
            break;
        case CameraPixelFormat::mjpeg: {
            const std::size_t chroma = std::size_t(width / 2) * height;
            for (int row = y; row < y + h; ++row) {
                std::memset(data + std::size_t(row) * width + x, c.y, w);
                const std::size_t at = std::size_t(width) * height + std::size_t(row) * (width / 2) + x / 2;
                // At an odd width the rounded-up end would pass the colour row: width 5 gives an
                // end of 3, while the row holds 2 samples.
                const int n = std::min((x + w + 1) / 2, width / 2) - x / 2;
                std::memset(data + at, c.u, n);
                std::memset(data + at + chroma, c.v, n);
            }
            break;
        }
        }
    }

    CameraMode mode_;
    Geometry geometry_;
    std::array<Plane, 3> planes_{};
    int planeCount_ = 0;
    bool full_ = false;
    std::vector<uint8_t> base_, work_;
    std::vector<Rect> dirty_;
};

// What a camera sending MJPEG would send: the drawn 4:2:2 picture as one JPEG.
class JpegEncoder {
public:
    // If the encoder is missing or does not open, context_ stays empty and encode returns no bytes
    // instead of throwing.
    explicit JpegEncoder(const CameraMode& mode) : mode_(mode)
    {
        MediaKit::detail::quietLibraries();
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        if (!codec) return;
        context_.reset(avcodec_alloc_context3(codec));
        context_->width = mode.width;
        context_->height = mode.height;
        context_->pix_fmt = AV_PIX_FMT_YUVJ422P;
        context_->time_base = AVRational{1, 1000};
        // Asks for constant quality rather than a bit rate. The scale of 2 is given in
        // libavcodec's lambda units, and encode repeats it on each frame.
        context_->flags |= AV_CODEC_FLAG_QSCALE;
        context_->global_quality = FF_QP2LAMBDA * 2;
        if (avcodec_open2(context_.get(), codec, nullptr) < 0) context_.reset();
    }

    const std::vector<uint8_t>& encode(const std::vector<uint8_t>& planar)
    {
        bytes_.clear();
        if (!context_) return bytes_;
        const int w = mode_.width, h = mode_.height;
        MediaKit::detail::FramePtr frame(av_frame_alloc());
        frame->format = AV_PIX_FMT_YUVJ422P;
        frame->width = w;
        frame->height = h;
        // The frame only borrows the planes, so freeing it leaves the drawer's buffer alone. The
        // cast is there because AVFrame has no const pointers.
        auto* data = const_cast<uint8_t*>(planar.data());
        frame->data[0] = data;
        frame->data[1] = data + std::size_t(w) * h;
        frame->data[2] = data + std::size_t(w) * h + std::size_t(w / 2) * h;
        frame->linesize[0] = w;
        frame->linesize[1] = frame->linesize[2] = w / 2;
        frame->quality = context_->global_quality;
        frame->pts = pts_++;
        if (avcodec_send_frame(context_.get(), frame.get()) < 0) return bytes_;
        MediaKit::detail::PacketPtr packet(av_packet_alloc());
        if (avcodec_receive_packet(context_.get(), packet.get()) == 0)
            bytes_.assign(packet->data, packet->data + packet->size);
        return bytes_;
    }

private:
    CameraMode mode_;
    MediaKit::detail::CodecPtr context_;
    std::vector<uint8_t> bytes_;
    int64_t pts_ = 0;
};

CameraPicture::Layout layoutOf(const CameraMode& mode)
{
    CameraPicture::Layout layout;
    layout.format = mode.format;
    layout.width = mode.width;
    layout.height = mode.height;
    layout.colours.matrix = MediaKit::ColorTags::Matrix::bt601;
    layout.colours.range = MediaKit::ColorTags::Range::limited;
    return layout;
}

int luma(const MediaKit::Frame& picture, int x, int y)
{
    // The bytes are B, G, R, A. A plain mean is enough here, as the callers only tell white from
    // black.
    const uint8_t* p = picture.row(y) + x * 4;
    return (p[0] + p[1] + p[2]) / 3;
}

} // namespace

std::vector<CameraOffer> SyntheticCamera::defaultOffers()
{
    return {{CameraPixelFormat::yuyv, 640, 480, {{1, 30}}}, {CameraPixelFormat::yuyv, 1280, 720, {{1, 30}}}};
}

bool SyntheticCamera::listed()
{
    // Being set is what counts, not the value: a variable set to 0 still lists the camera.
    return std::getenv("VANTREL_SYNTHETIC_CAMERA") || std::getenv("VANTREL_SELFTEST");
}

std::shared_ptr<SyntheticCamera> SyntheticCamera::shared()
{
    static auto camera = std::make_shared<SyntheticCamera>();
    return camera;
}

SyntheticCamera::SyntheticCamera() : SyntheticCamera(Options()) {}
SyntheticCamera::SyntheticCamera(Options options) : options_(std::move(options)) {}

SyntheticCamera::~SyntheticCamera() { stop(); }

std::vector<CameraOffer> SyntheticCamera::offers()
{
    if (unplugged_) throw CameraError(CameraError::Reason::gone);
    return options_.offers;
}

// The checks come before stop, so a refused start leaves a running stream as it was. Past them,
// the old stream has fully ended before the new one begins.
void SyntheticCamera::start(const CameraMode& mode, Deliver deliver, Ended ended)
{
    if (unplugged_) throw CameraError(CameraError::Reason::gone);
    if (busy_) throw CameraError(CameraError::Reason::inUse);
    if (mode.width < 2 || mode.height < 2 || mode.rate <= 0)
        throw CameraError(CameraError::Reason::other, "its picture cannot be read");
    stop();
    // Locked only after stop, which takes the same non-recursive mutex. The new thread needs it at
    // its first wait, so it goes no further until thread_ is assigned.
    std::lock_guard lock(mutex_);
    stopping_ = false;
    mode_ = mode;
    ++starts_;
    thread_ = std::thread([this, mode, deliver = std::move(deliver), ended = std::move(ended)] {
        run(mode, deliver, ended);
    });
}

// Once this returns, no callback of the old stream runs any more. The join happens outside the
// lock because the thread needs the mutex to see stopping_. It must not be called from deliver or
// ended, which run on that very thread and cannot join it. Without a stream it does no harm.
void SyntheticCamera::stop()
{
    std::thread thread;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        thread.swap(thread_);
        mode_.reset();
    }
    wake_.notify_all();
    if (thread.joinable()) thread.join();
}

void SyntheticCamera::setUnplugged(bool unplugged)
{
    unplugged_ = unplugged;
    // Cuts the wait short. A thread that is busy drawing at this moment sees the flag at its next
    // beat.
    wake_.notify_all();
}

bool SyntheticCamera::streaming() const
{
    std::lock_guard lock(mutex_);
    return mode_.has_value() && !stopping_;
}

std::optional<CameraMode> SyntheticCamera::streamingMode() const
{
    std::lock_guard lock(mutex_);
    return mode_;
}

void SyntheticCamera::run(CameraMode mode, Deliver deliver, Ended ended)
{
    Drawer drawer(mode);
    std::optional<JpegEncoder> jpeg;
    if (mode.format == CameraPixelFormat::mjpeg) jpeg.emplace(mode);
    CameraPicture picture;
    const CameraPicture::Layout layout = layoutOf(mode);
    const double period = 1.0 / mode.rate;
    double next = hostTime();
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // hostTime counts seconds on the steady clock, so the planned time converts straight
            // into one of its time points.
            const auto due = std::chrono::steady_clock::time_point(
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(next)));
            wake_.wait_until(lock, due, [&] { return stopping_ || unplugged_; });
            // Checked before unplugged_, so a stream that was asked to stop ends without calling
            // ended.
            if (stopping_) return;
        }
        if (unplugged_) {
            {
                // The mode is cleared first, so streaming() is already false when ended runs. The
                // lock is released before the call, which lets the callback ask for the state.
                std::lock_guard lock(mutex_);
                mode_.reset();
            }
            ended(CameraError(CameraError::Reason::gone));
            return;
        }
        const double time = hostTime();
        // The conversion to clock ticks can round down and wake the thread a hair early; it then
        // waits again.
        if (time < next) continue;
        const auto& raw = drawer.draw(time);
        const auto& bytes = jpeg ? jpeg->encode(raw) : raw;
        MediaKit::Frame frame = picture.convert(bytes.data(), bytes.size(), layout);
        if (!frame.isNull()) deliver(CameraFrame{std::move(frame), time});
        // Counted from the planned time rather than from now, so small delays do not add up. At 30
        // a second, a frame planned for 10.000 and finished at 10.010 is followed by one at
        // 10.033.
        next += period;
        // A late frame moves the beat instead of bunching frames up.
        if (next < hostTime()) next = hostTime() + period;
    }
}

std::vector<uint8_t> SyntheticCamera::draw(const CameraMode& mode, double time)
{
    Drawer drawer(mode);
    const auto& raw = drawer.draw(time);
    if (mode.format != CameraPixelFormat::mjpeg) return raw;
    JpegEncoder jpeg(mode);
    // The encoder's buffer is copied into the result before the encoder goes out of scope.
    return jpeg.encode(raw);
}

// Works out the geometry from the picture's own size, so the picture should have the size it was
// drawn at. A mirrored picture gives no time, as its bits would be read in the wrong order.
std::optional<double> SyntheticCamera::readTime(const MediaKit::Frame& picture)
{
    if (picture.isNull() || picture.format() != MediaKit::Frame::Format::bgra8) return std::nullopt;
    const Geometry g(picture.width(), picture.height());
    if (!g.hasBlocks() || readsMirrored(picture)) return std::nullopt;
    uint64_t micros = 0;
    const int y = g.rowY + g.rowHeight / 2;
    // Samples the middle of each cell, away from edges that JPEG or colour conversion may blur.
    // Bits are shifted in from the left as draw wrote them, so a row ending in 101 with the rest
    // dark gives 5 microseconds.
    for (int i = 0; i < timeBits; ++i)
        micros = (micros << 1) | (luma(picture, g.firstBit + i * g.block + g.block / 2, y) > 128 ? 1 : 0);
    return double(micros) / 1e6;
}

bool SyntheticCamera::readsMirrored(const MediaKit::Frame& picture)
{
    if (picture.isNull() || picture.format() != MediaKit::Frame::Format::bgra8) return false;
    const Geometry g(picture.width(), picture.height());
    if (!g.hasBlocks()) return false;
    const int y = g.rowY + g.rowHeight / 2;
    // The middle of the white mark, x 20 at a width of 640. Its mirror place is x 619, in the dark
    // end of the row, as the bits stop at 520.
    const int left = luma(picture, 2 * g.block, y);
    const int right = luma(picture, g.width - 1 - 2 * g.block, y);
    // Both sides must agree: a picture that is bright, or dark, at both places does not count as
    // mirrored.
    return right > 128 && left <= 128;
}

} // namespace CaptureKit
