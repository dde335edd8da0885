#include <MediaKit/Shadow.h>

#include <MediaKit/Frame.h>
#include <MediaKit/ImageKernels.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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

// A wide blur is smooth over many pixels, so it is made k times smaller and enlarged as it is laid: no pixel
// moves by more than about a level, and a large shadow (a backdrop's, redrawn at every step of a window resize)
// costs a small part of the full-size blur and none of its full-size pictures. Narrow blurs (pointers, small
// panels) are made at full size.
int shrinkFor(double sigma)
{
    return sigma >= 8 ? std::min(int(sigma / 3), 24) : 1;
}

// Four floats at a time, as the target's vector unit holds them; unaligned loads and stores.
typedef float ShadowFloats __attribute__((vector_size(16)));

ShadowFloats shadowLoaded(const float* at)
{
    ShadowFloats v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void shadowStored(float* at, ShadowFloats v)
{
    std::memcpy(at, &v, sizeof v);
}

// out[x] = Σ taps[i] · in[i][x], summed in the order of i: the same sums, rounding for rounding, as one pixel
// at a time, sixteen pixels a step.
template <class Rows>
void weighedSum(float* out, int w, const std::vector<float>& taps, const Rows& in)
{
    const int n = int(taps.size());
    int x = 0;
    for (; x + 16 <= w; x += 16) {
        ShadowFloats a{}, b{}, c{}, d{};
        for (int i = 0; i < n; ++i) {
            const float* from = in(i);
            if (!from) continue;
            const ShadowFloats tap = ShadowFloats{} + taps[std::size_t(i)];
            a += tap * shadowLoaded(from + x);
            b += tap * shadowLoaded(from + x + 4);
            c += tap * shadowLoaded(from + x + 8);
            d += tap * shadowLoaded(from + x + 12);
        }
        shadowStored(out + x, a);
        shadowStored(out + x + 4, b);
        shadowStored(out + x + 8, c);
        shadowStored(out + x + 12, d);
    }
    for (; x < w; ++x) {
        float sum = 0;
        for (int i = 0; i < n; ++i)
            if (const float* from = in(i)) sum += taps[std::size_t(i)] * from[x];
        out[x] = sum;
    }
}

// A true Gaussian of the alpha, in place: the shrunk picture is small, and at its few pixels per standard
// deviation the box passes' rounding of their width would spread the shadow visibly wider or narrower.
void gaussianAlpha(QImage& image, double sigma)
{
    const int w = image.width(), h = image.height();
    const int reach = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> taps(std::size_t(2 * reach + 1));
    float total = 0;
    for (int i = -reach; i <= reach; ++i) total += taps[std::size_t(i + reach)] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
    for (float& tap : taps) tap /= total;
    std::vector<float> across(std::size_t(w) * std::size_t(h));
    ImageKernels::parallelRows(h, int64_t(w) * (2 * reach + 1), [&](int y0, int y1) {
        std::vector<float> row(std::size_t(w + 2 * reach), 0.f);
        for (int y = y0; y < y1; ++y) {
            const auto* p = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) row[std::size_t(x + reach)] = float(p[x] >> 24);
            weighedSum(across.data() + std::size_t(y) * std::size_t(w), w, taps,
                       [&](int i) { return row.data() + i; });
        }
    });
    ImageKernels::parallelRows(h, int64_t(w) * (2 * reach + 1), [&](int y0, int y1) {
        std::vector<float> sum(static_cast<std::size_t>(w));
        for (int y = y0; y < y1; ++y) {
            weighedSum(sum.data(), w, taps, [&](int i) -> const float* {
                const int from = y + i - reach;
                return from < 0 || from >= h ? nullptr : across.data() + std::size_t(from) * std::size_t(w);
            });
            auto* p = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const auto a = uint32_t(std::clamp(int(sum[std::size_t(x)] + 0.5f), 0, 255));
                p[x] = a << 24 | a << 16 | a << 8 | a;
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
    if (const int k = shrinkFor(sigmaOf(blur)); k > 1) {
        castShrunk(painter, QRect(x0, y0, x1 - x0, y1 - y0), toDevice, shape, k);
        return;
    }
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

void Shadow::castShrunk(QPainter& painter, const QRect& area, const QTransform& toDevice,
                        const std::function<void(QPainter&)>& shape, int k) const
{
    // The shape is drawn straight into the small picture: its antialiased coverage is the average over each
    // k × k block, with the blur's margin around it.
    const int grow = reach();
    const int left = area.x() - grow, top = area.y() - grow;
    const int width = (area.width() + 2 * grow + k - 1) / k, height = (area.height() + 2 * grow + k - 1) / k;
    QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(toDevice * QTransform::fromTranslate(-left, -top) * QTransform::fromScale(1.0 / k, 1.0 / k));
        shape(p);
    }
    // Averaging over k adds a variance of k²/12 and bilinear enlarging k²/6: the small blur makes up the rest.
    const double sigma = sigmaOf(blur);
    const double rest = std::sqrt(std::max(sigma * sigma - k * k / 4.0, 0.0)) / k;
    gaussianAlpha(layer, rest);
    tint(layer, colour);
    const QImage& soft = layer;
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(left + offset.x(), top + offset.y(), double(width) * k, double(height) * k), soft);
    painter.restore();
}

void Shadow::cast(QPainter& painter, const QPainterPath& path) const
{
    cast(painter, path.boundingRect(), [&](QPainter& p) { p.fillPath(path, Qt::black); });
}

} // namespace MediaKit
