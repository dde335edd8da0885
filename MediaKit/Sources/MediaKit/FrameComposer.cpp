#include <FoundationKit/QtGeometry.h>
#include <MediaKit/FrameComposer.h>

#include <MediaKit/BackdropRenderer.h>
#include <MediaKit/CursorRenderer.h>
#include <MediaKit/ExportDrawing.h>
#include <MediaKit/SmoothScaling.h>

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace MediaKit {

namespace {

// A frame to draw on, its pixels left as they are: whoever takes it writes or clears every pixel (a pooled
// buffer holds an older frame anyway, and clearing 8 MB a frame costs as much as drawing into part of it).
Frame take(const FrameComposer::Inputs& in)
{
    if (in.buffer) return in.buffer();
    return Frame::unfilled(in.width, in.height);
}

// Clears every pixel outside `keep` to transparent black.
void clearOutside(Frame& frame, const QRect& keep)
{
    const QRect k = keep.intersected(QRect(0, 0, frame.width(), frame.height()));
    if (k.isEmpty()) {
        frame.fill(0, 0, 0, 0);
        return;
    }
    const auto bytes = std::size_t(frame.width()) * 4;
    for (int y = 0; y < frame.height(); ++y) {
        uint8_t* row = frame.row(y);
        if (y < k.top() || y > k.bottom()) {
            std::memset(row, 0, bytes);
            continue;
        }
        std::memset(row, 0, std::size_t(k.left()) * 4);
        std::memset(row + std::size_t(k.right() + 1) * 4, 0, bytes - std::size_t(k.right() + 1) * 4);
    }
}

// The pixels lying wholly inside r.
QRect pixelsInside(const QRectF& r)
{
    const int left = int(std::ceil(r.left())), top = int(std::ceil(r.top()));
    const int right = int(std::floor(r.right())), bottom = int(std::floor(r.bottom()));
    return right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
}

// Copies the picture into the frame, clearing what it does not reach.
void copyRows(const Frame& from, Frame& to)
{
    if (from.width() < to.width() || from.height() < to.height()) to.fill(0, 0, 0, 0);
    const int rows = std::min(from.height(), to.height());
    if (from.stride() == to.stride()) {
        std::memcpy(to.data(), from.data(), std::size_t(from.stride()) * rows);
        return;
    }
    const auto bytes = std::size_t(std::min(from.stride(), to.stride()));
    for (int y = 0; y < rows; ++y) std::memcpy(to.row(y), from.row(y), bytes);
}

// The picture zoomed and placed in the video's place, its edge pixels repeated where it does not reach; the
// frame is cleared around it.
void placePicture(const Frame& shown, Frame& target, const QRectF& place, const RodeDid::Camera::View& view)
{
    // The picture overwrites every pixel wholly inside both its own rectangle and the place: only the rest
    // is cleared first. Replacing gives what blending onto cleared pixels would, without reading them.
    const QRectF drawn = FrameComposer::placement(QSizeF(shown.width(), shown.height()), place, view)
                             .mapRect(QRectF(0, 0, shown.width(), shown.height()));
    clearOutside(target, pixelsInside(place.intersected(drawn)));
    QImage canvas = target.image();
    QPainter p(&canvas);
    FrameComposer::drawPlaced(p, shown.image(), place, view);
}

void drawPointer(const FrameComposer::Inputs& in, Frame& target, const RodeDid::Camera::View& view, bool zoomed)
{
    const auto& pointer = in.pointer;
    if (!pointer.path || !pointer.pictures || !pointer.style || !pointer.images) return;
    ExportDrawing::paint(target, false, [&](QPainter& p) {
        const double fw = in.place.width(), fh = in.place.height();
        if (in.backdrop) {
            // Never over the backdrop.
            p.setClipRect(qrect(in.place));
            p.translate(in.place.x(), in.place.y());
        }
        if (zoomed) {
            p.translate(fw * 0.5, fh * 0.5);
            p.scale(view.scale, view.scale);
            p.translate(-view.centre.x * fw, -view.centre.y * fh);
        }
        CursorRenderer::draw(*pointer.path, *pointer.pictures, *pointer.style, *pointer.images, in.source, p,
                             {{fw, fh}, pointer.unit, zoomed ? view.scale : 1});
    });
}

// The parts of `all` outside `inner` (which lies inside it): above, below, left and right of it.
std::array<QRect, 4> around(const QRect& all, const QRect& inner)
{
    return {QRect(all.left(), all.top(), all.width(), inner.top() - all.top()),
            QRect(all.left(), inner.bottom() + 1, all.width(), all.bottom() - inner.bottom()),
            QRect(all.left(), inner.top(), inner.left() - all.left(), inner.height()),
            QRect(inner.right() + 1, inner.top(), all.right() - inner.right(), inner.height())};
}

// The backdrop blended over the frame where it lets the frame show through, skipping its clear middle: most of
// a frame is the video. Where it is opaque, it is copied afterwards (copyOpaqueBackdrop).
void layBackdrop(QPainter& p, const FrameComposer::Backdrop& backdrop)
{
    const QImage picture = backdrop.picture.image();
    const QRect all = backdrop.seeThrough ? backdrop.seeThrough->intersected(picture.rect()) : picture.rect();
    if (all.isEmpty()) return;
    const QRect c = backdrop.clear.intersected(all);
    if (c.isEmpty()) {
        p.drawImage(all.topLeft(), picture, all);
        return;
    }
    for (const QRect& band : around(all, c))
        if (!band.isEmpty()) p.drawImage(band.topLeft(), picture, band);
}

// The opaque backdrop outside its see-through rectangle, copied over whatever the frame holds there: what
// blending an opaque pixel gives.
void copyOpaqueBackdrop(Frame& frame, const FrameComposer::Backdrop& backdrop)
{
    const Frame& from = backdrop.picture;
    if (!backdrop.seeThrough || from.width() != frame.width() || from.height() != frame.height()) return;
    const QRect all(0, 0, frame.width(), frame.height());
    const QRect inner = backdrop.seeThrough->intersected(all);
    const auto copy = [&](const QRect& r) {
        if (r.isEmpty()) return;
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(frame.row(y) + std::size_t(r.left()) * 4, from.row(y) + std::size_t(r.left()) * 4,
                        std::size_t(r.width()) * 4);
    };
    if (inner.isEmpty()) {
        copy(all);
        return;
    }
    for (const QRect& band : around(all, inner)) copy(band);
}

// The smallest rectangle holding every pixel of the picture that is not fully opaque.
QRect notOpaque(const Frame& picture)
{
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const uint8_t* row = picture.row(y);
        int first = -1, last = -1;
        for (int x = 0; x < picture.width(); ++x)
            if (row[x * 4 + 3] != 255) {
                first = x;
                break;
            }
        if (first < 0) continue;
        for (int x = picture.width() - 1; x >= first; --x)
            if (row[x * 4 + 3] != 255) {
                last = x;
                break;
            }
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QTransform FrameComposer::placement(QSizeF picture, const QRectF& place, const RodeDid::Camera::View& view)
{
    const double q = view.scale * place.width() / picture.width();
    QTransform transform;
    transform.translate(place.center().x(), place.center().y());
    transform.scale(q, q);
    transform.translate(-view.centre.x * picture.width(), -view.centre.y * picture.height());
    return transform;
}

void FrameComposer::drawPlaced(QPainter& p, const QImage& picture, const QRectF& place, const RodeDid::Camera::View& view)
{
    const double wp = picture.width(), hp = picture.height();
    if (wp <= 0 || hp <= 0) return;
    const QTransform transform = placement(picture.size(), place, view);
    const QRectF drawn = transform.mapRect(QRectF(0, 0, wp, hp));
    p.save();
    const QTransform base = p.transform();
    // The same pixels as QPainter's, a good deal faster; it takes a painter without a clip of its own.
    const bool scaled = SmoothScaling::draw(p, picture, transform, place);
    p.setClipRect(place, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!scaled) {
        p.setTransform(transform, true);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, picture);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setTransform(base);
    }
    if (!drawn.contains(place)) {
        // A 3 × 3 patch: the bands beside the picture stretch its outermost pixels.
        const double xs[4] = {std::min(place.left(), drawn.left()), drawn.left(), drawn.right(),
                              std::max(place.right(), drawn.right())};
        const double ys[4] = {std::min(place.top(), drawn.top()), drawn.top(), drawn.bottom(),
                              std::max(place.bottom(), drawn.bottom())};
        const double sx[4] = {0, 1, wp - 1, wp}, sy[4] = {0, 1, hp - 1, hp};
        const auto sourceBand = [](const double* s, double size, int band) {
            if (band == 0) return std::pair{s[0], 1.0};
            if (band == 2) return std::pair{s[2], 1.0};
            return std::pair{0.0, size};
        };
        for (int by = 0; by < 3; ++by)
            for (int bx = 0; bx < 3; ++bx) {
                if (bx == 1 && by == 1) continue;
                const QRectF to(xs[bx], ys[by], xs[bx + 1] - xs[bx], ys[by + 1] - ys[by]);
                if (to.width() <= 0 || to.height() <= 0) continue;
                const auto [x0, w] = sourceBand(sx, wp, bx);
                const auto [y0, h] = sourceBand(sy, hp, by);
                p.drawImage(to, picture, QRectF(x0, y0, w, h));
            }
    }
    p.restore();
}

double FrameComposer::pointerUnit(double placeWidth, double sourceWidth)
{
    return placeWidth / std::max(sourceWidth, 1.0);
}

std::optional<double> FrameComposer::transitionWindow(const RodeDid::Reel::Piece& piece)
{
    if (!piece.after || !piece.after->transition) return std::nullopt;
    return std::min(piece.length() * 0.9, std::max(piece.after->transition->duration, 0.2));
}

FrameComposer::Backdrop FrameComposer::paintBackdrop(const RodeDid::Backdrop& look, FoundationKit::Rect place,
                                                     double radius, CursorImages& images, int width, int height)
{
    Backdrop backdrop;
    backdrop.picture = Frame(width, height);
    if (backdrop.picture.isNull()) return backdrop;
    ExportDrawing::paint(backdrop.picture, true, [&](QPainter& p) {
        BackdropRenderer::draw(look, {double(width), double(height)}, place, radius, images, 1, true, p);
    });
    // Inside the hole, clear of its rounded corners and of the anti-aliased edge.
    const int r = int(std::ceil(std::max(radius, 0.0))) + 2;
    backdrop.clear = QRect(QPoint(int(std::ceil(place.minX())) + r, int(std::ceil(place.minY())) + 2),
                           QPoint(int(std::floor(place.maxX())) - r - 1, int(std::floor(place.maxY())) - 3));
    if (backdrop.picture.format() == Frame::Format::bgra8) backdrop.seeThrough = notOpaque(backdrop.picture);
    return backdrop;
}

std::optional<FrameComposer::Drawn> FrameComposer::draw(const Inputs& in)
{
    if (!in.shown || in.shown->isNull()) return std::nullopt;
    Frame picture = take(in);
    if (picture.isNull()) return std::nullopt;

    RodeDid::Camera::View view;
    if (!in.angleShown && in.zoom) view = in.zoom(in.source);
    const bool zoomed = view.scale > unzoomed;

    if (in.sizeDiffers || in.backdrop || zoomed)
        placePicture(*in.shown, picture, qrect(in.place), view);
    else
        copyRows(*in.shown, picture);

    if (!in.angleShown) drawPointer(in, picture, view, zoomed);

    if (in.hasTransitions && in.parting && !in.parting->isNull() && in.reel && in.piece < in.reel->pieces().size()) {
        const auto& piece = in.reel->pieces()[in.piece];
        const double elapsed = in.output - piece.at;
        if (const auto window = transitionWindow(piece); window && elapsed < *window) {
            Frame crossed = take(in);
            if (crossed.isNull()) return std::nullopt;
            ExportDrawing::cross(*in.parting, picture, crossed, in.place,
                                 piece.after->transition->look(elapsed / *window));
            picture = crossed;
        }
    }

    Drawn drawn;
    drawn.last = picture;
    const double fade = in.reel ? in.reel->edgeFade(in.source, in.introFade, in.outroFade) : 0;
    const auto& face = in.face;
    const bool camera = face.source && face.overlay && face.picture && !face.picture->isNull() &&
                        face.source->shows(in.source);
    if (!in.backdrop && !(fade > 0) && !camera) {
        drawn.frame = picture;
        return drawn;
    }
    // The picture is kept as the next parting picture only when there are transitions to cross; otherwise
    // the layers go straight onto it.
    Frame composed = picture;
    if (in.hasTransitions && in.keepsLast) {
        composed = take(in);
        if (composed.isNull()) return std::nullopt;
        copyRows(picture, composed);
    }
    {
        QImage canvas = composed.image();
        QPainter p(&canvas);
        // The fade darkens the video only; backdrop and camera keep their brightness.
        if (fade > 0) p.fillRect(qrect(in.place), QColor::fromRgbF(0, 0, 0, float(std::min(fade, 1.0))));
        if (in.backdrop && !in.backdrop->picture.isNull()) layBackdrop(p, *in.backdrop);
    }
    if (in.backdrop && !in.backdrop->picture.isNull()) copyOpaqueBackdrop(composed, *in.backdrop);
    if (camera && face.tiled) face.overlay->layTile(composed, *face.picture);
    else if (camera) face.overlay->lay(composed, *face.picture, face.source->spot, face.mirrored);
    drawn.frame = composed;
    return drawn;
}

} // namespace MediaKit
