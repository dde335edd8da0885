#pragma once

#include <MediaKit/Frame.h>

#include <RodeDid/TransitionLook.h>

#include <FoundationKit/Geometry.h>

#include <functional>

class QPainter;

namespace MediaKit {

// The export's helpers for drawing between whole frames: the crossing of a transition, fitting a picture of
// another size, and 2-D painting into a frame. No colour is converted anywhere: pixels pass as they are.
namespace ExportDrawing {

// One moment of a transition: the outgoing and incoming pictures, each taken from `frame` (top-left origin)
// of its own output-sized frame, mixed as the look says, inside `frame`; opaque black everywhere else.
// `onto` is overwritten entirely.
void cross(const Frame& outgoing, const Frame& incoming, Frame& onto, FoundationKit::Rect frame,
           const RodeDid::Transition::Look& look);

// The source scaled to fit inside the destination, keeping its proportions, centred on opaque black.
void fit(const Frame& source, Frame& destination);

// Hands a painter over the frame's pixels to `drawing`. With `clear` the frame first becomes transparent and
// the drawing keeps its alpha; without, the frame is treated as opaque.
void paint(Frame& frame, bool clear, const std::function<void(QPainter&)>& drawing);

} // namespace ExportDrawing
} // namespace MediaKit
