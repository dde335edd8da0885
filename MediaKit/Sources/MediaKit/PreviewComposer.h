#pragma once

#include <MediaKit/PreviewFrame.h>

#include <RodeDid/Angle.h>
#include <RodeDid/Camera.h>
#include <RodeDid/Reel.h>
#include <RodeDid/WebcamLook.h>

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>

#include <QImage>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace MediaKit {

// Answers what the stage shows at a source time: which transition look is in force, which angle is on screen,
// where the zoom looks, when the pointer is drawn, the held picture over a crossing and the camera spot. A
// plain value without state: everything it consults is prepared beforehand by the take player, so asking only
// looks things up (it runs for every shown picture). Any thread.
struct PreviewComposer {
    // A held picture of a transition, keyed by the cut it crosses.
    struct Hold {
        // Source time the picture shows.
        double at = 0;
        // Empty when taken from the recording itself, else the angle video it was taken from.
        std::string of;
        std::shared_ptr<const QImage> image;

        bool operator==(const Hold&) const = default;
    };

    // The whole picture, unzoomed.
    static constexpr RodeDid::Camera::View whole{1, {0.5, 0.5}};

    RodeDid::Reel reel{{0, 0}, {}};
    std::unordered_map<FoundationKit::Uuid, Hold> holds;
    // In the take's order: a later angle lies over an earlier one.
    std::vector<RodeDid::Angle> angles;
    // Files of the angles whose player is ready to show them.
    std::set<std::string> players;
    RodeDid::Camera camera;
    std::optional<double> introFade;
    std::optional<double> outroFade;

    // `sees`: whether the camera video has a picture at that time; `canvas` in points.
    PreviewFrame frame(double at, const RodeDid::WebcamLook& facing, bool sees, FoundationKit::Size canvas) const;
};

} // namespace MediaKit
