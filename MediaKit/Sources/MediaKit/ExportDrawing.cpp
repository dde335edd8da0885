#include <FoundationKit/QtGeometry.h>
#include <MediaKit/ExportDrawing.h>

#include <MediaKit/ImageKernels.h>
#include <MediaKit/WipeMask.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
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
// mix blurred once, which is the two blurred and then mixed but for rounding. Written straight into the picture
// (an opaque picture laid over it would give the same pixels); false, with nothing written, when the sides do
// not allow it.
bool blurMixed(Frame& onto, const Frame& outgoing, const Frame& incoming, const QRectF& r, const Side& out,
               const Side& in)
{
    if (incoming.isNull() || outgoing.isNull() || !(in.sigma > 0) || in.sigma != out.sigma || in.opacity != 1 ||
        out.keep || !inPlace(incoming, r, in) || !inPlace(outgoing, r, out))
        return false;
    const QRect area = r.toAlignedRect();
    return ImageKernels::blurredOpaqueMix(incoming, outgoing, out.opacity, in.sigma, area, onto, area.topLeft());
}

} // namespace

void cross(const Frame& outgoing, const Frame& incoming, Frame& onto, FoundationKit::Rect frame,
           const RodeDid::Transition::Look& look)
{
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

    // The black ground shows only where the sides leave it: a blurred mix covering the whole picture leaves none.
    const bool covers = r.toAlignedRect() == QRect(0, 0, onto.width(), onto.height());
    if (!covers) onto.fill(0, 0, 0, 255);
    const bool mixed = blurMixed(onto, outgoing, incoming, r, out, in);
    if (covers && !mixed) onto.fill(0, 0, 0, 255);
    QImage target = onto.image();
    QPainter p(&target);
    if (!mixed) {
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
