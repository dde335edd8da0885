#pragma once

#include <RodeDid/Transition.h>

#include <FoundationKit/Geometry.h>

#include <QPainterPath>
#include <QRectF>

namespace MediaKit {

// The shape that cuts the outgoing picture of a wipe: the part of a rectangle still visible at a progress.
// Made anew at every redraw; a plain value.
struct WipeMask {
    double progress = 0;
    // The side the kept part shrinks towards: left keeps the left part, its right edge moving left.
    RodeDid::Transition::Direction direction = RodeDid::Transition::Direction::left;

    // The visible rectangle: all of it at 0 or below (or not a number), none at 1 and above.
    FoundationKit::Rect visible(FoundationKit::Rect in) const;
    QPainterPath path(const QRectF& in) const;

    bool operator==(const WipeMask&) const = default;
};

} // namespace MediaKit
