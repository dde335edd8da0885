/*
 * Gets the still backdrop from the cache by the value's own fields, and separately stretches such
 * a picture over the canvas.
 */
#include <MediaKit/PreviewBackdropView.h>

#include <MediaKit/CursorImages.h>

#include <QPainter>

namespace MediaKit {

std::shared_ptr<const QImage> PreviewBackdropView::image(BackdropSurfaceCache& cache) const
{
    if (!images) return nullptr;
    return cache.image(backdrop, size, frame, radius, *images, device);
}

void PreviewBackdropView::paint(QPainter& painter, const QImage& picture, FoundationKit::Size size)
{
    if (picture.isNull()) return;
    // The smoothing hint set below must not outlast this call on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole picture is scaled to the target, so 1600 pixels across 800 points land one to one
    // at device ratio 2.
    painter.drawImage(QRectF(0, 0, size.width, size.height), picture);
    painter.restore();
}

} // namespace MediaKit
