#pragma once

#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// The bar's play button, clock and length, and the playhead line over the tracks.
struct PlaybackViewModel {
    std::string playSymbol;
    std::string playHelp;
    std::string clock;
    std::string length;
    std::string lengthHelp;
    // In the tracks' visible area: the scroll offset is already taken off.
    double x = 0;
    // The line's length down the tracks; 0 draws no playhead.
    double lineHeight = 0;
    // Moves smoothly from one report to the next, as while playing.
    bool glides = false;

    // A paused player, before the tracks are laid.
    static PlaybackViewModel blank();

    bool operator==(const PlaybackViewModel&) const = default;
    STOREKIT_FIELDS(playSymbol, playHelp, clock, length, lengthHelp, x, lineHeight, glides)
};

} // namespace EditorFeature
