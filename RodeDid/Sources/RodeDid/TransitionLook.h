#pragma once

#include "RodeDid/Transition.h"

namespace RodeDid {

// How the drawing shows the outgoing (still) and incoming (playing) pictures at one moment of a transition.
// Shifts are in widths and heights of the picture's area, scales about its centre. The default shows the
// outgoing picture alone, untouched.
struct Transition::Look {
    // Opacity of the outgoing picture laid over the incoming one.
    double fades = 1;
    // Outgoing shift: positive moves it left, and up.
    double slides = 0;
    double slidesY = 0;
    double grows = 1;
    // Incoming shift: positive places it right, and lower.
    double waits = 0;
    double waitsY = 0;
    double incomingScale = 1;
    // Blur of both pictures, 0 ... 1.
    double blur = 0;
    // Share of the outgoing picture cut away, from the side opposite wipeDirection.
    double wipe = 0;
    Transition::Direction wipeDirection = Transition::Direction::left;
    // Black, then white, laid over the whole picture area.
    double dark = 0;
    double veilWhite = 0;

    bool operator==(const Look&) const = default;
};

} // namespace RodeDid
