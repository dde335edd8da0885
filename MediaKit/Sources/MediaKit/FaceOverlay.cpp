/*
 * Lays a camera picture over a frame as a rounded spot with a shadow and a rim. make draws the
 * mask, shadow and rim once, all the size of one shared area in output coordinates; tile then fits
 * a camera picture into them, and layTile paints the result at the area's corner. The spot passed
 * to tile should be the one given to make, since only the picture follows it while the three
 * layers stay where they were drawn.
 */
#include <FoundationKit/QtGeometry.h>
#include <MediaKit/FaceOverlay.h>

#include <MediaKit/Shadow.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace MediaKit {

namespace {

QPainterPath faceOverlayRounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    // A radius beyond half the shorter side is cut back: 80 on a 200 by 100 rectangle becomes 50.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

Frame drawn(const QRect& area, const std::function<void(QPainter&)>& drawing)
{
    Frame frame(area.width(), area.height());
    if (frame.isNull()) return frame;
    QImage image = frame.image();
    // Declared after the image so that it is destroyed first; a painter must end before its device
    // goes.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn in output coordinates.
    p.translate(-area.left(), -area.top());
    drawing(p);
    return frame;
}

} // namespace

double FaceOverlay::rimWidth(double spotWidth)
{
    // 300 wide gives 3.6; below about 167 the floor of 2 takes over.
    return std::max(spotWidth * 0.012, 2.0);
}

int FaceOverlay::margin(double spotWidth)
{
    // 300 wide gives 42 + 3.6 + 4, rounded up to 50. The shadow's blur and drop in make scale with
    // the same width; if they grow, this must too, or the shadow is cut at the area's edge.
    return int(std::ceil(spotWidth * 0.14 + rimWidth(spotWidth) + 4));
}

QRect FaceOverlay::areaOf(FoundationKit::Rect spot, int outputWidth, int outputHeight)
{
    const double m = margin(spot.width());
    const int x0 = int(std::floor(spot.minX() - m)), y0 = int(std::floor(spot.minY() - m));
    const int x1 = int(std::ceil(spot.maxX() + m)), y1 = int(std::ceil(spot.maxY() + m));
    // QRect's corner points are inclusive, hence the - 1.
    QRect area = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(QRect(0, 0, outputWidth, outputHeight));
    // A spot wholly outside the output leaves an empty intersection; at least 2 by 2 keeps the
    // layers drawable, even if the area then reaches past the output.
    area.setWidth(std::max(area.width(), 2));
    area.setHeight(std::max(area.height(), 2));
    return area;
}

std::optional<FaceOverlay> FaceOverlay::make(FoundationKit::Rect spot, double radius, int outputWidth,
                                             int outputHeight)
{
    const double w = spot.width();
    const double g = rimWidth(w);
    const QRectF shape = qrect(spot);
    const QPainterPath outline = faceOverlayRounded(shape, radius);
    FaceOverlay overlay;
    overlay.area = areaOf(spot, outputWidth, outputHeight);
    overlay.mask = drawn(overlay.area, [&](QPainter& p) { p.fillPath(outline, Qt::white); });
    overlay.shadow = drawn(overlay.area, [&](QPainter& p) {
        Shadow shadow;
        shadow.colour = QColor::fromRgbF(0, 0, 0, 0.4f);
        shadow.offset = QPointF(0, 0.015 * w);  // cast downwards
        shadow.blur = 0.05 * w;
        shadow.cast(p, outline);
        p.fillPath(outline, Qt::black);
    });
    overlay.rim = drawn(overlay.area, [&](QPainter& p) {
        // A pen straddles its path, so insetting by half its width puts the stroke's outer edge on
        // the spot's edge. The radius shrinks equally to keep the curves parallel.
        const QRectF inner = shape.adjusted(g / 2, g / 2, -g / 2, -g / 2);
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.92f), g));
        p.setBrush(Qt::NoBrush);
        p.drawPath(faceOverlayRounded(inner, std::max(radius - g / 2, 0.0)));
    });
    // One failed layer rejects the whole overlay, so tile need not check them singly.
    if (overlay.mask.isNull() || overlay.shadow.isNull() || overlay.rim.isNull()) return std::nullopt;
    return overlay;
}

void FaceOverlay::lay(Frame& frame, const Frame& camera, FoundationKit::Rect spot, bool mirrored) const
{
    // A tile that could not be made is null, and layTile then leaves the frame untouched.
    layTile(frame, tile(camera, spot, mirrored));
}

Frame FaceOverlay::tile(const Frame& camera, FoundationKit::Rect spot, bool mirrored) const
{
    if (camera.isNull() || spot.width() <= 0 || spot.height() <= 0) return {};
    const double cw = camera.width(), ch = camera.height();
    // Fill the spot; what overflows is cut.
    const double k = std::max(spot.width() / cw, spot.height() / ch);
    // A 1920 by 1080 camera in a 300 by 300 spot scales by 0.278 to 533 by 300; centring below
    // cuts about 116 from each side.
    const int sw = std::max(1, int(std::lround(cw * k))), sh = std::max(1, int(std::lround(ch * k)));
    // Shrunk with an averaging filter, then placed unscaled: a camera picture is often 4 times the spot, and
    // plain bilinear sampling would shimmer.
    const QImage sized = camera.image().scaled(sw, sh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImage placed(area.size(), QImage::Format_ARGB32_Premultiplied);
    placed.fill(Qt::transparent);
    {
        QPainter p(&placed);
        p.translate(-area.left(), -area.top());
        p.setClipRect(qrect(spot));
        p.translate(spot.midX() - sw * 0.5, spot.midY() - sh * 0.5);
        if (mirrored) {
            // Scaling by -1 flips about x = 0, so the origin first moves to the picture's right
            // edge; otherwise it would land left of its place.
            p.translate(sw, 0);
            p.scale(-1, 1);
        }
        p.drawImage(0, 0, sized);
        // Only the rounded shape of the camera stays.
        p.resetTransform();
        p.setClipping(false);
        // Multiplies the picture by the mask's alpha, keeping its soft edge. The mask is already
        // the area's size, hence the reset transform.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask.image());
    }
    // Shadow, picture and rim in one: laying it once gives what laying the three in turn would.
    Frame laid = shadow.copy();
    if (laid.isNull()) return laid;
    QImage target = laid.image();
    QPainter p(&target);
    // Order matters: the picture covers the shadow layer's black filling, and the rim goes over
    // the picture's edge. The copy leaves the shadow layer unpainted for the next tile.
    p.drawImage(0, 0, placed);
    p.drawImage(0, 0, rim.image());
    return laid;
}

void FaceOverlay::layTile(Frame& frame, const Frame& tile) const
{
    // Tiles are laid unscaled, so one of another size is ignored without an error.
    if (frame.isNull() || tile.isNull() || tile.width() != area.width() || tile.height() != area.height()) return;
    QImage target = frame.image();
    QPainter p(&target);
    p.drawImage(area.topLeft(), tile.image());
}

} // namespace MediaKit
