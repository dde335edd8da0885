#include <MediaKit/BackdropSurfaceCache.h>

#include <MediaKit/BackdropRenderer.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/ImageKernels.h>

#include <AsyncKit/Cores.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace MediaKit {

namespace {

std::optional<int> pixels(double points, double scale)
{
    const double n = std::round(points * scale);
    if (!std::isfinite(n) || n < 1 || n > double(std::numeric_limits<int>::max())) return std::nullopt;
    return int(n);
}

// Drawn in bands at once, each band a picture of its own over its rows of the memory, so a resize's every step
// stays within a display refresh. Each band draws the whole backdrop cut to its rows.
void draw(QImage& picture, const RodeDid::Backdrop& backdrop, FoundationKit::Size size, FoundationKit::Rect frame,
          double radius, CursorImages& images, double s)
{
    // The picture cache has no lock: the ground's picture is read here, so the bands only look it up.
    if (backdrop.ground == RodeDid::Backdrop::Ground::image && backdrop.imagePath) images.image(*backdrop.imagePath);
    const int height = picture.height(), bands = std::clamp(AsyncKit::usableCores(), 1, std::max(height / 64, 1));
    uchar* bytes = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    ImageKernels::parallelRows(bands, int64_t(1) << 20, [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b) {
            const int y0 = height * b / bands, y1 = height * (b + 1) / bands;
            QImage band(bytes + y0 * stride, picture.width(), y1 - y0, stride, QImage::Format_ARGB32_Premultiplied);
            band.fill(Qt::transparent);
            QPainter painter(&band);
            painter.translate(0, -y0);
            painter.scale(s, s);
            BackdropRenderer::draw(backdrop, size, frame, radius, images, s, false, painter);
        }
    });
}

} // namespace

struct BackdropSurfaceCache::Pixels {
    std::unique_ptr<uchar[]> bytes;
    std::size_t size = 0;
};

BackdropSurfaceCache& BackdropSurfaceCache::shared()
{
    static BackdropSurfaceCache cache;
    return cache;
}

std::shared_ptr<const QImage> BackdropSurfaceCache::image(const RodeDid::Backdrop& backdrop, FoundationKit::Size size,
                                                          FoundationKit::Rect frame, double radius,
                                                          CursorImages& images, double device)
{
    const double s = std::max(device, 1.0);
    const auto width = pixels(size.width, s), height = pixels(size.height, s);
    if (!width || !height) return nullptr;

    Key key{backdrop, *width, *height, frame, radius, s};
    const std::lock_guard held(lock_);
    if (key_ == key && image_) return image_;

    const auto stride = std::size_t(*width) * 4;
    if (std::size_t(*height) > std::numeric_limits<std::size_t>::max() / 2 / stride) return nullptr;
    const std::size_t need = stride * std::size_t(*height);
    std::shared_ptr<Pixels> pixels;
    if (image_ && image_.use_count() == 1 && image_->isDetached() && pixels_ && pixels_->size >= need) {
        image_.reset();
        key_.reset();
        pixels = pixels_;
    } else {
        // Room to grow, so the steps of a window growing larger reuse it too.
        const std::size_t size = need + need / 4;
        auto fresh = std::make_shared<Pixels>();
        fresh->bytes.reset(new (std::nothrow) uchar[size]);
        if (!fresh->bytes) return nullptr;
        fresh->size = size;
        pixels = std::move(fresh);
    }
    QImage picture(
        pixels->bytes.get(), *width, *height, qsizetype(stride), QImage::Format_ARGB32_Premultiplied,
        [](void* info) { delete static_cast<std::shared_ptr<Pixels>*>(info); }, new std::shared_ptr<Pixels>(pixels));
    if (picture.isNull()) return nullptr;
    draw(picture, backdrop, size, frame, radius, images, s);
    picture.setDevicePixelRatio(s);
    ++renders_;
    key_ = std::move(key);
    image_ = std::make_shared<const QImage>(std::move(picture));
    pixels_ = std::move(pixels);
    return image_;
}

} // namespace MediaKit
