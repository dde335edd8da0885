/*
 * Turns a camera look into a rectangle on a frame, and a drag back into a look. moved() runs
 * place() on the wished centre and reads from the resulting rectangle whether a margin was
 * reached, so both follow the same limits.
 */
#include "RodeDid/WebcamLook.h"

#include <algorithm>

namespace RodeDid {

using FoundationKit::Point;
using FoundationKit::Rect;
using FoundationKit::Size;

namespace {

double webcamPlacementLimited(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

} // namespace

Placement WebcamLook::place(Size frame) const
{
    const double W = frame.width;
    const double H = frame.height;
    const double s = size <= smallest ? smallest : (size > largest ? largest : size);
    // Every shape is sized from the frame's width, so it looks the same on any frame.
    const double b = W * s;
    double w = b;
    double h = b;
    double r = 0;
    switch (shape) {
    case Shape::circle: r = b * 0.5; break;
    case Shape::squircle: r = b * 0.28; break;
    case Shape::square: r = b * 0.12; break;
    case Shape::wide:
        w = b * 1.5;
        // Height is 9/16 of the width: a base of 320 gives 480 by 270.
        h = (w * 9) * 0.0625;
        r = std::min(w, h) * 0.14;
        break;
    case Shape::portrait:
        w = b * 0.85;
        h = (w * 5) * 0.25;
        r = std::min(w, h) * 0.14;
        break;
    }
    const double m = W * edge;
    // x and y aim the centre, then the margin limits the corner. For a circle of size 0.18 at x =
    // 1 on a width of 1920, 1747.2 is pulled back to 1532.16. If the picture doesn't fit, the
    // inner max makes the left or top margin win.
    const double left = std::min(std::max(m, W * x - w / 2), std::max(m, W - w - m));
    const double top = std::min(std::max(m, H * y - h / 2), std::max(m, H - h - m));
    return {Rect(left, top, w, h), r};
}

WebcamLook WebcamLook::moved(Point to, Size frame) const
{
    const double W = frame.width;
    const double H = frame.height;
    WebcamLook aimed = *this;
    // The test avoids dividing by a zero width; on a frame at most 1 wide the point is used as it
    // is.
    aimed.x = W > 1 ? to.x / W : to.x;
    aimed.y = H > 1 ? to.y / H : to.y;
    const Rect f = aimed.place(frame).frame;
    const double m = W * edge;
    // A picture dragged against a margin stores exactly 0 or 1, so it stays there when sizes change.
    WebcamLook result = *this;
    // The half unit absorbs rounding in the rectangle's edges. The left side is tested first, so a
    // picture too wide for both margins stores 0.
    if (f.minX() <= m + 0.5) {
        result.x = 0;
    } else if (f.maxX() >= W - m - 0.5) {
        result.x = 1;
    } else {
        result.x = webcamPlacementLimited(aimed.x);
    }
    if (f.minY() <= m + 0.5) {
        result.y = 0;
    } else if (f.maxY() >= H - m - 0.5) {
        result.y = 1;
    } else {
        result.y = webcamPlacementLimited(aimed.y);
    }
    return result;
}

} // namespace RodeDid
