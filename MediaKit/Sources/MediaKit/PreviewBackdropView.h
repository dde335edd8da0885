#pragma once

#include <MediaKit/BackdropSurfaceCache.h>

#include <RodeDid/Backdrop.h>

#include <FoundationKit/Geometry.h>

#include <QImage>

#include <memory>

class QPainter;

namespace MediaKit {

class CursorImages;

// Everything of the stage's canvas that stays still while the take plays: the backdrop drawn through the
// shared cache. The stage keeps the last value and remakes it only when it differs, so the cache is asked
// again only then; a picture cache of another identity makes the value differ while the cache's key (which
// leaves it out) still matches. GUI thread.
struct PreviewBackdropView {
    RodeDid::Backdrop backdrop;
    // The canvas, in points.
    FoundationKit::Size size;
    // The framed picture's rectangle on the canvas, and its corner radius.
    FoundationKit::Rect frame;
    double radius = 0;
    // Not owned; compared by identity.
    CursorImages* images = nullptr;
    // Pixels per point.
    double device = 1;

    bool operator==(const PreviewBackdropView&) const = default;

    // The picture to show, framed to the canvas; null when none can be made (or without a picture cache).
    std::shared_ptr<const QImage> image(BackdropSurfaceCache& cache = BackdropSurfaceCache::shared()) const;
    // Lays a picture of image() over (0, 0, size) of the painter's points.
    static void paint(QPainter& painter, const QImage& picture, FoundationKit::Size size);
};

} // namespace MediaKit
