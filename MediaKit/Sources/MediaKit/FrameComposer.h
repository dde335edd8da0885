#pragma once

#include <MediaKit/FaceOverlay.h>
#include <MediaKit/FaceSource.h>
#include <MediaKit/Frame.h>

#include <RodeDid/Backdrop.h>
#include <RodeDid/Camera.h>
#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Reel.h>

#include <FoundationKit/Geometry.h>

#include <QImage>
#include <QRect>
#include <QTransform>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QPainter;

namespace MediaKit {

class CursorImages;

// Draws the frames an export writes: the backdrop once, then each frame from the chosen picture (zoomed),
// the pointer, the crossing from the previous piece, the fade, the backdrop and the camera. The frame loop
// decides what is shown and appends what this draws. Frames may be drawn on several threads at once when
// each has its own inputs (the pointer pictures reader is not shared).
class FrameComposer {
public:
    // The backdrop painted once per export: the ground with the video's place cut out as a transparent hole.
    struct Backdrop {
        Frame picture;
        // A rectangle inside the hole, fully transparent: laying the backdrop skips it.
        QRect clear;
        // The smallest rectangle holding every pixel that is not fully opaque (an empty one: none); outside it
        // the backdrop covers whatever lies under it, so it is copied there rather than blended. Unknown: blended
        // everywhere.
        std::optional<QRect> seeThrough;
    };

    struct Pointer {
        const RodeDid::CursorPath* path = nullptr;
        const std::map<std::string, RodeDid::CursorTrack::Picture>* pictures = nullptr;
        const RodeDid::CursorStyle* style = nullptr;
        CursorImages* images = nullptr;
        // Output pixels per recorded point (pointerUnit).
        double unit = 1;
    };

    struct Face {
        const FaceSource* source = nullptr;
        const Frame* picture = nullptr;
        const FaceOverlay* overlay = nullptr;
        bool mirrored = true;
        // The picture is already the overlay's tile for it (FaceOverlay::tile).
        bool tiled = false;
    };

    struct Inputs {
        int width = 0;
        int height = 0;
        // Where output frames come from (a writer's pool); a null frame means there is none. Unset: new frames.
        std::function<Frame()> buffer;
        // The screen picture, or the angle's when angleShown.
        const Frame* shown = nullptr;
        bool angleShown = false;
        // The zoom at a source time (the take's zoom camera); unset: never zoomed.
        std::function<RodeDid::Camera::View(double)> zoom;
        // The output size differs from the shown picture's render size.
        bool sizeDiffers = false;
        const Backdrop* backdrop = nullptr;
        // The video's place in the output (the whole output without a backdrop).
        FoundationKit::Rect place;
        // Source and output seconds of the frame.
        double source = 0;
        double output = 0;
        Pointer pointer;
        bool hasTransitions = false;
        // With transitions: this frame's picture before fade, backdrop and camera is wanted apart, to part the
        // next piece; false lets those layers go straight onto it.
        bool keepsLast = true;
        // The last picture of the piece before the current one.
        const Frame* parting = nullptr;
        const RodeDid::Reel* reel = nullptr;
        std::size_t piece = 0;
        std::optional<double> introFade;
        std::optional<double> outroFade;
        Face face;
    };

    struct Drawn {
        // What to write.
        Frame frame;
        // The frame after pointer and crossing, before fade, backdrop and camera: the next parting picture.
        // Kept apart only when the inputs have transitions and keep it; otherwise it is the written frame.
        Frame last;
    };

    // None when no buffer could be had.
    static std::optional<Drawn> draw(const Inputs& inputs);

    // The backdrop for an output of width × height around the video's place; a null picture when there is no
    // room for it.
    static Backdrop paintBackdrop(const RodeDid::Backdrop& look, FoundationKit::Rect place, double radius,
                                  CursorImages& images, int width, int height);

    // Where a picture of that size lands when zoomed by the view into `place`: the view's centre in the middle,
    // the picture's width times the view's scale across the place.
    static QTransform placement(QSizeF picture, const QRectF& place, const RodeDid::Camera::View& view);
    // Draws the picture so placed, inside `place` only (and the painter's clip), its edge pixels repeated where
    // it does not reach. The stage draws its live picture the same way.
    static void drawPlaced(QPainter& painter, const QImage& picture, const QRectF& place,
                           const RodeDid::Camera::View& view);

    // Output pixels per recorded point.
    static double pointerUnit(double placeWidth, double sourceWidth);
    // How long a piece's incoming transition lasts, or none when the cut before it has no transition.
    static std::optional<double> transitionWindow(const RodeDid::Reel::Piece& piece);
    // Zoom scales up to this draw the picture and pointer unzoomed.
    static constexpr double unzoomed = 1.0005;
};

} // namespace MediaKit
