#pragma once

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/ImportChecks.h"

#include <AsyncKit/Task.h>
#include <MediaKit/Frame.h>
#include <RodeDid/Take.h>
#include <RodeDid/WebcamLook.h>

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

// The camera checks: a made-up camera file on the take's clock, then the camera in exports, in a cut take and
// in put-together takes. Throws when a copy, an export, a read or a splice fails.
AsyncKit::Task<void> checkWebcam(RodeDid::Take take, std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
