#include <MediaKit/BackdropSurfaceCache.h>

#include <MediaKit/BackdropRenderer.h>

#include <QPainter>

#include <cmath>
#include <limits>

namespace MediaKit {

namespace {

std::optional<int> pixels(double points, double scale)
{
    const double n = std::round(points * scale);
    if (!std::isfinite(n) || n < 1 || n > double(std::numeric_limits<int>::max())) return std::nullopt;
    return int(n);
}

} // namespace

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
    if (key_ == key && image_) return image_;

    QImage picture(*width, *height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return nullptr;
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.scale(s, s);
        BackdropRenderer::draw(backdrop, size, frame, radius, images, s, false, painter);
    }
    picture.setDevicePixelRatio(s);
    ++renders_;
    key_ = std::move(key);
    image_ = std::make_shared<const QImage>(std::move(picture));
    return image_;
}

} // namespace MediaKit
