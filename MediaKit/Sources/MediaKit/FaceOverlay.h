#pragma once

#include <MediaKit/Frame.h>

#include <FoundationKit/Geometry.h>

#include <QRect>

#include <optional>

namespace MediaKit {

// The camera overlay's pictures that stay the same all export long, drawn once over the area around the
// camera's spot: the rounded shape as a mask, its drop shadow, and the light rim on its edge.
struct FaceOverlay {
    // Output pixels, top-left origin: the spot grown by the shadow's margin, cut to the output.
    QRect area;
    Frame mask;
    Frame shadow;
    Frame rim;

    // Rim width and shadow margin for a spot of that width.
    static double rimWidth(double spotWidth);
    static int margin(double spotWidth);
    static QRect areaOf(FoundationKit::Rect spot, int outputWidth, int outputHeight);

    // None when a picture cannot be made; the export then shows no camera.
    static std::optional<FaceOverlay> make(FoundationKit::Rect spot, double radius, int outputWidth,
                                           int outputHeight);

    // Lays the camera picture into the spot over the frame: filled into the shape (cut where it overflows),
    // mirrored when asked, over its shadow, under the rim.
    void lay(Frame& frame, const Frame& camera, FoundationKit::Rect spot, bool mirrored) const;

    // What lay puts over the area for that camera picture, made once per picture where a picture shows in
    // several frames; layTile then lays it over a frame (nothing for a tile of another size).
    Frame tile(const Frame& camera, FoundationKit::Rect spot, bool mirrored) const;
    void layTile(Frame& frame, const Frame& tile) const;
};

} // namespace MediaKit
