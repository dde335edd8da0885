#pragma once

#include "VantrelApp/SelfTest/ImportChecks.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Geometry.h>
#include <MediaKit/Importer.h>
#include <RodeDid/Take.h>

#include <QSize>

#include <filesystem>
#include <optional>
#include <vector>

// A video held upright (stored on its side, shown a quarter turn) through import, export, putting in and angles.
namespace VantrelApp::SelfTest {

struct UprightMeasures {
    FoundationKit::Size upright{1000, 1600};  // the drawn size, sides swapped
    // Kept as it was.
    RodeDid::Take brought;
    std::vector<MediaKit::Importer::Stamp> heldStamps, broughtStamps;
    std::optional<int> broughtTurns;
    std::optional<QSize> small;  // the 200 × 120 picture
    double importSeconds = 0;
    // Exported.
    FoundationKit::Size exportSize;
    std::optional<int> exportTurns;
    int exportApart = 255;
    // Put in, both ways.
    RodeDid::Take first;  // the brought-in take put into the host
    std::optional<int> firstTurns;
    FoundationKit::Size firstSize;
    std::vector<MediaKit::Importer::Stamp> hostBefore, hostAfter;
    int firstApart = 255;
    std::optional<int> secondTurns;  // a recording put into the brought-in take
    FoundationKit::Size secondSize;
    std::vector<MediaKit::Importer::Stamp> broughtBefore, broughtAfter;
    int secondApart = 255;
    int leftOver = 0;  // "upright-" files in the brought-in take's folder
    // An angle.
    int angleApart = 255;
};
Finding judgeKeptUpright(const UprightMeasures& measures);
Finding judgeExportedUpright(const UprightMeasures& measures);
Finding judgeSplicedUpright(const UprightMeasures& measures);
Finding judgeAngleUpright(const UprightMeasures& measures);

// Names beginning "upright-" in a folder; 0 when it can't be listed.
int uprightLeftOvers(const std::filesystem::path& folder);

// Four result lines. Throws what drawing, the turned copy, importing, reading, exporting or splicing throws
// (and leaves what was made then).
AsyncKit::Task<void> checkUpright(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
