#include <MediaKit/Frame.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace MediaKit {

namespace {

// Video-sized pictures come and go many times a second. Their memory is kept for the next picture of the same
// size instead of going back to the system, whose fresh pages each cost a fault to touch; what is kept stays
// below a fixed amount and the blocks kept longest go first. Blocks of a few MiB are made of 2 MiB pages where
// the system offers them: touching fresh memory then costs one fault per 2 MiB instead of one per 4 KiB.
class Blocks {
public:
    static constexpr std::size_t smallest = 1 << 20;
    static constexpr std::size_t most = std::size_t(96) << 20;
    static constexpr std::size_t hugePage = std::size_t(2) << 20;

    void* take(std::size_t bytes)
    {
        bytes = rounded(bytes);
        if (bytes >= smallest) {
            std::lock_guard lock(mutex_);
            for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
                if (it->first == bytes) {
                    void* memory = it->second;
                    kept_.erase(std::next(it).base());
                    total_ -= bytes;
                    return memory;
                }
        }
        const bool huge = bytes >= hugePage;
        void* memory = std::aligned_alloc(huge ? hugePage : 64, bytes);
        if (!memory) throw std::bad_alloc();
        if (huge) madvise(memory, bytes, MADV_HUGEPAGE);  // only advice: without it the block works the same
        return memory;
    }

    void give(void* memory, std::size_t bytes)
    {
        bytes = rounded(bytes);
        if (bytes >= smallest && bytes <= most) {
            std::vector<void*> freed;
            {
                std::lock_guard lock(mutex_);
                while (total_ + bytes > most && !kept_.empty()) {
                    freed.push_back(kept_.front().second);
                    total_ -= kept_.front().first;
                    kept_.erase(kept_.begin());
                }
                kept_.emplace_back(bytes, memory);
                total_ += bytes;
            }
            for (void* p : freed) std::free(p);
            return;
        }
        std::free(memory);
    }

private:
    // Whole 2 MiB pages for the blocks that can take them (also a size aligned_alloc accepts).
    static std::size_t rounded(std::size_t bytes)
    {
        const std::size_t unit = bytes >= hugePage ? hugePage : 64;
        return (bytes + unit - 1) / unit * unit;
    }

    std::mutex mutex_;
    std::vector<std::pair<std::size_t, void*>> kept_;  // oldest first
    std::size_t total_ = 0;
};

Blocks& blocks()
{
    // Never destroyed: frames may be let go while the program ends.
    static Blocks* kept = new Blocks;
    return *kept;
}

} // namespace

Frame::Frame(int width, int height, Format format) : Frame(unfilled(width, height, format))
{
    if (!isNull()) std::memset(data_, 0, static_cast<std::size_t>(stride_) * height_);
}

Frame Frame::unfilled(int width, int height, Format format)
{
    Frame frame;
    frame.format_ = format;
    if (width < 1 || height < 1) return frame;
    frame.width_ = width;
    frame.height_ = height;
    frame.stride_ = (static_cast<std::ptrdiff_t>(width) * frame.bytesPerPixel() + 63) / 64 * 64;
    const std::size_t bytes = static_cast<std::size_t>(frame.stride_) * height;
    void* memory = blocks().take(bytes);
    frame.storage_ = std::shared_ptr<void>(memory, [bytes](void* p) { blocks().give(p, bytes); });
    frame.data_ = static_cast<uint8_t*>(memory);
    return frame;
}

Frame Frame::fromImage(QImage image)
{
    if (image.isNull()) return {};
    Format format = Format::bgra8;
    if (image.format() == QImage::Format_RGBA64) {
        format = Format::rgba16;
    } else if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    Frame frame;
    auto held = std::make_shared<QImage>(std::move(image));
    frame.width_ = held->width();
    frame.height_ = held->height();
    frame.stride_ = held->bytesPerLine();
    frame.format_ = format;
    // bits() detaches an image still shared with the caller, so the frame owns pixels nobody else writes to.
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
    Frame result = unfilled(width_, height_, format_);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * bytesPerPixel();
    for (int y = 0; y < height_; ++y) std::memcpy(result.row(y), row(y), rowBytes);
    result.tags = tags;
    return result;
}

bool Frame::soleHolder() const
{
    if (!storage_ || storage_.use_count() != 1) return false;
    // The count is read relaxed; the last other holder let go with a release, which this pairs with.
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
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
