#pragma once

#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// The bar's play button, clock and length, and the playhead line over the tracks.
struct PlaybackViewModel {
    std::string playSymbol = "play.fill";
    std::string playHelp = "Play (Space)";
    std::string clock;
    std::string length;
    std::string lengthHelp;
    double x = 0;
    double lineHeight = 0;
    bool glides = false;

    // A paused player before anything is known.
    static PlaybackViewModel paused() { return {}; }

    bool operator==(const PlaybackViewModel&) const = default;
    STOREKIT_FIELDS(playSymbol, playHelp, clock, length, lengthHelp, x, lineHeight, glides)
};

} // namespace EditorFeature
