/*
 * Works out the size of the output picture and where the recording sits on it. The canvas comes
 * first, grown from the recording to the chosen shape, and place then fits the recording inside it
 * with margin and rounded corners. With the backdrop off, the canvas is the recording's size and
 * the placement fills it.
 */
#include "RodeDid/Backdrop.h"
#include "RodeDid/Take.h"

#include <algorithm>
#include <cmath>

namespace RodeDid {

using FoundationKit::Rect;
using FoundationKit::Size;

namespace {

// Encoders want even sides.
double even(double side)
{
    // Halving, rounding and doubling gives the nearest even number: 1079 becomes 539.5, then 540,
    // then 1080.
    return 2 * std::round(side * 0.5);
}

double limitedTo(double x, double most)
{
    if (x > most) return most;
    if (x <= 0) return 0;
    return x;
}

} // namespace

std::optional<double> ratio(Backdrop::Shape shape)
{
    switch (shape) {
    case Backdrop::Shape::source: return std::nullopt;
    case Backdrop::Shape::wide: return 16.0 / 9.0;
    case Backdrop::Shape::classic: return 4.0 / 3.0;
    case Backdrop::Shape::square: return 1.0;
    case Backdrop::Shape::tall: return 0.5625;
    }
    return std::nullopt;
}

Size Backdrop::canvas(Size recording) const
{
    const auto r = ratio(shape);
    if (!isOn || !r) return recording;
    const double w = recording.width;
    const double h = recording.height;
    if (w <= 0 || h <= 0) return recording;
    // One side stays the recording's and the other grows, so the whole recording fits at its own size.
    if (w / h > *r) return {even(w), even(w / *r)};
    // A recording of 1000 by 1000 in the wide shape keeps its height and gets a width of 1777.8,
    // evened to 1778. One of 1920 by 1080 in the square shape takes the branch above and becomes
    // 1920 by 1920.
    return {even(h * *r), even(h)};
}

Placement Backdrop::place(Size canvas, Size recording) const
{
    const double W = canvas.width;
    const double H = canvas.height;
    const double w = recording.width;
    const double h = recording.height;
    if (!isOn || W <= 0 || H <= 0 || w <= 0 || h <= 0) return {Rect(0, 0, W, H), 0};
    // Capping the margin at 0.3 leaves at least 0.4 of the shorter side, so the scale stays
    // positive. On a 1920 by 1920 canvas, a margin of 0.07 pads 134.4; a 1920 by 1080 recording is
    // then scaled by 0.86 to 1651.2 by 928.8.
    const double pad = std::min(W, H) * limitedTo(margin, 0.3);
    const double s = std::min((W - 2 * pad) / w, (H - 2 * pad) / h);
    const double fw = w * s;
    const double fh = h * s;
    return {Rect((W - fw) * 0.5, (H - fh) * 0.5, fw, fh), std::min(fw, fh) * limitedTo(rounding, 0.4)};
}

Size Take::canvasSize() const
{
    return framing().canvas(pixelSize());
}

} // namespace RodeDid
