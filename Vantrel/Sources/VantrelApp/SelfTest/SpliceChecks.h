#pragma once

#include "VantrelApp/SelfTest/ImportChecks.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Geometry.h>
#include <RodeDid/Take.h>

#include <QRectF>

#include <filesystem>
#include <optional>
#include <vector>

namespace VantrelApp::SelfTest {

// Where the 1200 × 900 guest lies, fitted and centred, in the 1600 × 1000 picture: one twelfth in, five sixths
// wide, as fractions of the picture.
QRectF guestBand();

// The splice export's moments: a time, the screen expected there and whether it lies in the part put in.
struct SpliceMoment {
    double time = 0;
    int screen = 0;
    bool guest = false;
};
const std::vector<SpliceMoment>& spliceMoments();

// The first splice read back.
struct SplicedMeasures {
    RodeDid::Take made;
    double fileDuration = 0;
    int width = 0, height = 0;  // of its first video track; 0 × 0 without one
    int soundTracks = 0;
    bool hostFileThere = false;  // the handed-in take's own screen file
    double took = 0;             // seconds the splice took
};
Finding judgeSpliced(const SplicedMeasures& measures);

// Its export read back.
struct SplicedExportMeasures {
    std::vector<int> screens;  // one per moment, in order
    double loudness = 0;       // in the part put in
    double duration = 0;
    int beside = -1;           // level of the dark bar beside the guest; -1 unread
};
Finding judgeSplicedExport(const SplicedExportMeasures& measures);

// The first splice's pointer track against the guest's and the host's.
struct SplicedPointerMeasures {
    FoundationKit::Point spliced;  // at 3.3 s
    FoundationKit::Point guest;    // at 1.3 s
    std::optional<std::vector<double>> breaks;
    std::size_t clicks = 0, hostClicks = 0, guestClicks = 0;
};
Finding judgeSplicedPointer(const SplicedPointerMeasures& measures);

// The twin put in after the last piece of the first splice with a cut added.
struct SecondSpliceMeasures {
    RodeDid::Take made;
    double fileDuration = 0;
    int screenAtTen = 0;
    std::optional<std::vector<double>> breaks;
};
Finding judgeSecondSplice(const SecondSpliceMeasures& measures);

// A 3 s drawn guest put into `take` at 2 s, exported, its pointer track read, then "Drawn twin" put in after
// the last piece of that with a cut added. Four lines; throws what the drawing, splicing, exporting and
// reading throw, leaving what it made.
AsyncKit::Task<void> checkSplice(RodeDid::Take take, std::filesystem::path folder);

// The group "splice": the runner's drawn take, then checkSplice.
AsyncKit::Task<void> runSpliceGroup(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
