#include <MediaKit/Shadow.h>

#include <MediaKit/Frame.h>
#include <MediaKit/ImageKernels.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace MediaKit {

namespace {

double sigmaOf(double blur)
{
    return std::max(blur, 0.0) / 2;
}

// Alpha kept, colour replaced: every pixel becomes the shadow colour at (its alpha × the colour's alpha).
void tint(QImage& image, const QColor& colour)
{
    const int a0 = colour.alpha();
    const int r = colour.red(), g = colour.green(), b = colour.blue();
    ImageKernels::parallelRows(image.height(), image.width(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            auto* p = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int a = ((p[x] >> 24) * a0 + 127) / 255;
                p[x] = uint32_t(a) << 24 | uint32_t((r * a + 127) / 255) << 16 | uint32_t((g * a + 127) / 255) << 8 |
                       uint32_t((b * a + 127) / 255);
            }
        }
    });
}

} // namespace

int Shadow::reach() const
{
    return int(std::ceil(3 * sigmaOf(blur))) + 1;
}

QImage Shadow::of(const QImage& picture, int& grow) const
{
    grow = reach();
    QImage padded(picture.width() + 2 * grow, picture.height() + 2 * grow, QImage::Format_ARGB32_Premultiplied);
    padded.fill(Qt::transparent);
    {
        QPainter p(&padded);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(grow, grow, picture);
    }
    const Frame soft = ImageKernels::blurred(Frame::fromImage(padded), sigmaOf(blur));
    QImage out = soft.image().copy();
    tint(out, colour);
    return out;
}

void Shadow::cast(QPainter& painter, const QRectF& bounds, const std::function<void(QPainter&)>& shape) const
{
    if (colour.alpha() == 0 || bounds.isEmpty()) return;
    const QTransform toDevice = painter.combinedTransform();
    QRectF area = toDevice.mapRect(bounds);
    // Only what can land on the device matters; a shape much larger than the picture is cut down first.
    if (const QPaintDevice* device = painter.device()) {
        const double pad = reach();
        const QRectF seen = QRectF(0, 0, device->width(), device->height())
                                .translated(-offset)
                                .adjusted(-pad, -pad, pad, pad);
        area = area.intersected(seen);
    }
    if (area.isEmpty()) return;
    const int x0 = int(std::floor(area.left())), y0 = int(std::floor(area.top()));
    const int x1 = int(std::ceil(area.right())), y1 = int(std::ceil(area.bottom()));
    QImage layer(x1 - x0, y1 - y0, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(toDevice * QTransform::fromTranslate(-x0, -y0));
        shape(p);
    }
    int grow = 0;
    const QImage shadow = of(layer, grow);
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(x0 - grow + offset.x(), y0 - grow + offset.y()), shadow);
    painter.restore();
}

void Shadow::cast(QPainter& painter, const QPainterPath& path) const
{
    cast(painter, path.boundingRect(), [&](QPainter& p) { p.fillPath(path, Qt::black); });
}

} // namespace MediaKit
