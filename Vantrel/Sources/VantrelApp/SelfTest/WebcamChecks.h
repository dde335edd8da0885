#pragma once

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/ImportChecks.h"

#include <AsyncKit/Task.h>
#include <MediaKit/Frame.h>
#include <RodeDid/Take.h>
#include <RodeDid/WebcamLook.h>

#include <QRectF>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

// A made-up camera picture: 640 × 360 BGRA, the left half in the colour, the right half grey 245, opaque. The
// grey half tells a mirrored picture apart. None when it cannot be made.
std::optional<MediaKit::Frame> picture(int red, int green, int blue);

// The class of a read colour: "white", "red", "green", "blue" or "other" (also for the unread -1, -1, -1).
std::string hue(Colour rgb);

// The standard text of a list of texts: ["a", "b"].
std::string printed(const std::vector<std::string>& texts);

// What the made-up camera file reads back as.
struct MadeUpMeasures {
    bool finished = false;
    double duration = 0;
    std::vector<std::string> classes;  // at 0.03, 1, 2.8, 3.5 and 5.8 s
};
Finding judgeMadeUp(const MadeUpMeasures& measures);

// Feeds made-up pictures on a camera clock around a take beginning at 1000 s through the camera recorder into
// `file` and reads it back. Throws when a picture cannot be read.
AsyncKit::Task<MadeUpMeasures> madeUpCamera(std::filesystem::path file);

struct WebcamExportMeasures {
    std::vector<std::string> camera, square, off;
    RodeDid::Placement cameraPlaced, squarePlaced;
};
Finding judgeWebcamExports(const WebcamExportMeasures& measures);

Finding judgeWebcamCut(const std::vector<std::string>& texts);

struct WebcamJoinMeasures {
    std::optional<std::string> joinedFile;  // the joined take's camera file
    std::vector<std::string> joined;
    bool guestHasCamera = false;
    std::vector<std::string> guest;
    bool hostCameraStays = false;
};
Finding judgeWebcamJoins(const WebcamJoinMeasures& measures);

// Exports the take as `name`.mp4 in the folder and classes, at each time, the colours at 30 % and 70 % of the
// camera's frame across its middle and above it: "left|right|above". Throws on a failed export or read.
AsyncKit::Task<std::vector<std::string>> looked(RodeDid::Take take, std::filesystem::path folder, std::string name,
                                                std::vector<double> times);

// Rectangles in the checks' own screen coordinates: origin at the bottom left of the first screen, y upward.
// Near: smallest x, smallest y, width and height each at most 1 apart.
bool near(const QRectF& a, const QRectF& b);
// "x,y w×h", each with its fraction dropped.
std::string text(const QRectF& rect);
// A rectangle flipped about a first screen that high (Qt's top-left coordinates and back); the first screen's
// own height without one given.
QRectF bottomLeft(const QRectF& rect, double firstScreenHeight);
QRectF bottomLeft(const QRectF& rect);
// Where the bubble must stand for a look: placed in the display's size, moved onto the display (Qt's
// coordinates, top left), in the checks' coordinates.
QRectF expectedSpot(const RodeDid::WebcamLook& look, const QRectF& display, double firstScreenHeight);

struct WebcamPlayerMeasures {
    bool hasCamera = false;
    bool seesAtTwo = false, seesAtNine = false;
    double still = -1;    // the camera player's time, paused at 4 s
    double playhead = 0;  // 1.2 s after playing from 1 s
    double playing = -1;  // the camera player's time then
    bool rolling = false;
    double resting = -1;  // 0.4 s after pausing again
    double time = 0;      // the player's time, read last
    double restingRate = -1;
};
Finding judgeWebcamPlayer(const WebcamPlayerMeasures& measures);

struct WebcamOnScreenMeasures {
    bool shown = false, windowVisible = false, lookOn = false;
    QRectF spot, expected;  // the checks' coordinates
    QRectF display;         // Qt's coordinates
    std::string classes = "no picture of it";
};
Finding judgeWebcamOnScreen(const WebcamOnScreenMeasures& measures);

struct WebcamCarryMeasures {
    QRectF display;  // Qt's coordinates
    double firstScreenHeight = 0;
    RodeDid::WebcamLook look1, look2, look3;
    QRectF spot1, spot2, spot3, grown;  // the checks' coordinates
    double grownSize = 0, largest = 0, smallest = 0;
    bool hasWindow = false, windowVisible = true;
};
Finding judgeWebcamCarry(const WebcamCarryMeasures& measures);

// The camera checks: a made-up camera file on the take's clock, then the camera in exports, in a cut take and
// in put-together takes; then the camera in the editor's player, and the camera bubble on the screen, carried
// and resized. Throws when a copy, an export, a read or a splice fails.
AsyncKit::Task<void> checkWebcam(RodeDid::Take take, std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
