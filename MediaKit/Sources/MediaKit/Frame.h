#pragma once

#include <MediaKit/ColorTags.h>

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace MediaKit {

// A picture in memory: 8-bit BGRA with premultiplied alpha (the byte order of QImage's
// Format_ARGB32_Premultiplied on little-endian machines), or 16-bit RGBA for HDR work (QImage's Format_RGBA64,
// each channel 0 ... 65535). Copies share the pixels, like a reference-counted pixel buffer: whoever hands a
// frame on must not write into it afterwards. Use copy() for a private one.
class Frame {
public:
    enum class Format { bgra8, rgba16 };

    Frame() = default;
    // New pixels, zero-filled (transparent black); rows aligned to 64 bytes. A size below 1 gives a null frame.
    Frame(int width, int height, Format format = Format::bgra8);
    // New pixels left as they are, for a caller that writes every one of them.
    static Frame unfilled(int width, int height, Format format = Format::bgra8);

    // Shares the image's pixels (converted first when it is not already ARGB32 premultiplied or RGBA64); an
    // image handed over by move is not copied.
    static Frame fromImage(QImage image);

    bool isNull() const { return !storage_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::bgra8 ? 4 : 8; }
    // Bytes from one row to the next.
    std::ptrdiff_t stride() const { return stride_; }

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    uint8_t* row(int y) { return data_ + y * stride_; }
    const uint8_t* row(int y) const { return data_ + y * stride_; }

    ColorTags tags = ColorTags::bt709Rgb();

    // A QImage over the same pixels that keeps them alive; drawing on it with QPainter draws into the frame.
    QImage image() const;

    // A private deep copy with the same tags.
    Frame copy() const;

    // Every pixel set to this premultiplied BGRA value (8-bit frames only).
    void fill(uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255);

    // Whether this is the only holder of its pixels (no other frame or image over them, on any thread): then
    // they may be written again. What others did with them before letting go is seen here.
    bool soleHolder() const;

private:
    std::shared_ptr<void> storage_;
    uint8_t* data_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;
    Format format_ = Format::bgra8;
};

} // namespace MediaKit
