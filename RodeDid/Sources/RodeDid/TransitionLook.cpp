/*
 * Computes what a transition shows at a given progress. look() limits the progress to 0 ... 1,
 * eases it through apply(), and sets only those fields of a default Look that the kind needs, so
 * the rest stay neutral.
 */
#include "RodeDid/TransitionLook.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RodeDid {

namespace {

double transitionLookLimited(double x)
{
    if (x <= 0) return 0;
    if (x > 1) return 1;
    return x;
}

} // namespace

double apply(Transition::Curve curve, double progress)
{
    const double x = transitionLookLimited(progress);
    switch (curve) {
    case Transition::Curve::snappy: {
        // Two cubic halves that meet at 0.5: 0.25 gives 0.0625 and 0.75 gives 0.9375.
        if (x < 0.5) return 4 * x * x * x;
        const double f = 2 - 2 * x;
        return 1 - 0.5 * f * f * f;
    }
    case Transition::Curve::smooth: return x * x * (3 - 2 * x);
    case Transition::Curve::linear: return x;
    }
    return x;
}

Transition::Look Transition::look(double progress) const
{
    const double p = transitionLookLimited(progress);
    const double c = apply(curve, p);
    Look look;
    // The fades through black or white ease each half on its own; at exactly half-way the veil is full.
    const auto veil = [&]() {
        // Opacity jumps from 1 to 0 at half-way, hidden because the veil is then 1. With the
        // linear curve the veil is 0.5 at p = 0.25 and again at 0.75.
        if (p < 0.5) {
            look.fades = 1;
            return apply(curve, 2 * p);
        }
        look.fades = 0;
        return 1 - apply(curve, 2 * (p - 0.5));
    };
    switch (kind) {
    case Kind::dissolve: look.fades = 1 - c; break;
    case Kind::blurDissolve:
        look.fades = 1 - c;
        // Taken from p, not the eased c, so the blur peaks at half-way whatever the curve.
        look.blur = std::sin(std::numbers::pi * p);
        break;
    case Kind::fade: look.dark = veil(); break;
    case Kind::fadeWhite: look.veilWhite = veil(); break;
    case Kind::slide:
        switch (direction) {
        case Direction::left:
            // The two shifts add up to one full width, which keeps the pictures edge to edge: at c
            // = 0.25 the outgoing one is 0.25 left and the incoming one 0.75 right.
            look.slides = c;
            look.waits = 1 - c;
            break;
        case Direction::right:
            look.slides = -c;
            look.waits = -(1 - c);
            break;
        case Direction::up:
            look.slidesY = c;
            look.waitsY = 1 - c;
            break;
        case Direction::down:
            look.slidesY = -c;
            look.waitsY = -(1 - c);
            break;
        }
        break;
    case Kind::wipe:
        look.wipe = c;
        look.wipeDirection = direction;
        break;
    case Kind::zoom:
        look.fades = 1 - c;
        look.grows = 1 + 0.35 * c;
        look.incomingScale = 0.94 + 0.06 * c;
        break;
    }
    return look;
}

} // namespace RodeDid
