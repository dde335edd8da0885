#pragma once

#include "VantrelApp/SelfTest/BarChecks.h"

#include <AsyncKit/Task.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/ScreenContent.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Sound.h>

#include <QImage>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

// Real recordings of the screen, pressed and heard, then exported and read back.
namespace VantrelApp::SelfTest {

// The mean brightness of a picture, 0 to 1: the picture smoothly scaled down to one pixel.
double brightness(const QImage& picture);

// The pixels a recording of `points` at `scale` must have: each side rounded, then made even.
std::pair<int, int> expectedPixels(FoundationKit::Size points, double scale);

// The window of the largest area; of equal ones the first listed.
std::optional<CaptureKit::Window> largestWindow(const std::vector<CaptureKit::Window>& windows);

// The lines of one take, each judged from what was measured.
Verdict judgeRecorded(const CaptureKit::Recorder::Summary& summary, const CaptureKit::Recorder::Shape& shape,
                      std::pair<int, int> expected);
// `cursors` is the take's pictures folder.
Verdict judgePointer(const RodeDid::CursorTrack& track, double duration, const std::filesystem::path& cursors);
Verdict judgeClick(const RodeDid::CursorTrack& track);
Verdict judgeOwnPress(std::optional<double> ownPress, const RodeDid::CursorTrack& track);

struct Played {
    double duration = 0;
    int width = 0, height = 0;  // the first video track's, 0 × 0 without one
    double brightness = 0;      // of the picture at 0 s
};
Verdict judgeFilePlays(const Played& movie, double recorded, int shapeWidth);
Verdict judgeExported(double exported, double recorded, double seconds);

struct Heard {
    bool voiceWanted = true;
    RodeDid::Sound arrived;              // what the recorder says came in
    std::vector<double> movieTracks;     // the movie's sound tracks' lengths
    int exportTracks = 0;
    double exportLevel = 0;
};
Verdict judgeSound(const Heard& heard);

// The group "real-takes": the display, a 400 × 300 area of it and another program's largest window, each
// recorded for 2 s with two presses and a voice, then read back. Folders stay with VANTREL_KEEP.
AsyncKit::Task<void> realTakes(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
