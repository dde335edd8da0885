#pragma once

#include "VantrelApp/SelfTest/ImportChecks.h"

#include <AsyncKit/Task.h>

#include <filesystem>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

// The editor's player of an HLG take against its export.
struct PlayedColours {
    bool usualLook = false;  // the player's item shows the usual look
    std::vector<int> played, exported;
    int waited = 0;  // ms until the look was there
};
Finding judgePlayedColours(const PlayedColours& measures);

// A 4K HLG video played in the usual colours.
struct Pace {
    int rate = 30;
    bool heldUpright = false;
    bool usualLook = false;
    double shown = 0;  // pictures a second
};
std::string paceLine(const Pace& pace);
Finding judgePace(const Pace& pace);

// One 4K HDR picture held upright drawn in the usual look, in milliseconds.
Finding judgeDrawing(double milliseconds);

// Four lines: the editor's colours, the pace at 30 and at 60 (held upright), and the drawing time. Everything
// goes in "hdr-play", removed at the start and the end (also when a video, the import or the export throws,
// which then ends the check).
AsyncKit::Task<void> checkHDRPlay(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
