#pragma once

#include <FoundationKit/Geometry.h>

namespace RodeDid {

// Where a picture sits on a frame and how round its corners are, in the frame's own unit.
struct Placement {
    FoundationKit::Rect frame;
    double radius = 0;

    bool operator==(const Placement&) const = default;
};

} // namespace RodeDid
