/*
 * Draws the pointer of a path at one moment: click effects first, then the trail, then the body.
 * The body is the style's own image, the picture recorded with the take, or a drawn shape, and
 * each falls through to the next choice when its picture cannot be had. Drawn shapes come from a
 * sprite cache shared by all callers under one lock, or are rendered straight when their size does
 * not suit a sprite. Shapes are laid out in pointer units around the hot spot and scaled by the
 * target's unit times the style's size.
 */
#include <MediaKit/CursorRenderer.h>

#include <MediaKit/CursorImages.h>
#include <MediaKit/Shadow.h>

#include <RodeDid/CursorStylePresets.h>

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace MediaKit {

namespace {

using RodeDid::CursorKind;
using Shape = RodeDid::CursorStyle::Shape;
using Tint = RodeDid::CursorStyle::Tint;

constexpr int smallestHalfSide = 4;
constexpr int largestHalfSide = 384;
constexpr std::size_t cacheLimit = 64;

// The lock guards the map, and each function that touches sprites takes it first.
struct SpriteCache {
    std::mutex lock;
    std::map<CursorRenderer::SpriteKey, CursorRenderer::Sprite> sprites;
};

SpriteCache& spriteCache()
{
    // Built on first use; the language makes that first call safe between threads.
    static SpriteCache cache;
    return cache;
}

QColor colourOf(const RodeDid::TintColour& c, double alpha = 1)
{
    // Alpha is clamped because QColor turns a value outside 0 to 1 into an invalid colour.
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(std::clamp(alpha, 0.0, 1.0)));
}

QColor fillColour(Tint tint, double alpha = 1)
{
    return colourOf(RodeDid::rgb(tint), alpha);
}

QColor edgeColour(Tint tint, double alpha = 1)
{
    return colourOf(RodeDid::edge(tint), alpha);
}

const QPolygonF& arrowhead()
{
    // The first point is the tip; body moves the polygon a little off the hot spot to make room
    // for its outline.
    static const QPolygonF polygon{QVector<QPointF>{{0, 0}, {16.2, 6.6}, {7.5, 7.5}, {6.6, 16.2}}};
    return polygon;
}

// Made for each drawing, as the circles are: a path fills its cached outline lazily and without a lock, so one
// path shared by the export's threads and the GUI thread would be written from several threads at once.
QPainterPath beam()
{
    QPainterPath p;
    // The stem crosses both end bars. With the default odd-even rule the two shared 1.6 by 1.6
    // squares would be holes.
    p.setFillRule(Qt::WindingFill);
    p.addRect(-0.8, -9, 1.6, 18);
    p.addRect(-3.4, -9, 6.8, 1.6);
    p.addRect(-3.4, 7.4, 6.8, 1.6);
    return p;
}

QPainterPath circle(double radius)
{
    QPainterPath p;
    p.addEllipse(QPointF(0, 0), radius, radius);
    return p;
}

void stroke(QPainter& p, const QPainterPath& path, const QColor& colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.strokePath(path, pen);
}

// Everything the body of a drawn shape covers, in pointer units around the hot spot (outlines included).
const QRectF bodyBounds(-12, -12, 34, 34);

// The pointer's body, in pointer units with the hot spot at the origin.
void body(QPainter& p, Shape shape, CursorKind kind, Tint tint, double press)
{
    const bool text = kind == CursorKind::text;
    const bool link = kind == CursorKind::link;
    // A ring over text is left to the next branch, which gives ring and dot the same bar.
    if (shape == Shape::ring && !text) {
        const QPainterPath ring = circle(9);
        // The fill goes from 0.14 at rest to 0.54 when fully pressed. This is the only use of
        // press in the body, and spriteKey relies on that.
        p.fillPath(ring, fillColour(tint, 0.14 + 0.4 * press));
        // Edge first, colour on top: line widths of 3.6 and 2.2 leave 0.7 of edge showing on
        // either side.
        stroke(p, ring, edgeColour(tint, 0.5), 3.6);
        stroke(p, ring, fillColour(tint), 2.2);
        if (link) p.fillPath(circle(2.4), fillColour(tint));
    } else if ((shape == Shape::ring || shape == Shape::dot) && text) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(-1.7, -9, 3.4, 18), 1.7, 1.7);
        stroke(p, bar, edgeColour(tint, 0.9), 2.6);
        p.fillPath(bar, fillColour(tint));
    } else if (shape == Shape::dot && link) {
        const QPainterPath ring = circle(8.2), inner = circle(3.2);
        stroke(p, ring, edgeColour(tint, 0.5), 3.2);
        stroke(p, ring, fillColour(tint), 1.8);
        stroke(p, inner, edgeColour(tint, 0.9), 2.2);
        p.fillPath(inner, fillColour(tint));
    } else if (shape == Shape::dot) {
        const QPainterPath dot = circle(5.6);
        stroke(p, dot, edgeColour(tint, 0.9), 2.2);
        p.fillPath(dot, fillColour(tint));
    } else if (text) {
        const QPainterPath stem = beam();
        stroke(p, stem, edgeColour(tint, 0.9), 2.4);
        p.fillPath(stem, fillColour(tint));
    } else {
        // Also the body for the image and system shapes when no picture could be drawn. The
        // outline reaches 16.2 + 1.3 + 1.9 = 19.4, within the 22 of bodyBounds, which has to grow
        // with any larger shape.
        QPainterPath arrow;
        // The shift puts the tip 1.84 from the hot spot, so the round corner of the outline, 1.9
        // in radius, just covers it.
        arrow.addPolygon(arrowhead().translated(1.3, 1.3));
        arrow.closeSubpath();
        stroke(p, arrow, edgeColour(tint), 3.8);
        p.fillPath(arrow, fillColour(tint));
        stroke(p, arrow, fillColour(tint), 1.2);
    }
}

// The soft light around a dot, from radius 4 to 17 and nothing inside or beyond; it casts no shadow.
void glow(QPainter& p, Shape shape, CursorKind kind, Tint tint)
{
    if (shape != Shape::dot || kind == CursorKind::text) return;
    QRadialGradient gradient(QPointF(0, 0), 17);
    const double inner = 4.0 / 17;
    gradient.setColorAt(0, Qt::transparent);
    // Two stops almost at one place make a sharp inner edge; without this one the light would fade
    // in from the centre.
    gradient.setColorAt(inner - 1e-4, Qt::transparent);
    gradient.setColorAt(inner, fillColour(tint, 0.3));
    gradient.setColorAt(1, fillColour(tint, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(QPointF(0, 0), 17, 17);
}

// Glow, shadow and body at `scale`, with the painter's origin on the hot spot; shadowBlur in device pixels.
void render(QPainter& p, Shape shape, CursorKind kind, Tint tint, double scale, double press, double shadowBlur)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Painted before the shadow and outside its callback, so the light lies lowest.
    glow(p, shape, kind, tint);
    Shadow shadow;
    shadow.colour = QColor::fromRgbF(0, 0, 0, 0.38f);
    shadow.blur = shadowBlur;
    // Shadow of the whole body at once, so overlapping strokes do not darken it twice.
    shadow.cast(p, bodyBounds, [&](QPainter& layer) { body(layer, shape, kind, tint, press); });
    body(p, shape, kind, tint, press);
    p.restore();
}

void drawPicture(QPainter& painter, const QImage& picture, const QRectF& rect)
{
    painter.save();
    // Sprites land at fractional positions and pictures are scaled, and both would look jagged or
    // jump by whole pixels without smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, picture);
    painter.restore();
}

} // namespace

int CursorRenderer::spriteHalfSide(double unit, double device)
{
    const double d = device <= 1 ? 1 : device;
    // Rounded up in target units and again in device pixels: unit 1.5 at device 1.25 gives 66,
    // then 82.5, then 83.
    const double h = std::ceil(std::ceil(44 * unit) * d);
    // Zero is below the smallest half side, so a NaN or infinite size gets no sprite.
    if (!std::isfinite(h)) return 0;
    // Held within int; anything beyond the largest sprite only has to stay beyond it.
    return int(std::clamp(h, -1.0, 1e9));
}

// Rounds to steps so that near values share a sprite: units 1.50 and 1.55 both give 6, and a press
// passes through at most 21 steps instead of a new bitmap for each frame. The arguments have to be
// finite.
CursorRenderer::SpriteKey CursorRenderer::spriteKey(Shape shape, CursorKind kind, Tint tint, double unit,
                                                    double scale, double device, double press)
{
    const double d = device <= 1 ? 1 : device;
    // The press only shows on a ring's fill; elsewhere the shrink reaches the key through the scale.
    const bool pressShows = shape == Shape::ring && kind != CursorKind::text;
    return {shape,
            kind,
            tint,
            int(std::lround(4 * unit)),
            int(std::lround(8 * scale)),
            int(std::lround(4 * d)),
            pressShows ? int(std::lround(20 * press)) : 0};
}

std::size_t CursorRenderer::cachedSpriteCount()
{
    auto& cache = spriteCache();
    std::lock_guard guard(cache.lock);
    return cache.sprites.size();
}

// Sprites already handed out stay usable, as callers hold their own copies.
void CursorRenderer::clearSprites()
{
    auto& cache = spriteCache();
    std::lock_guard guard(cache.lock);
    cache.sprites.clear();
}

std::optional<CursorRenderer::Sprite> CursorRenderer::cachedSprite(Shape shape, CursorKind kind, Tint tint,
                                                                   double unit, double scale, double device,
                                                                   double press)
{
    // lround has no defined result for NaN or infinity, so these stop before a key is made.
    if (!std::isfinite(unit) || !std::isfinite(scale) || !std::isfinite(device) || !std::isfinite(press))
        return std::nullopt;
    const double d = device <= 1 ? 1 : device;
    const int h = spriteHalfSide(unit, device);
    if (h < smallestHalfSide || h > largestHalfSide) return std::nullopt;
    const SpriteKey key = spriteKey(shape, kind, tint, unit, scale, device, press);
    auto& cache = spriteCache();
    {
        // Held for the lookup only, so a slow rendering does not block other threads. Two threads
        // may then render the same key, and the later one simply replaces the entry.
        std::lock_guard guard(cache.lock);
        if (const auto found = cache.sprites.find(key); found != cache.sprites.end()) return found->second;
    }
    QImage bitmap(2 * h, 2 * h, QImage::Format_ARGB32_Premultiplied);
    // An image that could not be allocated is null; the caller then draws straight.
    if (bitmap.isNull()) return std::nullopt;
    bitmap.fill(Qt::transparent);
    // The reach is half the side in target units: 83 device pixels at 1.25 give 66.4. It is stored
    // with the image because a later caller with a slightly different unit gets this same sprite.
    Sprite sprite{QImage(), h / d};
    {
        // The block ends the painter before the bitmap is moved away.
        QPainter p(&bitmap);
        p.scale(d, d);
        // Puts the hot spot in the middle of the bitmap, since reach times d is the half side.
        p.translate(sprite.reach, sprite.reach);
        render(p, shape, kind, tint, scale, press, 2.4 * unit * d);
    }
    sprite.image = std::move(bitmap);
    std::lock_guard guard(cache.lock);
    // Cleared whole when full: no bookkeeping per entry, and a steady pointer refills it at once.
    if (cache.sprites.size() >= cacheLimit) cache.sprites.clear();
    cache.sprites[key] = sprite;
    return sprite;
}

void CursorRenderer::drawClick(QPainter& painter, RodeDid::CursorStyle::ClickEffect effect, Tint tint,
                               QPointF centre, double progress, double k)
{
    if (effect == RodeDid::CursorStyle::ClickEffect::none) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Fast at first and slowing towards the end: half way through, e is already 0.875.
    const double e = 1 - std::pow(1 - progress, 3);
    if (effect == RodeDid::CursorStyle::ClickEffect::ripple) {
        // Kept from going below zero, as a negative number to the power 1.4 is NaN.
        const double fade = std::pow(std::max(1 - progress, 0.0), 1.4);
        QPainterPath ring;
        // The radius grows from 6 k to 23 k. The bounds draw tests against have to follow any
        // change here or to the line widths.
        const double r = k * (6 + 17 * e);
        ring.addEllipse(centre, r, r);
        // The wider edge line goes under the coloured one. Its width falls from 3.6 k to 1.6 k,
        // the other's from 2.4 k to 0.8 k.
        painter.strokePath(ring, QPen(edgeColour(tint, 0.28 * fade), k * (3.6 - 2 * progress)));
        painter.strokePath(ring, QPen(fillColour(tint, 0.8 * fade), k * (2.4 - 1.6 * progress)));
    } else {
        // The disc grows from 4 k to 20 k while its alpha falls evenly from 0.34 to nothing.
        const double r = k * (4 + 16 * e);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fillColour(tint, 0.34 * (1 - progress)));
        painter.drawEllipse(centre, r, r);
    }
    painter.restore();
}

void CursorRenderer::draw(const RodeDid::CursorPath& path,
                          const std::map<std::string, RodeDid::CursorTrack::Picture>& pictures,
                          const RodeDid::CursorStyle& style, CursorImages& images, double at, QPainter& painter,
                          const Target& target, const std::optional<QRectF>& visible)
{
    if (!style.isVisible || path.isEmpty()) return;
    const auto look = path.look(at);
    // Only a look that says absent hides the pointer; with no look at all it is drawn as an arrow.
    if (look && look->kind == CursorKind::absent) return;
    double alpha = 1;
    if (style.hidesWhenIdle) {
        alpha = path.presence(at);
        // 0.004 is about one step of an 8-bit channel. Written as a negation so that NaN leaves
        // too; click effects are skipped with the pointer.
        if (!(alpha > 0.004)) return;
    }
    const double W = target.size.width, H = target.size.height;
    const double k = target.unit * style.size;
    // Leaves before the painter's state is saved, so there is nothing to restore.
    if (!std::isfinite(k) || !std::isfinite(target.device) || !std::isfinite(W) || !std::isfinite(H)) return;
    // Path points are fractions of the target: 0.25 on a width of 420 is 105.
    const auto place = [&](FoundationKit::Point q) { return QPointF(W * q.x, H * q.y); };
    // A pixel more on each side for antialiased edges.
    const auto shows = [&](const QRectF& r) {
        return !visible || visible->intersects(r.adjusted(-1, -1, 1, 1));
    };
    const auto around = [](QPointF c, double r) {
        r = std::abs(r);
        return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
    };
    const QPointF p = place(path.position(at));
    const Tint tint = style.tint;

    // Every return below has to restore first, or the caller's painter keeps this opacity.
    painter.save();
    // The pointer's alpha is its presence alone, whatever opacity the caller's painter had.
    painter.setOpacity(alpha);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    // Drawn first so that the rings lie under the trail and the pointer.
    if (style.click != RodeDid::CursorStyle::ClickEffect::none) {
        for (const auto& ripple : path.ripples(at)) {
            // A ring reaches at most 23 k from its centre, and its line 1.8 k beyond.
            const QPointF centre = place(ripple.centre);
            if (shows(around(centre, 25 * k))) drawClick(painter, style.click, tint, centre, ripple.progress, k);
        }
    }

    // A pointer far outside the picture leaves only its ripples.
    if (!QRectF(0, 0, W, H).adjusted(-44 * k, -44 * k, 44 * k, 44 * k).contains(p)) {
        painter.restore();
        return;
    }

    // Looks back in seven steps of 14 ms, about a tenth of a second. From the first dot to the
    // last the radius falls from 3.5 k to 1.1 k and f from 0.875 to 0.125.
    if (style.trail) {
        QPointF q = p;
        painter.setPen(Qt::NoPen);
        for (int i = 1; i <= 7; ++i) {
            const QPointF r = place(path.position(at - 0.014 * i));
            const double f = 1 - 0.125 * i;
            const double radius = k * (3.2 * f + 0.7);
            // Samples closer than 0.9 k get no dot, so a still pointer has no trail; at k 1 that
            // means moving faster than about 64 units a second.
            if (std::hypot(r.x() - q.x(), r.y() - q.y()) > 0.9 * k && shows(around(r, radius))) {
                painter.setBrush(fillColour(tint, 0.55 * f));
                painter.drawEllipse(r, radius, radius);
            }
            // Advances even when no dot was drawn, so the gap is measured between neighbouring
            // samples.
            q = r;
        }
        painter.setBrush(Qt::NoBrush);
    }

    const CursorKind kind = look ? look->kind : CursorKind::arrow;
    const double press = path.press(at);
    // A full press shrinks the body to 0.86 of its size; click effects and the shadow's blur keep
    // to k.
    const double s = style.shrinksOnPress ? k * (1 - 0.14 * press) : k;

    if (style.shape == Shape::image && style.imagePath) {
        const QImage picture = images.image(*style.imagePath);
        if (!picture.isNull()) {
            // The image is 30 units high and its width follows its proportions: 64 by 32 pixels
            // become 60 by 30 at s 1.
            const double h = 30 * s;
            const double w = picture.height() <= 1 ? h * picture.width() : h * picture.width() / picture.height();
            // Either the image's middle or its top left corner sits on the hot spot.
            const QRectF rect = style.imageCentred ? QRectF(p.x() - w / 2, p.y() - h / 2, w, h) : QRectF(p.x(), p.y(), w, h);
            if (shows(rect)) drawPicture(painter, picture, rect);
            painter.restore();
            return;
        }
    }
    // A missing record or an unreadable file is no error here: the drawn pointer below takes over.
    if (style.shape == Shape::system && look && look->image && images.folder()) {
        if (const auto found = pictures.find(*look->image); found != pictures.end()) {
            const auto& record = found->second;
            const QImage picture = images.picture(record.file);
            if (!picture.isNull()) {
                // Shifted by the scaled hot spot so that it lands on p: with s 2 and hotX 4 the
                // picture starts 8 to the left.
                const QRectF rect(p.x() - s * record.hotX, p.y() - s * record.hotY, s * record.width,
                                  s * record.height);
                if (shows(rect)) drawPicture(painter, picture, rect);
                painter.restore();
                return;
            }
        }
    }

    // The bitmap's size and blur come from k and the shape's scale from s, so a press shrinks the
    // body inside a bitmap of unchanged size.
    if (const auto sprite = cachedSprite(style.shape, kind, tint, k, s, target.device, press)) {
        const QRectF rect = around(p, sprite->reach);
        if (shows(rect)) drawPicture(painter, sprite->image, rect);
    } else {
        // Too small or too large to cache: drawn straight, with the device scale as it is.
        painter.translate(p);
        render(painter, style.shape, kind, tint, s, press, 2.4 * k * target.device);
    }
    painter.restore();
}

} // namespace MediaKit
