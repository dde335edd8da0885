#pragma once

#include <RodeDid/Backdrop.h>

#include <FoundationKit/Geometry.h>

#include <array>
#include <optional>
#include <string>

class QPainter;

namespace MediaKit {

class CursorImages;

// Draws the ground around a framed recording: the ground alone (also for the small swatches), or the whole
// backdrop with the frame's shadow, hairline and hole. Painters have their origin at the top left, y down.
// Pure drawing, any thread, one painter per call.
class BackdropRenderer {
public:
    using Ground = RodeDid::Backdrop::Ground;

    // sRGB red, green, blue.
    using Colour = std::array<double, 3>;
    struct Colours {
        Colour from;
        Colour to;
        bool operator==(const Colours&) const = default;
    };

    // The dot pattern of the dots and paper grounds over a W × H rectangle: (columns + 1) × (rows + 1) dots,
    // centred.
    struct DotGrid {
        double spacing = 0;
        int columns = 0;
        int rows = 0;
        double x0 = 0;
        double y0 = 0;
        double radius = 0;
        bool operator==(const DotGrid&) const = default;
    };

    // The whole backdrop over a canvas of `size`, around the video's `frame` with corners of `radius`.
    // `device` is device pixels per canvas unit (1 for export); `hole` clears the frame to transparent,
    // otherwise it is filled dark.
    static void draw(const RodeDid::Backdrop& backdrop, FoundationKit::Size size, FoundationKit::Rect frame,
                     double radius, CursorImages& images, double device, bool hole, QPainter& painter);
    // Fills (0, 0, size) with the ground.
    static void ground(Ground ground, const std::optional<std::string>& imagePath, FoundationKit::Size size,
                       CursorImages& images, QPainter& painter);

    static bool isLight(Ground ground);
    // The gradient's two colours; a dark grey pair for grounds without a gradient.
    static Colours colours(Ground ground);

    static DotGrid dotGrid(FoundationKit::Size size);
    // The shadow strength actually drawn (shadow held to 1), or none when it is too faint to draw.
    static std::optional<double> shadowStrength(double shadow);
    // The hairline's width: m × 0.0011, but never under one device pixel.
    static double outlineWidth(double shorterSide, double device);
};

} // namespace MediaKit
