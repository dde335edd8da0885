#pragma once

#include <AsyncKit/Task.h>
#include "VantrelApp/SelfTest/DrawnTake.h"

#include <CaptureKit/SelfTestWatch.h>
#include <FoundationKit/Geometry.h>

#include <QRect>

#include <optional>
#include <string>
#include <vector>

class QScreen;

namespace CaptureKit {
class RecordingHUD;
}

// The recording bar and the outline's dots driven through a take's phases and read back from the screen.
// Every rectangle here is in global points with the origin at the bottom left, y growing upward.
namespace VantrelApp::SelfTest {

using FoundationKit::Rect;

// Qt's top-left rectangle turned about the first screen's height.
Rect flipped(const QRect& topLeft, double firstScreenHeight);
Rect flipped(const Rect& topLeft, double firstScreenHeight);

// "10,0 300×40": each number cut toward zero; "none" for no rectangle.
std::string rectText(const std::optional<Rect>& rect);

struct Verdict {
    bool passed = false;
    std::string detail;
};

// The count in the middle of the visible frame, bigger than 200 × 150.
Verdict judgeCount(bool visible, const Rect& count, const Rect& visibleFrame);

// Where the bar sets off for.
struct SetOff {
    bool runwayVisible = false;
    Rect landing;
    Rect runway;
    Rect count;
    Rect visibleFrame;
};
Verdict judgeSetOff(const SetOff& seen);

// The landed bar's picture: what is brighter than 70 against the landing frame's size.
Verdict judgeDrawn(const std::optional<Light>& lit, double scale, const Rect& landing);

// The outline's dots brighter than 150: white round the region (x 120, y 90, 420 × 260), seen on look `look`
// (1 to 3), then red in the very same box.
Verdict judgeWhiteDots(const std::optional<Light>& white, int look, double scale);
Verdict judgeRedDots(const std::optional<Light>& red, const std::optional<Light>& white);

// The bar's timing curve, (0.45, 0)(0.15, 1), solved for x = u (clamped to 0 … 1): the progress there.
double curveProgress(double u);

// The film of the bar's way down, and what the judging needs besides.
struct TravelFilm {
    std::vector<CaptureKit::SelfTest::Watch::Frame> frames;
    double t0 = 0;     // host seconds just before the bar was told to go
    double scale = 1;  // pixels a point
    int fps = 60;      // the screen's, clamped 24 … 120
    double startY = 0; // points below the top of the count: its middle
    double endY = 0;   // … and the landing place's middle
    bool landed = false;
};
struct TravelVerdicts {
    Verdict filmed;
    Verdict curve;
    Verdict landing;
    double setOff = 0; // the offset found, seconds after t0
};
TravelVerdicts judgeTravel(const TravelFilm& film);

// Frames a second the judging counts with: the screen's rate, at least 24, at most 120.
int travelFps(double refreshRate);

// The group "bar": the bar and the dots, filmed on the bar's way down when this process may record the screen.
AsyncKit::Task<void> checkBar();

// Films the bar from the count (`from`) to its landing place (`to`), both bottom-left, and judges the film.
AsyncKit::Task<void> checkTravel(CaptureKit::RecordingHUD& bar, QScreen* screen, Rect from, Rect to);

} // namespace VantrelApp::SelfTest
