#pragma once

#include <RodeDid/Camera.h>
#include <RodeDid/Placement.h>
#include <RodeDid/TransitionLook.h>

#include <QImage>

#include <memory>
#include <optional>
#include <string>

namespace MediaKit {

// What the stage shows at one instant of the take: a plain value, made by PreviewComposer, for any thread.
struct PreviewFrame {
    // The frozen outgoing picture of the transition being crossed.
    struct Held {
        std::shared_ptr<const QImage> image;
        // Taken from an angle video: shown fitted, unzoomed and without pointer.
        bool whole = false;
        RodeDid::Camera::View view;
        // Source time of the pointer drawn over it; none draws no pointer.
        std::optional<double> pointer;

        bool operator==(const Held&) const = default;
    };

    RodeDid::Transition::Look look;
    // File of the angle video on screen; none while the recording itself shows.
    std::optional<std::string> showing;
    // Zoom of the live picture.
    RodeDid::Camera::View view;
    // Source time of the pointer drawn over the live picture; none draws no pointer.
    std::optional<double> pointer;
    std::optional<Held> held;
    // The recorded camera's spot on the canvas (points, top-left origin); none shows no recorded camera.
    std::optional<RodeDid::Placement> webcam;

    bool operator==(const PreviewFrame&) const = default;
};

} // namespace MediaKit
