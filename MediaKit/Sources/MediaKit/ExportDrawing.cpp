#include <FoundationKit/QtGeometry.h>
#include <MediaKit/ExportDrawing.h>

#include <MediaKit/ImageKernels.h>
#include <MediaKit/WipeMask.h>

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>

namespace MediaKit::ExportDrawing {

namespace {

// One side of a crossing: its picture cut to the frame, scaled about the frame's centre, shifted, blurred,
// cut to what a wipe leaves of it, and faded.
struct Side {
    double scale = 1;
    QPointF shift;
    double sigma = 0;
    std::optional<QRectF> keep;
    double opacity = 1;
};

void transform(QPainter& p, const QRectF& r, const Side& side)
{
    p.translate(side.shift);
    if (side.scale != 1) {
        p.translate(r.center());
        p.scale(side.scale, side.scale);
        p.translate(-r.center());
    }
}

// Where a side lands on its own pixels: unscaled and unmoved, on whole pixels inside its picture.
bool inPlace(const Frame& picture, const QRectF& r, const Side& side)
{
    const QRect area = r.toAlignedRect();
    return side.scale == 1 && side.shift.isNull() && QRectF(area) == r &&
           QRect(0, 0, picture.width(), picture.height()).contains(area);
}

bool opaqueWithin(const Frame& picture, const QRect& area)
{
    std::atomic<bool> opaque = true;
    ImageKernels::parallelRows(area.height(), area.width(), [&](int y0, int y1) {
        uint32_t all = 0xffffffffu;
        for (int y = area.top() + y0; y < area.top() + y1; ++y) {
            const uint8_t* row = picture.row(y) + area.x() * 4;
            for (int x = 0; x < area.width(); ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, row + x * 4, 4);
                all &= pixel;
            }
        }
        if (all >> 24 != 0xff) opaque = false;
    });
    return opaque;
}

void drawSide(QPainter& p, const Frame& picture, const QRectF& r, const Side& side)
{
    if (side.opacity <= 0) return;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    if (side.keep) p.setClipRect(*side.keep, Qt::IntersectClip);
    p.setOpacity(side.opacity);
    if (side.sigma > 0) {
        // Blurred inside the frame alone: the picture's edges repeat outwards, as if it went on.
        const QRect area = r.toAlignedRect();
        Frame soft;
        if (inPlace(picture, r, side)) {
            // The frame's pixels are blurred where they are, with no layer drawn first.
            soft = ImageKernels::blurred(picture, side.sigma, area);
        } else {
            QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            {
                QPainter lp(&layer);
                lp.setRenderHint(QPainter::SmoothPixmapTransform);
                lp.translate(-area.topLeft());
                transform(lp, r, side);
                lp.drawImage(r, picture.image(), r);
            }
            soft = ImageKernels::blurred(Frame::fromImage(layer), side.sigma);
        }
        p.drawImage(area.topLeft(), soft.image());
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        transform(p, r, side);
        p.drawImage(r, picture.image(), r);
    }
    p.restore();
}

// Two opaque sides blurred alike where they stand: a blur is linear, so the pictures are mixed first and the
// mix blurred once, which is the two blurred and then mixed but for rounding.
bool blurMixed(QPainter& p, const Frame& outgoing, const Frame& incoming, const QRectF& r, const Side& out,
               const Side& in)
{
    if (!(in.sigma > 0) || in.sigma != out.sigma || in.opacity != 1 || out.keep || !inPlace(incoming, r, in) ||
        !inPlace(outgoing, r, out))
        return false;
    const QRect area = r.toAlignedRect();
    if (!opaqueWithin(incoming, area) || !opaqueWithin(outgoing, area)) return false;
    p.drawImage(area.topLeft(), ImageKernels::blurredMix(incoming, outgoing, out.opacity, in.sigma, area).image());
    return true;
}

} // namespace

void cross(const Frame& outgoing, const Frame& incoming, Frame& onto, FoundationKit::Rect frame,
           const RodeDid::Transition::Look& look)
{
    onto.fill(0, 0, 0, 255);
    const QRectF r = qrect(frame);
    const double w = r.width(), h = r.height();
    const double sigma = look.blur > 0.001 ? look.blur * w * 0.018 : 0;

    Side in;
    in.scale = look.incomingScale;
    in.shift = QPointF(look.waits * w, look.waitsY * h);
    in.sigma = sigma;

    Side out;
    out.scale = look.grows;
    out.shift = QPointF(-look.slides * w, -look.slidesY * h);
    out.sigma = sigma;
    if (look.wipe > 0) {
        const auto keep = WipeMask{look.wipe, look.wipeDirection}.visible({r.x(), r.y(), w, h});
        out.keep = QRectF(keep.x(), keep.y(), keep.width(), keep.height());
    }
    if (look.fades < 1) out.opacity = std::max(look.fades, 0.0);

    QImage target = onto.image();
    QPainter p(&target);
    if (incoming.isNull() || outgoing.isNull() || !blurMixed(p, outgoing, incoming, r, out, in)) {
        if (!incoming.isNull()) drawSide(p, incoming, r, in);
        if (!outgoing.isNull() && !(out.keep && out.keep->isEmpty())) drawSide(p, outgoing, r, out);
    }
    if (look.dark > 0) p.fillRect(r, QColor::fromRgbF(0, 0, 0, float(std::min(look.dark, 1.0))));
    if (look.veilWhite > 0) p.fillRect(r, QColor::fromRgbF(1, 1, 1, float(std::min(look.veilWhite, 1.0))));
}

void fit(const Frame& source, Frame& destination)
{
    destination.fill(0, 0, 0, 255);
    if (source.isNull() || destination.isNull()) return;
    const double W = source.width(), H = source.height();
    const double w = destination.width(), h = destination.height();
    const double s = std::min(h / H, w / W);
    QImage target = destination.image();
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF((w - W * s) * 0.5, (h - H * s) * 0.5, W * s, H * s), source.image());
}

void paint(Frame& frame, bool clear, const std::function<void(QPainter&)>& drawing)
{
    if (frame.isNull() || frame.format() != Frame::Format::bgra8) return;
    QImage target = clear ? frame.image()
                          : QImage(frame.data(), frame.width(), frame.height(), qsizetype(frame.stride()),
                                   QImage::Format_RGB32);
    if (clear) target.fill(Qt::transparent);
    QPainter p(&target);
    drawing(p);
}

} // namespace MediaKit::ExportDrawing
