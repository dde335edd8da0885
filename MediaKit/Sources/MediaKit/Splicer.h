#pragma once

#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>

#include <FoundationKit/Geometry.h>

#include <string>

namespace MediaKit {

// Putting one take into another at a moment. Static operations only; no state.
//
// The join, shared by every operation: `lasting` (L) seconds of the guest go in at the host time `at` (T).
// A host time before T stays; one at or after T moves L later; a guest time t becomes T + t. `in` is where the
// guest's picture sits in the host's, in unit coordinates (y down); guest positions are mapped into it.
class Splicer {
public:
    Splicer() = delete;

    // The joined take's record: the host with its pieces, zooms, levels and angles opened for the guest's, the
    // guest's pieces, zooms and levels laid in, and `media` and `trackFile` as its new file names. Reads the
    // guest's pointer file (an unreadable one counts as empty); never throws for it.
    static RodeDid::Take spliced(const RodeDid::Take& host, const RodeDid::Take& guest, double lasting, double at,
                                 FoundationKit::Rect in, std::string media, std::string trackFile);

    // The joined pointer track. The guest's pointer pictures get the keys and file names `tagged` + "-" + the
    // old one, so they sit beside the host's without replacing them. Touches no file.
    static RodeDid::CursorTrack spliced(const RodeDid::CursorTrack& host, const RodeDid::CursorTrack& guest,
                                        double lasting, double at, FoundationKit::Rect in, const std::string& tagged);
};

} // namespace MediaKit
