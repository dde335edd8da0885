#pragma once

#include <RodeDid/Backdrop.h>

#include <FoundationKit/Geometry.h>

#include <QImage>

#include <memory>
#include <mutex>
#include <optional>

namespace MediaKit {

class CursorImages;

// The stage's still backdrop (ground, the framed picture's shadow and outline, and the dark well the video
// lies in), drawn once into a picture and answered again until an input changes, so playing and scrubbing
// never redraw the ground. It remembers one picture only. One per process, asked by the stages' render jobs
// (one at a time: a lock); the picture it answers never changes, so a render job may draw it.
class BackdropSurfaceCache {
public:
    struct Key {
        RodeDid::Backdrop backdrop;
        int pixelWidth = 0;
        int pixelHeight = 0;
        FoundationKit::Rect frame;
        double radius = 0;
        // Never below 1.
        double device = 1;

        bool operator==(const Key&) const = default;
    };

    static BackdropSurfaceCache& shared();

    // The backdrop over a canvas of `size` points around the picture's `frame` with corners of `radius`, at
    // `device` pixels per point (below 1 counts as 1); its device pixel ratio is that scale. Null when the
    // canvas rounds to less than a pixel or the picture cannot be made. `images` reads a picture ground; it
    // is no part of the key.
    std::shared_ptr<const QImage> image(const RodeDid::Backdrop& backdrop, FoundationKit::Size size,
                                        FoundationKit::Rect frame, double radius, CursorImages& images,
                                        double device);

    // Read while no one asks for a picture.
    const std::optional<Key>& cachedKey() const { return key_; }
    // How many pictures were drawn.
    int renders() const { return renders_; }

private:
    struct Pixels;

    std::mutex lock_;
    std::optional<Key> key_;
    std::shared_ptr<const QImage> image_;
    // The remembered picture's memory. Fresh memory costs a fault for every page it touches, which a resize
    // would pay at every step: once nobody else holds the picture, its memory takes the next one.
    std::shared_ptr<Pixels> pixels_;
    int renders_ = 0;
};

} // namespace MediaKit
