#pragma once

#include <MediaKit/Frame.h>

#include <RodeDid/Angle.h>
#include <RodeDid/Reel.h>

#include <cstddef>
#include <optional>
#include <string>

namespace MediaKit {

// What an export needs to show another angle in place of the screen: which reader a frame wants and the
// stretch of the angle's movie it reads, and the angle picture brought to the render size, fitted once per
// new picture into a frame kept for the whole export.
class AnglePictures {
public:
    struct Reading {
        // Equal keys mean the current reader goes on: the angle piece's id and the reel piece's index.
        std::string key;
        // The angle movie's own seconds.
        double from = 0;
        double to = 0;
        // The angle time of the frame.
        double at = 0;
        bool operator==(const Reading&) const = default;
    };

    // For a frame at take time `at` inside reel piece number `index`, with the angle shown there whose movie
    // ends at `ends` seconds; none when the angle has no piece or no time there.
    static std::optional<Reading> reading(const RodeDid::Angle& angle, double at, const RodeDid::Reel::Piece& piece,
                                          std::size_t index, double ends);

    // The picture to draw: the angle picture itself when it has the render size, else a frame with it fitted
    // inside, fitted again only when the picture is a new one; none when no frame can be made.
    std::optional<Frame> shown(const Frame& picture, int renderWidth, int renderHeight);

    // How many times a picture was fitted.
    int fits() const { return fits_; }

private:
    Frame scratch_;
    // Held, not only compared, so its pixels cannot be freed and their address reused by a newer picture.
    Frame fittedFrom_;
    int fits_ = 0;
};

} // namespace MediaKit
