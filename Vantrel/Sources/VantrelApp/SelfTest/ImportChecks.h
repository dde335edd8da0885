#pragma once

#include "VantrelApp/ImportEnvironment.h"

#include <AsyncKit/Task.h>
#include <MediaKit/VideoShape.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

// One result line, decided apart from the media it was measured on.
struct Finding {
    bool passed = false;
    std::string detail;
};

// What the copy of one of our own exported videos measures.
struct CopyMeasures {
    RodeDid::Take made;
    double sourceDuration = 0;
    int sourceWidth = 0, sourceHeight = 0;
    std::filesystem::path folder;  // the check's folder
    bool described = false;
    bool h264 = false;
    int soundTracks = 0;
    bool sameBytes = false;
    std::vector<std::pair<double, int>> frames;  // time, screen number
    double level = 0;
    double importSeconds = 0;
    bool readsBack = false;
    bool pointerTrack = false;
};
Finding judgeCopy(const CopyMeasures& measures);

struct PictureMeasures {
    RodeDid::Take made;
    double videoDuration = 0;
    int screenAtEight = 0;
};
Finding judgePicture(const PictureMeasures& measures);

struct TurnedMeasures {
    RodeDid::Take made;
    int width = 0, height = 0;  // of the picture read at 1 s
    int top = -1, bottom = -1, left = -1, right = -1;
    std::optional<MediaKit::VideoShape> shape;
};
Finding judgeTurned(const TurnedMeasures& measures);

struct GivingUpMeasures {
    bool underWay = false;
    bool givenUp = false;
    std::vector<std::string> left;  // sorted
    bool sameIds = false;
    long long listed = 0;
    bool problemShown = false;
};
Finding judgeGivingUp(const GivingUpMeasures& measures);

struct PutInMeasures {
    RodeDid::Take made;
    int before = 0, after = 0;  // pointer pixels at 1.2 and 12.6 s
    std::vector<int> during;    // at 2.05, 4, 8 and 11.9 s
    bool absentAtOne = false, absentAtFive = false, absentAfter = false;  // looks at 1, 5 and 12.5 s
};
Finding judgePutIn(const PutInMeasures& measures);

struct ExportMeasures {
    std::vector<std::pair<double, int>> frames;  // at 0.5, 1.5, 3, 5.5, 6.2, 7 and 9 s
    double duration = 0;
};
Finding judgeExport(const ExportMeasures& measures);

struct TwinMeasures {
    RodeDid::Take made;
    std::vector<RodeDid::CursorTrack::Look> looks;
    bool absentAtOne = false, absentWhile = false, absentAfter = false;  // at 1, 3.5 and 5.5 s
    double sourceDuration = 0;
};
Finding judgeTwin(const TwinMeasures& measures);

struct WindowMeasures {
    bool broughtIn = false;
    std::optional<std::string> problemBefore;
    std::optional<std::string> said;
    bool openUnchanged = false;
    std::vector<std::string> listed;
};
Finding judgeWindow(const WindowMeasures& measures);

struct TogetherMeasures {
    std::vector<RodeDid::Angle> angles;           // of the main take, "Phone A"
    std::vector<FoundationKit::Uuid> expected;    // ids of "Phone B" and "Phone C", those listed
    bool open = false;                            // the window shows the main take (or neither is there)
    int underWay = 0;
};
Finding judgeTogether(const TogetherMeasures& measures);

// The brightness of a point: the mean of red, green and blue in whole numbers, -1 where no colour is read.
int brightness(const QImage& picture, QPointF at);

// Shortest decimal text that reads back the same, always with a fraction ("5.0").
std::string shortest(double value);

// Writes "turned.mp4": H.264 stored 400 × 200 on its side (a quarter turn), ten frames at i/5 s, light grey on
// the left, dark grey on the right, without colour tags. Throws MediaKit::WriterError.
void writeTurnedVideo(const std::filesystem::path& file);

// `guest` put into `into` at `at` seconds by the splicer, on the pool; back on the GUI thread after.
AsyncKit::Task<RodeDid::Take> splicedOnPool(RodeDid::Take guest, RodeDid::Take into, double at);

// "Drawn twin" in `folder`: 1600 × 1000, 2 s of screen 3, HEVC, made off the GUI thread.
AsyncKit::Task<RodeDid::Take> drawnTwin(std::filesystem::path folder);

// The importer as the program runs it: on the pool.
AsyncKit::Task<RodeDid::Take> bringIn(std::filesystem::path file);

// Sections bringing files in directly through the importer, then the giving-up check on "turned.mp4". Result
// lines; throws what the importer or the readers throw.
AsyncKit::Task<void> checkImporting(RodeDid::Take take, std::filesystem::path folder);

// A picture put into the drawn take, its export, and a drawn recording put into our own video. Three lines.
AsyncKit::Task<void> checkPuttingIn(RodeDid::Take drawn, RodeDid::Take picture, RodeDid::Take ownVideo,
                                    double sourceDuration, std::filesystem::path folder);

// "system.mp4" and a pointer track let go into the window. One line; clears the problem notice after.
AsyncKit::Task<void> checkWindowImport(std::filesystem::path folder);

// An import of `file` given up at its first progress leaves nothing in the library and lists nothing. One
// result line; never throws. `importer` unset: the program's own.
AsyncKit::Task<void> checkGivingUp(std::filesystem::path file, ImportEnvironment::TakeMaker importer = {});

// Three copies of `file` let go into the window together become one recording with two angles lined up by
// sound, which opens. One line; never throws.
AsyncKit::Task<void> checkTogether(std::filesystem::path file, std::filesystem::path folder);

// The group "import": the drawn take, "system.mp4" exported from it, then checkImporting.
AsyncKit::Task<void> runImportGroup(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
