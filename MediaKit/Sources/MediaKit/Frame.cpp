#include <MediaKit/Frame.h>

#include <cstdlib>
#include <cstring>

namespace MediaKit {

Frame::Frame(int width, int height, Format format) : format_(format)
{
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    stride_ = (static_cast<std::ptrdiff_t>(width) * bytesPerPixel() + 63) / 64 * 64;
    const std::size_t bytes = static_cast<std::size_t>(stride_) * height;
    void* memory = std::aligned_alloc(64, bytes);
    if (!memory) throw std::bad_alloc();
    std::memset(memory, 0, bytes);
    storage_ = std::shared_ptr<void>(memory, [](void* p) { std::free(p); });
    data_ = static_cast<uint8_t*>(memory);
}

Frame Frame::fromImage(const QImage& source)
{
    if (source.isNull()) return {};
    QImage image = source;
    Format format = Format::bgra8;
    if (image.format() == QImage::Format_RGBA64) {
        format = Format::rgba16;
    } else if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    Frame frame;
    auto held = std::make_shared<QImage>(image);
    frame.width_ = held->width();
    frame.height_ = held->height();
    frame.stride_ = held->bytesPerLine();
    frame.format_ = format;
    // bits() on the shared copy detaches it, so the frame owns pixels nobody else writes to.
    frame.data_ = held->bits();
    frame.storage_ = held;
    return frame;
}

QImage Frame::image() const
{
    if (isNull()) return {};
    auto* keep = new std::shared_ptr<void>(storage_);
    return QImage(
        data_, width_, height_, stride_,
        format_ == Format::bgra8 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGBA64,
        [](void* info) { delete static_cast<std::shared_ptr<void>*>(info); }, keep);
}

Frame Frame::copy() const
{
    if (isNull()) return {};
    Frame result(width_, height_, format_);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * bytesPerPixel();
    for (int y = 0; y < height_; ++y) std::memcpy(result.row(y), row(y), rowBytes);
    result.tags = tags;
    return result;
}

void Frame::fill(uint8_t b, uint8_t g, uint8_t r, uint8_t a)
{
    if (isNull() || format_ != Format::bgra8) return;
    const uint32_t value = uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24;
    for (int y = 0; y < height_; ++y) {
        auto* p = reinterpret_cast<uint32_t*>(row(y));
        for (int x = 0; x < width_; ++x) p[x] = value;
    }
}

} // namespace MediaKit
