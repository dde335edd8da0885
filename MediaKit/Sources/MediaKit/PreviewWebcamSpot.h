#pragma once

#include <MediaKit/Shadow.h>

#include <RodeDid/Placement.h>

#include <FoundationKit/Geometry.h>

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace MediaKit {

// The camera picture over the stage: a rounded, bordered, shadowed window onto the camera that the user can
// drag. It draws what its owner gives it and reports drags; where the camera may go is the owner's decision.
// A drawing and gesture element: the stage paints it and feeds it mouse events in canvas points. GUI thread.
class PreviewWebcamSpot {
public:
    // The centre the spot should now have, and the canvas.
    using Moved = std::function<void(FoundationKit::Point, FoundationKit::Size)>;
    // Draws the camera picture filling the rectangle (mirroring is the spot's).
    using Content = std::function<void(QPainter&, const QRectF&)>;

    // The drag's starting centre, owned by the stage: set by the first step of a drag, cleared at its end.
    explicit PreviewWebcamSpot(std::optional<FoundationKit::Point>& heldFace);

    // Drags shorter than this (logical pixels) are no drag.
    static constexpr double minimumDrag = 2;

    // Canvas points, top-left origin.
    RodeDid::Placement spot;
    bool mirrored = false;
    QString help;
    FoundationKit::Size canvas;
    Moved moved;
    std::function<void()> letGo;
    Content content;

    const std::optional<FoundationKit::Point>& heldFace() const { return heldFace_; }

    // Border width, and the shadow as it lands on a device of that scale: the camera bubble's.
    static double borderWidth(double width);
    static Shadow shadow(double width, double device);

    // The rounded shape that is drawn and that takes clicks; the corners outside it pass beneath.
    QPainterPath shape() const;
    bool contains(QPointF at) const;

    void paint(QPainter& painter) const;
    // The layers of paint(): the shadow beneath, which stays while the spot stands still (a stage may keep
    // it), then the spot itself: the picture in its shape and the border over it. The border also stays while
    // the spot stands still, so a stage may keep it apart from the picture, which changes with every camera frame.
    void paintShadow(QPainter& painter) const;
    void paintSpot(QPainter& painter) const;
    void paintPicture(QPainter& painter) const;
    void paintBorder(QPainter& painter) const;

    // Mouse events in canvas points. A press answers whether the spot took it; a move whether a drag runs.
    bool press(QPointF at);
    bool move(QPointF at);
    void release(QPointF at);
    // Hover help at a point: shown through the tool tip when the point is on the spot.
    bool showHelp(QPointF at, QPoint global, QWidget* over) const;

private:
    std::optional<FoundationKit::Point>& heldFace_;
    std::optional<QPointF> pressedAt_;
    bool dragging_ = false;
};

} // namespace MediaKit
