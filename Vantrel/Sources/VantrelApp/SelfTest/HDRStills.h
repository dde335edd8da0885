#pragma once

#include "VantrelApp/SelfTest/ImportChecks.h"

#include <AsyncKit/Task.h>

#include <QSize>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

// What the player's still pictures of one HLG video measure.
struct StillsMeasures {
    bool heldUpright = false;
    std::vector<QSize> small;    // the filmstrip's pictures, in order
    std::optional<QSize> whole;  // the picture at the playhead, full size
    std::optional<QSize> pick;   // the picture to choose a part, within 640 × 640
    int apart = 255;             // the largest picturesApart of the pick and the small ones from the whole
    int waited = 0;              // ms
};
Finding judgeStills(const StillsMeasures& measures);

// The stills' name in the line: "HLG 1080p", "HLG 4K held upright".
std::string stillsLine(const std::string& name);

// A 1080p HLG video and a 4K one held upright, each brought in kept and opened in the editor's player: its
// filmstrip, its pick and its whole picture. Two lines; "hdr-files" and its videos stay. Throws what making the
// folder, the videos or the imports throws.
AsyncKit::Task<void> checkHDRStills(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
