#pragma once

#include <QRectF>

class QImage;
class QPainter;
class QTransform;

namespace MediaKit {

// A picture scaled smoothly onto a painter's picture, replacing what lies beneath, with the pixels QPainter
// gives for it (bilinear smoothing, Source composition, clipped to a rectangle) at a fraction of its cost: the
// columns' weights are worked out once for every row, and each row is written straight into the target.
namespace SmoothScaling {

// Draws `picture` through `transform` (a scale and a move, applied before the painter's own transform) inside
// `clip` (in the painter's coordinates) only, as QPainter does with the smoothing hint and Source composition.
// Any thread. Answers false and draws nothing where it would not give QPainter's pixels: a painter with a clip,
// antialiasing, opacity or a turn, a target or picture that is not 8-bit premultiplied ARGB, a shrink of more
// than half, no scale at all, or a processor without AVX2. The caller then draws through QPainter.
bool draw(QPainter& painter, const QImage& picture, const QTransform& transform, const QRectF& clip);

} // namespace SmoothScaling
} // namespace MediaKit
