// Drawing one picture of the stage from a snapshot, on any thread.

#include <MediaKit/PreviewSurface.h>

#include <MediaKit/CursorRenderer.h>
#include <MediaKit/ExportDrawing.h>
#include <MediaKit/FrameComposer.h>
#include <MediaKit/GlobalPoolRoom.h>
#include <MediaKit/PlayerView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Painting.h>

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>

namespace MediaKit {

namespace {

using Snapshot = PreviewSurface::Snapshot;

// Qt's raster engine hands a fill of 96 spans or more to its global thread pool in pieces and waits for them,
// unless it is on one of that pool's threads: every antialiased edge (the pointer's picture under the zoom, the
// camera spot's round clip, a click's ring) would cost wake-ups worth more than the fill. So the bands are drawn
// on that pool's threads, each fill staying on its band's thread; more bands than cores share the work evenly.
constexpr int bandRows = 47;

// Paints a whole picture in bands of rows at once, each band through a painter of its own, on at most `most` of
// the pool's threads.
void inBands(QImage& image, const std::function<void(QPainter&)>& paint, int most = std::numeric_limits<int>::max())
{
    const int height = image.height();
    const int bands = std::max(1, (height + bandRows - 1) / bandRows);
    uchar* bytes = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto band = [&](int b) {
        const int y0 = height * b / bands, y1 = height * (b + 1) / bands;
        QImage rows(bytes + y0 * stride, image.width(), y1 - y0, stride, image.format());
        QPainter painter(&rows);
        painter.translate(0, -y0);
        paint(painter);
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    // A quarter of the cores: the decoders want the others while a picture is drawn, and every helper more costs
    // wake-ups and caches (the process's CPU rises with each) for a picture that is drawn well within a refresh.
    const int helpers = std::min({bands, most, std::max(1, pool->maxThreadCount() / 4)});
    if (bands == 1 || pool->contains(QThread::currentThread())) {
        for (int b = 0; b < bands; ++b) band(b);
        return;
    }
    std::atomic<int> next{0};
    QSemaphore done;
    std::mutex failing;
    std::exception_ptr failure;
    // The helpers take threads of the pool the window's own large fills are split across: without room of their
    // own, a paint asked while a picture is drawn waits for the whole picture.
    widenGlobalPool(+helpers);
    for (int i = 0; i < helpers; ++i)
        pool->start([&] {
            for (int b; (b = next.fetch_add(1, std::memory_order_relaxed)) < bands;) {
                try {
                    band(b);
                } catch (...) {
                    std::lock_guard lock(failing);
                    if (!failure) failure = std::current_exception();
                }
            }
            widenGlobalPool(-1);
            done.release();
        });
    done.acquire(helpers);
    if (failure) std::rethrow_exception(failure);
}

QRectF fitted(QSizeF picture, const QRectF& area)
{
    if (picture.isEmpty()) return area;
    const double s = std::min(area.width() / picture.width(), area.height() / picture.height());
    const QSizeF size = picture * s;
    return {area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(), size.height()};
}

// One side of the framed picture: what its video shows, how it is zoomed and when its pointer is drawn.
struct Scene {
    const QImage* bridge = nullptr;
    const QImage* held = nullptr;
    bool whole = false;
    const Frame* live = nullptr;
    bool angle = false;
    RodeDid::Camera::View view;
    std::optional<double> pointer;
};

// The scene over `area` (device pixels): the video magnified by the view with its centre in the middle of the
// area, then the pointer of the same placement.
void drawScene(QPainter& p, const QRectF& area, const Scene& scene, const Snapshot& s, CursorImages& images)
{
    p.save();
    // The live picture keeps to the area by itself, and is drawn faster on a painter without a clip.
    const bool placed = !scene.bridge && !scene.held && scene.live && !scene.live->isNull() && !scene.angle;
    if (placed) FrameComposer::drawPlaced(p, scene.live->image(), area, scene.view);
    p.setClipRect(area, Qt::IntersectClip);
    const double w = area.width(), h = area.height(), zoom = scene.view.scale;
    const auto& c = scene.view.centre;
    const QRectF video(area.center().x() + w * zoom * (0.5 - c.x) - w * zoom / 2,
                       area.center().y() + h * zoom * (0.5 - c.y) - h * zoom / 2, w * zoom, h * zoom);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (scene.bridge || scene.held) {
        p.fillRect(area, DesignKit::AppColor::shade());
        const QImage& picture = scene.bridge ? *scene.bridge : *scene.held;
        if (scene.bridge || scene.whole) p.drawImage(fitted(picture.size(), video), picture);
        else FrameComposer::drawPlaced(p, picture, area, scene.view);
    } else if (scene.live && !scene.live->isNull()) {
        if (scene.angle) PlayerView::draw(p, video, *scene.live, false);
    } else {
        p.fillRect(area, PlayerView::groundColour());
    }
    const auto& pointer = s.pointer;
    if (scene.pointer && pointer.path && pointer.pictures) {
        p.translate(area.topLeft());
        p.translate(w / 2, h / 2);
        p.scale(zoom, zoom);
        p.translate(-c.x * w, -c.y * h);
        // Each band draws only what of the pointer lands in its rows.
        bool invertible = false;
        const QTransform back = p.transform().inverted(&invertible);
        std::optional<QRectF> rows;
        if (invertible) {
            rows = back.mapRect(QRectF(0, 0, p.device()->width(), p.device()->height()));
            if (p.hasClipping()) *rows &= p.clipBoundingRect();
        }
        CursorRenderer::draw(*pointer.path, *pointer.pictures, pointer.style, images, *scene.pointer, p,
                             {{w, h}, w / std::max(pointer.sourceWidth, 1.0), zoom}, rows);
    }
    p.restore();
}

Scene liveScene(const Snapshot& s)
{
    Scene scene;
    scene.bridge = s.bridge ? s.bridge.get() : nullptr;
    scene.live = s.live ? &*s.live : nullptr;
    scene.angle = s.liveIsAngle;
    scene.view = s.frame.view;
    scene.pointer = s.frame.pointer;
    return scene;
}

// A scene drawn into a picture of its own, for a crossing.
Frame sceneFrame(const Scene& scene, int width, int height, const Snapshot& s, CursorImages& images)
{
    Frame frame = Frame::unfilled(width, height);
    if (frame.isNull()) return frame;
    QImage canvas = frame.image();
    inBands(canvas, [&](QPainter& p) { drawScene(p, QRectF(0, 0, width, height), scene, s, images); });
    return frame;
}

// The bands draw the pointer on several threads at once through one pointer pictures reader, which has no lock:
// the recorded or chosen pictures this snapshot's pointers show are read here first, so the bands only find them.
void readPointerPictures(const Snapshot& s, CursorImages& images)
{
    const auto& pointer = s.pointer;
    using Shape = RodeDid::CursorStyle::Shape;
    if (!pointer.path || !pointer.pictures || (pointer.style.shape != Shape::system && pointer.style.shape != Shape::image))
        return;
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    for (const std::optional<double> at : {s.frame.pointer, s.frame.held ? s.frame.held->pointer : std::nullopt})
        if (at) CursorRenderer::draw(*pointer.path, *pointer.pictures, pointer.style, images, *at, p, {{1, 1}, 1, 1});
}

// A picture of the stage's size to draw into: one of the kept ones nobody holds any more (the shown one and the
// one being drawn are held), else a new one, kept while there are few.
Frame canvasFor(int width, int height, PreviewSurface::Kept* kept)
{
    if (!kept) return Frame::unfilled(width, height);
    auto& pictures = kept->pictures;
    std::erase_if(pictures, [&](const Frame& f) { return f.width() != width || f.height() != height; });
    for (const Frame& f : pictures)
        if (f.soleHolder()) return f;
    Frame fresh = Frame::unfilled(width, height);
    if (!fresh.isNull() && pictures.size() < 3) pictures.push_back(fresh);
    return fresh;
}

} // namespace

bool PreviewSurface::HeldSide::isFor(const PreviewFrame::Held& h, QSize s, const Snapshot::Pointer& p) const
{
    return held == h && size == s && pointer.path == p.path && pointer.pictures == p.pictures &&
           pointer.style == p.style && pointer.sourceWidth == p.sourceWidth;
}

QRect PreviewSurface::framedPixels(const Snapshot& s)
{
    const double kx = s.pixelWidth / s.canvas.width, ky = s.pixelHeight / s.canvas.height;
    const auto& f = s.framed.frame;
    return {int(std::lround(f.x() * kx)), int(std::lround(f.y() * ky)), std::max(1, int(std::lround(f.width() * kx))),
            std::max(1, int(std::lround(f.height() * ky)))};
}

PreviewSurface::HeldSide PreviewSurface::drawHeld(const PreviewFrame::Held& held, QSize size,
                                                  const Snapshot::Pointer& pointer, CursorImages& images)
{
    Snapshot s;
    s.pointer = pointer;
    Scene scene;
    scene.held = held.image.get();
    scene.whole = held.whole;
    scene.view = held.view;
    scene.pointer = held.pointer;
    return {held, size, pointer, sceneFrame(scene, size.width(), size.height(), s, images)};
}

QImage PreviewSurface::draw(const Snapshot& s, CursorImages& images, Kept* kept)
{
    QImage out = canvasFor(s.pixelWidth, s.pixelHeight, kept).image();
    if (out.isNull() || !(s.canvas.width > 0) || !(s.canvas.height > 0)) return {};
    const double kx = s.pixelWidth / s.canvas.width, ky = s.pixelHeight / s.canvas.height;
    const QRect framed = framedPixels(s);
    const double radius = s.framed.radius * kx;
    const QRectF whole(0, 0, s.pixelWidth, s.pixelHeight);
    readPointerPictures(s, images);

    // A crossing is drawn as the export draws it: both sides in pictures of their own, mixed by the look.
    const RodeDid::Transition::Look& look = s.frame.look;
    std::optional<Frame> crossed;
    if (s.frame.held || look != RodeDid::Transition::Look{}) {
        const Frame incoming = sceneFrame(liveScene(s), framed.width(), framed.height(), s, images);
        Frame outgoing;
        if (s.frame.held && s.frame.held->image) {
            const auto ours = [&](const HeldSide& k) { return k.isFor(*s.frame.held, framed.size(), s.pointer); };
            if (kept && kept->held && ours(*kept->held)) {
                outgoing = kept->held->drawn;
            } else {
                HeldSide side = s.prepared && ours(*s.prepared)
                                    ? *s.prepared
                                    : drawHeld(*s.frame.held, framed.size(), s.pointer, images);
                outgoing = side.drawn;
                if (kept) kept->held = std::move(side);
            }
        }
        crossed = Frame::unfilled(framed.width(), framed.height());
        if (!crossed->isNull())
            ExportDrawing::cross(outgoing, incoming, *crossed, {0, 0, double(framed.width()), double(framed.height())},
                                 look);
    }

    if (kept && !(s.frame.held && s.frame.held->image)) kept->held.reset();

    // The rounded corners outside the framed picture show what lies beneath it; kept while the frame stays.
    std::optional<Kept::Corners> made;
    std::optional<Kept::Corners>& cornersKept = kept ? kept->corners : made;
    if (!cornersKept || cornersKept->framed != framed || cornersKept->radius != radius) {
        cornersKept = Kept::Corners{framed, radius, {}};
        if (radius > 0) {
            cornersKept->path.addRect(QRectF(framed));
            cornersKept->path = cornersKept->path.subtracted(DesignKit::roundedPath(QRectF(framed), radius));
        }
    }
    const QPainterPath& corners = cornersKept->path;
    // The camera spot, drawn last in every band: its shadow and the spot itself are drawn once into pictures of
    // their own, kept between pictures, so that a band only lays its rows of them.
    Kept none;
    const Kept* spotLayers = nullptr;
    if (s.spot) {
        std::optional<FoundationKit::Point> held;
        PreviewWebcamSpot spot(held);
        spot.spot = *s.spot;
        spot.mirrored = s.mirrored;
        spot.canvas = s.canvas;
        const Frame* camera = s.webcam && !s.webcam->isNull() ? &*s.webcam : nullptr;
        // What the spot shows: the camera's picture, or its mirror image made here once per picture.
        Frame flipped;
        const Frame* laid = camera;
        if (camera)
            spot.content = [&laid](QPainter& painter, const QRectF& box) {
                PlayerView::draw(painter, box, *laid, true);
            };
        Kept& k = kept ? *kept : none;
        const auto& f = s.spot->frame;
        const QRectF box(f.x() * kx, f.y() * ky, f.width() * kx, f.height() * ky);
        // Drawn at whole-pixel offsets, so the kept layers land on the pixels a direct drawing would cover.
        const auto layer = [&](double reach, QImage& image, QPoint& at, const std::function<void(QPainter&)>& paint,
                               bool banded = false) {
            const QRect area = box.adjusted(-reach, -reach, reach, reach).toAlignedRect().intersected(out.rect());
            at = area.topLeft();
            // The spot's picture is made again some 30 times a second: its memory is kept while its size stays.
            if (area.isEmpty()) image = QImage();
            else if (image.size() != area.size()) image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
            if (image.isNull()) return;
            image.fill(Qt::transparent);
            const auto painted = [&](QPainter& p) {
                p.translate(-area.topLeft());
                p.scale(kx, ky);
                paint(p);
            };
            if (banded) {
                // A small picture: one thread's work, and one wake-up.
                inBands(image, painted, 1);
            } else {
                QPainter p(&image);
                painted(p);
            }
        };
        const bool placed = k.spot == s.spot && k.pixels == out.size() && k.canvas == s.canvas;
        if (!placed) {
            // The shadow's blur is the costly part of the spot's frame.
            const double reach = PreviewWebcamSpot::shadow(f.width(), kx).reach() + 0.05 * f.width() * kx + 2;
            layer(reach, k.shadow, k.shadowAt, [&](QPainter& p) { spot.paintShadow(p); });
            // Stroking the border costs more than the rest of the spot: it is laid from a picture of its own. Laid
            // over the picture it gives the very pixels stroking it there would (the same coverage, blended alike).
            layer(1, k.border, k.borderAt, [&](QPainter& p) { spot.paintBorder(p); });
        }
        const bool samePicture = camera ? k.webcam && k.webcam->data() == camera->data() &&
                                              k.webcam->width() == camera->width() &&
                                              k.webcam->height() == camera->height() &&
                                              k.webcam->stride() == camera->stride()
                                        : !k.webcam;
        if (!placed || !samePicture || k.mirrored != s.mirrored || k.webcamFlipped != s.webcamFlipped) {
            if (camera && s.webcamFlipped) {
                flipped = Frame::fromImage(camera->image().mirrored(true, false));
                laid = &flipped;
            }
            // One pixel more on each side for the antialiased edge and border. Drawn on a thread of the pool, as the
            // stage's bands are: the picture through the round clip is a fill of many spans.
            layer(1, k.face, k.faceAt, [&](QPainter& p) { spot.paintPicture(p); }, true);
            if (!k.face.isNull() && !k.border.isNull()) {
                // A band's rows at a time, so the raster engine keeps the blend on this thread (see inBands).
                QPainter p(&k.face);
                const QPoint at = k.borderAt - k.faceAt;
                for (int y = 0; y < k.border.height(); y += bandRows)
                    p.drawImage(at + QPoint(0, y), k.border,
                                QRect(0, y, k.border.width(), std::min(bandRows, k.border.height() - y)));
            }
            k.webcam = camera ? std::optional<Frame>(*camera) : std::nullopt;
            k.mirrored = s.mirrored;
            k.webcamFlipped = s.webcamFlipped;
        }
        k.spot = s.spot;
        k.pixels = out.size();
        k.canvas = s.canvas;
        spotLayers = &k;
    }
    inBands(out, [&](QPainter& p) {
        const auto ground = [&] {
            if (s.backdrop && !s.backdrop->isNull()) {
                // Smoothing a picture that lands pixel for pixel would only cost Qt's filtering path.
                p.setRenderHint(QPainter::SmoothPixmapTransform, s.backdrop->size() != out.size());
                p.drawImage(whole, *s.backdrop);
            } else {
                p.fillRect(whole, DesignKit::AppColor::shade());
            }
        };
        // The framed picture covers its rectangle: the ground is laid only around it.
        p.save();
        p.setClipRegion(QRegion(whole.toAlignedRect()).subtracted(QRegion(framed)));
        p.setCompositionMode(QPainter::CompositionMode_Source);
        ground();
        p.restore();
        if (crossed && !crossed->isNull()) {
            // A crossing is opaque: copied, not blended, the pixels being the same.
            p.save();
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(framed.topLeft(), crossed->image());
            p.restore();
        } else drawScene(p, QRectF(framed), liveScene(s), s, images);
        // The corners lie in the framed picture's first and last rows only: a band between them has none to lay.
        const int bandTop = int(std::lround(-p.transform().dy())), bandEnd = bandTop + p.device()->height();
        const int reach = int(std::ceil(radius)) + 1;
        const bool cornerRows = (bandTop < framed.top() + reach && bandEnd > framed.top()) ||
                                (bandTop < framed.bottom() + 1 && bandEnd > framed.bottom() + 1 - reach);
        if (!corners.isEmpty() && cornerRows) {
            // A path of the band's own: a shared one fills its caches lazily, from every band at once.
            QPainterPath own;
            own.setFillRule(corners.fillRule());
            own.addPath(corners);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipPath(own);
            ground();
            p.restore();
        }
        if (spotLayers) {
            if (!spotLayers->shadow.isNull()) p.drawImage(spotLayers->shadowAt, spotLayers->shadow);
            if (!spotLayers->face.isNull()) p.drawImage(spotLayers->faceAt, spotLayers->face);
        }
    });

    return out;
}

} // namespace MediaKit
